#pragma once
// The console for tests: the same raster with no window, scripted pointer and
// keys, a console clock that only adds up, a record of every Console call with its
// arguments, and PNG snapshots.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster_console.hpp"

namespace vanto {

// Thrown when the program asks for input the test did not script: a test runs a
// screen until its script has run out and then looks at what it left.
struct ScriptExhausted {};

// One Console call. `name` is the method's name; `args` its arguments in the
// order of the call, comma-separated: floats in their shortest exact form ("100",
// "12.5"), colours as given (-1 for the default), a full circle's missing angles
// as empty fields ("320,240,10,15,,,1"), a prompt form as A or B, texts as given
// (code page 850 bytes, no quotes). Calls without arguments have empty args.
// getBlock records its rectangle, putBlock "x,y,action".
struct RecordedCall {
  std::string name;  // "drawCircle"
  std::string args;  // the arguments as the call gave them, comma-separated
  bool operator==(const RecordedCall&) const = default;
};

struct RecordedTone {
  float freqHz;
  float ticks;
  double startTime;  // console time at which it started to sound
};

class HeadlessConsole : public RasterConsole {
 public:
  HeadlessConsole();
  ~HeadlessConsole() override;

  // Each pointer poll takes the next reading, `polls` times over; a poll with
  // none left throws ScriptExhausted.
  void queuePointer(PointerReading reading, int polls = 1);
  std::size_t pointerReadingsLeft() const;
  // Keys pressed, as UTF-8 text (one key a character; '\n' and '\r' are Enter), or
  // one key code (keys.hpp). A key wait with none left throws ScriptExhausted; a
  // key poll with none left answers nothing.
  void queueKeys(std::string_view utf8);
  void queueKey(char32_t key);
  // The characters of `utf8`, then Enter.
  void typeLine(std::string_view utf8);
  // Keys pressed while the next external program runs: they must not count.
  // They arrive when that program starts and are dropped when it has ended.
  void queueKeysDuringProgram(std::string_view utf8);
  std::size_t keysLeft() const { return keys_.size(); }

  // Replaces the command interpreter, for tests of the screens that only need to
  // see the command.
  void setShellHandler(std::function<void(const std::string& command)> handler);

  // Every Console call except busyDelay and the pointer's own calls.
  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::size_t countCalls(std::string_view name) const;
  void clearCalls() { calls_.clear(); }
  long busyCounts() const { return busyCounts_; }
  const std::vector<RecordedTone>& tones() const { return tones_; }
  bool pointerVisible() const;
  int pointerResets() const;
  // Where the last reading or setPosition left the pointer.
  int pointerX() const;
  int pointerY() const;

  // Writes the raster as an indexed PNG in the standard palette.
  void writePng(const std::string& path) const;

  // Adds up the counts (busyCounts) as well as the console time they cost.
  void busyDelay(long counts) override;

  // The rest of the PointerDriver state, for the mouse service's tests.
  PointerDriver& pointer() override;

 protected:
  void record(std::string_view name, const std::string& args) override;
  std::optional<char32_t> nextKey(bool wait) override;
  void startTone(float freqHz, double seconds) override;
  void programStarting() override;
  void programEnded() override;
  void runInterpreter(const std::string& command, ShellHost& host) override;

 private:
  class ScriptedPointer;
  std::unique_ptr<ScriptedPointer> pointer_;
  std::deque<char32_t> keys_;
  std::vector<RecordedCall> calls_;
  std::vector<RecordedTone> tones_;
  long busyCounts_ = 0;
  std::deque<char32_t> keysForProgram_;  // queued for the next external program
  std::deque<char32_t> programKeys_;     // arrived while it runs
  bool programRunning_ = false;
  std::function<void(const std::string&)> shellHandler_;
};

}  // namespace vanto
