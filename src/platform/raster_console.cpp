/*
 * Turns drawing, text, keyboard, tone and file calls into work on one in-memory raster, a 1-based
 * text cursor and a console clock. A drawing call is recorded first, then its float coordinates
 * and colour number become raster values, the raster changes, and last a fixed slice of console
 * time passes, so a derived class that presents the raster from passTime sees the finished
 * picture. Text of every kind, typed input included, goes through drawCode and newLine, which
 * alone handle wrapping and scrolling. Keys come from the derived class through nextKey, and tones
 * are queued against the same clock that drawing advances.
 */
#include "platform/raster_console.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/console_time.hpp"
#include "platform/file_channel.hpp"
#include "platform/keys.hpp"
#include "platform/text/cp850.hpp"

namespace vanto {

// Defined here so that the header needs only a forward declaration and does not pull in the file
// channel.
struct RasterConsole::Channel {
  FileChannel file;
};

namespace {

// The first state of the random sequence; every run starts here.
constexpr std::uint32_t kRandomSeed = 0x50000;

// Coordinates far outside the raster are held to a range that keeps every
// primitive's work bounded; on the raster nothing changes.
constexpr float kCoordinateLimit = 32767.0f;

int toPixel(float value) {
  // NaN has to go first: clamp would hand it on unchanged, and lround has no defined result for
  // it. An infinity is clamped like any large value, so 1e9 gives 32767.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -kCoordinateLimit, kCoordinateLimit)));
}

// The call record's form of a float: the shortest text that reads back as the
// same float ("100", "12.5", "0.1").
std::string number(float value) {
  char text[32];
  // The shortest form of a float fits well within 32 characters, so the error code is not looked
  // at. to_chars writes no terminator, hence the string is built from the end pointer.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string number(int value) {
  return std::to_string(value);
}

// The fold over the comma operator runs left to right, so the fields keep the argument order:
// joined(3, 2.5f) gives "3,2.5".
template <typename... Values>
std::string joined(const Values&... values) {
  std::string out;
  bool first = true;
  ((out += (first ? "" : ","), out += number(values), first = false), ...);
  return out;
}

bool isControlKey(char32_t key) {
  return key < 0x20 || key == 0x7F;
}

// The range spans 256 codes so that the offset from the base fits in the one byte pollKey returns.
bool isSpecialKey(char32_t key) {
  return key >= keys::kSpecialBase && key < keys::kSpecialBase + 0x100;
}

}  // namespace

RasterConsole::RasterConsole() : channel_(std::make_unique<Channel>()), randomState_(kRandomSeed) {}

// Must stay in this file, after Channel is complete, because unique_ptr needs the full type to
// delete it.
RasterConsole::~RasterConsole() = default;

void RasterConsole::record(std::string_view, const std::string&) {}

void RasterConsole::passTime(double seconds) {
  // Zero, negative and NaN amounts fail the test, so the clock never runs backwards.
  if (seconds > 0) clock_ += seconds;
}

// kDefaultColour is tested before the mask, which would otherwise turn it into an ordinary colour.
// The mask brings any other number into 0 to 15, for example 17 to 1.
std::uint8_t RasterConsole::resolveColour(int colour) const {
  if (colour == kDefaultColour) return static_cast<std::uint8_t>(foreground_);
  return static_cast<std::uint8_t>(colour & 15);
}

// ---- screen and drawing ----

void RasterConsole::setGraphicsMode() {
  record("setGraphicsMode", "");
  raster_.clear(0);
  row_ = 1;
  column_ = 1;
  foreground_ = 15;
}

void RasterConsole::clearScreen() {
  record("clearScreen", "");
  raster_.clear(0);
  row_ = 1;
  column_ = 1;
}

void RasterConsole::setTextColor(int colour) {
  record("setTextColor", number(colour));
  if (colour != kDefaultColour) foreground_ = colour & 15;
}

void RasterConsole::locate(int row, int column) {
  record("locate", joined(row, column));
  row_ = std::clamp(row, 1, Raster::kRows);
  column_ = std::clamp(column, 1, Raster::kColumns);
}

void RasterConsole::drawLine(float x1, float y1, float x2, float y2, int colour) {
  record("drawLine", joined(x1, y1, x2, y2, colour));
  raster_.line(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), resolveColour(colour));
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::drawBox(float x1, float y1, float x2, float y2, int colour) {
  record("drawBox", joined(x1, y1, x2, y2, colour));
  raster_.box(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), resolveColour(colour));
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::drawCircle(float x, float y, float radius, int colour,
                               std::optional<ArcAngles> arc, float aspect) {
  // A missing arc still yields two empty fields, so the aspect keeps its place: "100,100,50,4,,,1"
  // against "100,100,50,4,0,1.5,1".
  std::string angles = arc ? joined(arc->start, arc->end) : std::string(",");
  record("drawCircle", joined(x, y, radius, colour) + "," + angles + "," + number(aspect));
  raster_.ellipse(toPixel(x), toPixel(y), radius, aspect, resolveColour(colour), arc);
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::paint(float x, float y, int colour, int border) {
  record("paint", joined(x, y, colour, border));
  std::uint8_t fill = resolveColour(colour);
  // A default border means the fill colour, not the foreground as elsewhere: paint with colour 4
  // and no border stops at colour 4.
  std::uint8_t edge = border == kDefaultColour ? fill : static_cast<std::uint8_t>(border & 15);
  raster_.paint(toPixel(x), toPixel(y), fill, edge);
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::getBlock(float x1, float y1, float x2, float y2, BlockBuffer& buffer) {
  record("getBlock", joined(x1, y1, x2, y2));
  try {
    raster_.getBlock(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), buffer);
  } catch (const std::length_error& tooLarge) {
    // Callers see only the platform's own error type. On this path no console time passes, though
    // the call is already recorded.
    throw PlatformError{tooLarge.what()};
  }
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::putBlock(float x, float y, const BlockBuffer& buffer, int action) {
  record("putBlock", joined(x, y, action));
  raster_.putBlock(toPixel(x), toPixel(y), buffer, action);
  passTime(console_time::kDrawCallSeconds);
}

// ---- text ----

void RasterConsole::drawCode(std::uint8_t code) {
  // The wrap waits for the next character. Wrapping right after column 80 would scroll the screen
  // as soon as the last cell of the bottom row was filled.
  if (column_ > Raster::kColumns) newLine();
  raster_.drawCell(row_ - 1, column_ - 1, code, static_cast<std::uint8_t>(foreground_));
  ++column_;
}

void RasterConsole::drawText(std::string_view cp850Text) {
  for (char c : cp850Text) drawCode(static_cast<std::uint8_t>(c));
}

void RasterConsole::newLine() {
  column_ = 1;
  if (row_ < Raster::kRows) {
    ++row_;
  } else {
    raster_.scrollTextRow();
  }
}

// Backspace: the cursor goes back one cell, to the end of the row above when it is
// at the start of a row, and that cell is blanked.
void RasterConsole::eraseLastCell() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = Raster::kColumns;
  } else {
    // At the top left corner there is no cell to go back to.
    return;
  }
  raster_.drawCell(row_ - 1, column_ - 1, ' ', static_cast<std::uint8_t>(foreground_));
}

void RasterConsole::printText(const std::string& text) {
  record("printText", text);
  drawText(text);
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::printLine(const std::string& text) {
  record("printLine", text);
  drawText(text);
  newLine();
  passTime(console_time::kDrawCallSeconds);
}

// ---- keyboard ----

std::string RasterConsole::pollKey() {
  record("pollKey", "");
  for (;;) {
    std::optional<char32_t> key = nextKey(false);
    if (!key) return "";
    if (isSpecialKey(*key)) {
      // A special key is two bytes, a zero and then the offset, so callers must go by the string's
      // length and not treat it as zero-terminated.
      return std::string{'\0', static_cast<char>(*key - keys::kSpecialBase)};
    }
    if (isControlKey(*key)) return std::string(1, static_cast<char>(*key));
    if (std::optional<std::uint8_t> code = cp850::fromUnicode(*key)) {
      return std::string(1, static_cast<char>(*code));
    }
    // A character the code page cannot hold is no key the program can see.
  }
}

void RasterConsole::waitForKey() {
  record("waitForKey", "");
  while (!nextKey(true)) {
  }
}

void RasterConsole::offerCompletion(const LineCompletion& completion) {
  completion_ = completion;
}

std::string RasterConsole::inputLine(const std::string& prompt, PromptForm form) {
  record("inputLine", prompt + (form == PromptForm::A ? ",A" : ",B"));
  completion_.reset();  // an offer holds for one line
  drawText(prompt);
  if (form == PromptForm::B) drawText("? ");
  // Ties the typing flag to this scope, so it is cleared on return and when nextKey throws. The
  // flag changes before each typingChanged call because the hook reads it. The destructor swallows
  // exceptions, since one escaping during unwinding would end the process.
  struct Typing {
    RasterConsole& console;
    explicit Typing(RasterConsole& c) : console(c) {
      console.typingLine_ = true;
      console.typingChanged();
    }
    ~Typing() {
      console.typingLine_ = false;
      try {
        console.typingChanged();
      } catch (...) {
      }
    }
  } typing{*this};
  std::string line;
  for (;;) {
    std::optional<char32_t> key = nextKey(true);
    if (!key) continue;
    if (*key == keys::kEnter || *key == U'\n') {
      newLine();
      return line;
    }
    if (*key == keys::kBackspace) {
      // With nothing typed the key is ignored, which protects the prompt. Each byte of the line
      // fills one cell, so removing one byte matches blanking one cell.
      if (!line.empty()) {
        line.pop_back();
        eraseLastCell();
      }
      continue;
    }
    // Comes after the Enter and Backspace tests, which it would otherwise swallow.
    if (isControlKey(*key)) continue;
    if (std::optional<std::uint8_t> code = cp850::fromUnicode(*key)) {
      line += static_cast<char>(*code);
      drawCode(*code);
    }
  }
}

// ---- tones, pacing, random numbers ----

void RasterConsole::playTone(float freqHz, float ticks) {
  record("playTone", joined(freqHz, ticks));
  // Waits out the previous tone only. A one-second tone started at time 0 returns at once; a
  // second call at 0.2 first passes 0.8 seconds.
  if (clock_ < toneEnd_) passTime(toneEnd_ - clock_);
  double seconds = std::max(0.0, static_cast<double>(ticks) / console_time::kTimerTicksPerSecond);
  if (std::isnan(seconds)) seconds = 0.0;
  startTone(freqHz, seconds);
  toneEnd_ = clock_ + seconds;
}

void RasterConsole::busyDelay(long counts) {
  if (counts > 0) passTime(static_cast<double>(counts) * console_time::kBusyCountSeconds);
}

// A 24-bit linear congruential sequence: state = (state * 0xFD43FD + 0xC39EC3) mod
// 2^24 from 0x50000, each number the new state / 2^24. Every float in it is exact.
float RasterConsole::random() {
  record("random", "");
  std::uint64_t next = static_cast<std::uint64_t>(randomState_) * 0xFD43FDu + 0xC39EC3u;
  randomState_ = static_cast<std::uint32_t>(next & 0xFFFFFFu);
  // The state is below 2^24, so the result is at least 0 and below 1. The first call gives state
  // 0xB49EC3, about 0.7055475.
  return static_cast<float>(randomState_) / 16777216.0f;
}

// ---- the file channel ----

bool RasterConsole::openRead(const std::string& name) {
  record("openRead", name);
  return channel_->file.openRead(name);
}

// Reading and writing go through the same channel object.
void RasterConsole::openWrite(const std::string& name) {
  record("openWrite", name);
  channel_->file.openWrite(name);
}

std::optional<std::string> RasterConsole::readLine() {
  record("readLine", "");
  return channel_->file.readLine();
}

void RasterConsole::writeQuoted(const std::string& text) {
  record("writeQuoted", text);
  channel_->file.writeQuoted(text);
}

void RasterConsole::close() {
  record("close", "");
  channel_->file.close();
}

// ---- program end ----

void RasterConsole::endProgram() {
  record("endProgram", "");
  // Leaves by exception, so the guards on the stack, such as the one in runShell, still run.
  throw ProgramEnded{0};
}

}  // namespace vanto
