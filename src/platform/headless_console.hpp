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
  // Keys pressed, as UTF-8 text (one key a character), or one key code.
  void queueKeys(std::string_view utf8);
  void queueKey(char32_t key);
  // The characters of `utf8`, then Enter.
  void typeLine(std::string_view utf8);
  // Keys pressed while the next external program runs: they must not count.
  void queueKeysDuringProgram(std::string_view utf8);

  // Replaces the command interpreter, for tests of the screens that only need to
  // see the command.
  void setShellHandler(std::function<void(const std::string& command)> handler);

  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::size_t countCalls(std::string_view name) const;
  void clearCalls() { calls_.clear(); }
  long busyCounts() const { return busyCounts_; }
  const std::vector<RecordedTone>& tones() const { return tones_; }
  bool pointerVisible() const;
  int pointerResets() const;

  // Writes the raster as an indexed PNG in the standard palette.
  void writePng(const std::string& path) const;

  // The rest of the PointerDriver state, for the mouse service's tests.
  PointerDriver& pointer() override;

 protected:
  void record(std::string_view name, const std::string& args) override;
  std::optional<char32_t> nextKey(bool wait) override;
  void startTone(float freqHz, double seconds) override;

 private:
  class ScriptedPointer;
  std::unique_ptr<ScriptedPointer> pointer_;
  std::deque<char32_t> keys_;
  std::vector<RecordedCall> calls_;
  std::vector<RecordedTone> tones_;
  long busyCounts_ = 0;
  // (the implementation may add members)
};

}  // namespace vanto
