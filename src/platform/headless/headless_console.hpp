#pragma once
// The console for tests: the same raster with no window, scripted pointer and
// keys, a console clock that only adds up, the tones and key prompts it was asked
// for, and PNG snapshots. A test that needs the calls themselves wraps it in the
// call recorder.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console_base/raster_console.hpp"

namespace vanto {

// Thrown when the program asks for input the test did not script: a test runs a
// screen until its script has run out and then looks at what it left.
struct ScriptExhausted {};

struct RecordedTone {
  float freqHz;
  float ticks;
  double startTime;  // console time at which it started to sound
};

class HeadlessConsole : private ConsoleDevice, public RasterConsole {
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
  // A click, in turn with the keys: a wait for a key or a click takes it, and a
  // key wait passes over it.
  void queueClick();
  // The characters of `utf8`, then Enter.
  void typeLine(std::string_view utf8);
  // Keys pressed while the next child runs: they must not count. They arrive
  // when that child starts and are dropped when it has ended.
  void queueKeysDuringChild(std::string_view utf8);
  std::size_t keysLeft() const { return keys_.size(); }
  // Called at each wait for a key, before the key is taken, so that a test can
  // look at the screen as the user sees it then (a page of a listing, say).
  void setKeyWaitObserver(std::function<void()> observer) {
    keyWaitObserver_ = std::move(observer);
  }
  // What the clipboard holds (UTF-8) when a paste key comes.
  void setClipboardText(std::string utf8) { clipboard_ = std::move(utf8); }

  // Replaces the command interpreter, for tests of the screens that only need to
  // see the command.
  void setShellHandler(std::function<void(const std::string& command)> handler);

  long busyCounts() const { return busyCounts_; }
  const std::vector<RecordedTone>& tones() const { return tones_; }
  // The key prompt shown now, and every one shown so far in order.
  std::optional<KeyPrompt> keyPrompt() const { return keyPrompt_; }
  const std::vector<KeyPrompt>& keyPromptsShown() const { return keyPromptsShown_; }
  // Where a typed line's cursor is shown now, nothing between lines; and the last
  // one a line showed, also after it ended.
  std::optional<TypingCursor> typingCursor() const { return typingCursor_; }
  std::optional<TypingCursor> lastTypingCursor() const { return lastTypingCursor_; }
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

 private:
  std::optional<char32_t> nextKey(bool wait) override;
  void startTone(double at, float freqHz, double seconds) override;
  void presentAndPace(double) override {}
  void childStarting() override;
  void childRunning() override {}
  void childEnded() override;
  void showTypingCursor(std::optional<TypingCursor> cursor) override {
    typingCursor_ = cursor;
    if (cursor) lastTypingCursor_ = cursor;
  }
  std::string clipboardText() override { return clipboard_; }
  void showKeyPrompt(std::optional<KeyPrompt> prompt) override;
  void waitForDismissal(double seconds) override;
  void waitForKeyOrClick() override;
  void runCommand(const std::string& command, ShellHost& host);

  class ScriptedPointer;
  std::unique_ptr<ScriptedPointer> pointer_;
  std::deque<char32_t> keys_;
  std::vector<RecordedTone> tones_;
  long busyCounts_ = 0;
  std::deque<char32_t> keysForChild_;  // queued for the next child
  std::deque<char32_t> childKeys_;     // arrived while it runs
  bool childRunning_ = false;
  std::optional<KeyPrompt> keyPrompt_;
  std::vector<KeyPrompt> keyPromptsShown_;
  std::optional<TypingCursor> typingCursor_;
  std::optional<TypingCursor> lastTypingCursor_;
  std::string clipboard_;
  std::function<void(const std::string&)> shellHandler_;
  std::function<void()> keyWaitObserver_;
};

}  // namespace vanto
