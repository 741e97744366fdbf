/*
 * Feeds a RasterConsole from queues filled in advance and records what it is asked to do, so
 * nothing here waits for real time or a real user. The object is its own ConsoleDevice: the
 * overrides take keys and clicks from one shared queue, in order, while pointer readings have a
 * separate script. Where input is required and its queue is empty, ScriptExhausted is thrown. Keys
 * meant for a child are held apart and become readable only between childStarting() and
 * childEnded().
 */
#include "platform/headless/headless_console.hpp"

#include <algorithm>
#include <utility>

#include "platform/console_base/console_time.hpp"
#include "platform/headless/png_image.hpp"
#include "platform/keys.hpp"
#include "platform/shell/command_interpreter.hpp"
#include "platform/text/utf8.hpp"

namespace vanto {

namespace {

constexpr int kPointerButtons = 3;
// A scripted click among the keys: a value no key has.
constexpr char32_t kClick = 0x110000;

// A bad byte becomes U+FFFD, a character no code page holds, so a test can
// script a key that is refused.
std::u32string scriptedKeys(std::string_view utf8Text) {
  return utf8::decode(utf8Text, utf8::BadByte::Replaced);
}

char32_t asKey(char32_t code) {
  return code == U'\n' ? keys::kEnter : code;
}

}  // namespace

// The pointer as a script: each read takes the next reading, as many times over
// as it was queued for.
class HeadlessConsole::ScriptedPointer : public PointerDriver {
 public:
  int reset() override {
    ++resets_;
    return kPointerButtons;
  }
  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  // A step queued with 3 polls answers three reads, its count going 2, 1, 0, and is then removed.
  // The reading is copied first because pop_front destroys the step.
  PointerReading read() override {
    if (script_.empty()) throw ScriptExhausted{};
    Step& step = script_.front();
    PointerReading reading = step.reading;
    if (--step.polls <= 0) script_.pop_front();
    x_ = reading.x;
    y_ = reading.y;
    return reading;
  }
  void setPosition(int x, int y) override {
    x_ = x;
    y_ = y;
  }

  void queue(PointerReading reading, int polls) {
    // read() hands out the front step before it counts down, so a step with zero polls would still
    // be seen once.
    if (polls > 0) script_.push_back({reading, polls});
  }
  std::size_t readingsLeft() const {
    std::size_t left = 0;
    for (const Step& step : script_) left += static_cast<std::size_t>(step.polls);
    return left;
  }

  bool visible_ = false;
  int resets_ = 0;
  int x_ = 0;
  int y_ = 0;

 private:
  struct Step {
    PointerReading reading;
    int polls;
  };
  std::deque<Step> script_;
};

// ConsoleDevice is the first base, so it is already constructed when RasterConsole receives the
// reference to it. pointer_ is set only after both bases, so pointer() must not be called while
// they are being constructed.
HeadlessConsole::HeadlessConsole()
    : RasterConsole(
          static_cast<ConsoleDevice&>(*this),
          [this](const std::string& command, ShellHost& host) { runCommand(command, host); }),
      pointer_(std::make_unique<ScriptedPointer>()) {}

// Defined here because unique_ptr needs the complete ScriptedPointer to delete it.
HeadlessConsole::~HeadlessConsole() = default;

void HeadlessConsole::queuePointer(PointerReading reading, int polls) {
  pointer_->queue(reading, polls);
}

std::size_t HeadlessConsole::pointerReadingsLeft() const {
  return pointer_->readingsLeft();
}

void HeadlessConsole::queueKeys(std::string_view utf8) {
  for (char32_t code : scriptedKeys(utf8)) keys_.push_back(asKey(code));
}

void HeadlessConsole::queueKey(char32_t key) {
  keys_.push_back(key);
}

// kClick lies just past the last Unicode code point, 0x10FFFF, so it can share the queue with
// decoded text and not be mistaken for a character.
void HeadlessConsole::queueClick() {
  keys_.push_back(kClick);
}

void HeadlessConsole::typeLine(std::string_view utf8) {
  queueKeys(utf8);
  keys_.push_back(keys::kEnter);
}

void HeadlessConsole::queueKeysDuringChild(std::string_view utf8) {
  for (char32_t code : scriptedKeys(utf8)) keysForChild_.push_back(asKey(code));
}

void HeadlessConsole::setShellHandler(std::function<void(const std::string& command)> handler) {
  shellHandler_ = std::move(handler);
}

bool HeadlessConsole::pointerVisible() const {
  return pointer_->visible_;
}
int HeadlessConsole::pointerResets() const {
  return pointer_->resets_;
}
int HeadlessConsole::pointerX() const {
  return pointer_->x_;
}
int HeadlessConsole::pointerY() const {
  return pointer_->y_;
}

void HeadlessConsole::writePng(const std::string& path) const {
  writeIndexedPng(path, raster());
}

PointerDriver& HeadlessConsole::pointer() {
  return *pointer_;
}

void HeadlessConsole::busyDelay(long counts) {
  // Counts of zero or less leave the total alone but are still passed on to the base.
  if (counts > 0) busyCounts_ += counts;
  RasterConsole::busyDelay(counts);
}

// The observer runs before the queue is chosen or touched. While a child runs its own keys come
// first, and once they are used up reads fall back to keys_. Clicks at the front are thrown away,
// by a poll as well as by a wait: with a click and then 'a' queued, the answer is 'a' and the
// click is gone.
std::optional<char32_t> HeadlessConsole::nextKey(bool wait) {
  if (wait && keyWaitObserver_) keyWaitObserver_();
  std::deque<char32_t>& source = childRunning_ && !childKeys_.empty() ? childKeys_ : keys_;
  while (!source.empty() && source.front() == kClick) source.pop_front();
  if (source.empty()) {
    if (wait) throw ScriptExhausted{};
    return std::nullopt;
  }
  char32_t key = source.front();
  source.pop_front();
  return key;
}

void HeadlessConsole::startTone(double at, float freqHz, double seconds) {
  // The length is stored in timer ticks, not seconds; the call only records and returns at once.
  auto ticks = static_cast<float>(seconds * console_time::kTimerTicksPerSecond);
  tones_.push_back(RecordedTone{freqHz, ticks, at});
}

void HeadlessConsole::childStarting() {
  childRunning_ = true;
  childKeys_ = std::move(keysForChild_);
  // A moved-from deque has no specified content, so it is emptied for the next child's keys.
  keysForChild_.clear();
}

void HeadlessConsole::childEnded() {
  childRunning_ = false;
  childKeys_.clear();
}

void HeadlessConsole::showKeyPrompt(std::optional<KeyPrompt> prompt) {
  keyPrompt_ = prompt;
  // An empty prompt only clears the current one and adds nothing to the history.
  if (prompt) keyPromptsShown_.push_back(*prompt);
}

// The wait ends at once: on the next scripted key when there is one, else because
// its time is up.
void HeadlessConsole::waitForDismissal(double) {
  // The front entry may be a click as well as a key; either one dismisses.
  if (!keys_.empty()) keys_.pop_front();
}

void HeadlessConsole::waitForKeyOrClick() {
  // A click counts here, so the front entry is taken as it is, without the skipping that nextKey()
  // does.
  if (keys_.empty()) throw ScriptExhausted{};
  keys_.pop_front();
}

void HeadlessConsole::runCommand(const std::string& command, ShellHost& host) {
  if (shellHandler_) {
    shellHandler_(command);
  } else {
    runCommandLine(command, host);
  }
}

}  // namespace vanto
