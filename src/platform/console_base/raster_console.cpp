#include "platform/console_base/raster_console.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/console_base/console_time.hpp"
#include "platform/host/file_channel.hpp"
#include "platform/host/host_directories.hpp"
#include "platform/keys.hpp"
#include "platform/shell/command_interpreter.hpp"
#include "platform/shell/name_completion.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/host_text.hpp"
#include "platform/text/word_wrap.hpp"
#include "platform/typing/line_echo.hpp"
#include "platform/typing/line_editor.hpp"

namespace vanto {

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
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -kCoordinateLimit, kCoordinateLimit)));
}

bool isControlKey(char32_t key) {
  return key < 0x20 || key == 0x7F;
}

bool isSpecialKey(char32_t key) {
  return key >= keys::kSpecialBase && key < keys::kSpecialBase + 0x100;
}

// Tab's choices for what a screen offered: names from the host's folders.
LineEditor::Completer completerFor(const std::optional<LineCompletion>& completion) {
  if (!completion) return {};
  return [offer = *completion](const std::string& line) {
    return offer.source == LineCompletion::Source::Folders
               ? folderChoices(line)
               : fileNameChoices(offer.folder, offer.patterns, line);
  };
}

}  // namespace

const std::string& keyPromptText(KeyPrompt prompt) {
  static const std::string continueText = cp850::fromUtf8("Tecle algo para continuar.");
  static const std::string quitText = cp850::fromUtf8("Tecle algo para sair.");
  return prompt == KeyPrompt::Continue ? continueText : quitText;
}

RasterConsole::RasterConsole(ConsoleDevice& device) : RasterConsole(device, runCommandLine) {}

RasterConsole::RasterConsole(ConsoleDevice& device, CommandRunner runner)
    : device_(device),
      runner_(std::move(runner)),
      channel_(std::make_unique<Channel>()),
      randomState_(kRandomSeed) {}

RasterConsole::~RasterConsole() = default;

// Every drawing call passes console time, so this is also where the device learns
// that the raster may have changed.
void RasterConsole::passTime(double seconds) {
  if (seconds > 0) clock_ += seconds;
  device_.presentAndPace(clock_);
}

std::uint8_t RasterConsole::resolveColour(int colour) const {
  if (colour == kDefaultColour) return static_cast<std::uint8_t>(foreground_);
  return static_cast<std::uint8_t>(colour & 15);
}

// ---- screen and drawing ----

// The two calls that change the raster without passing console time.
void RasterConsole::setGraphicsMode() {
  raster_.clear(0);
  row_ = 1;
  column_ = 1;
  foreground_ = 15;
  childJustEnded_ = false;
  device_.presentAndPace(clock_);
}

void RasterConsole::clearScreen() {
  raster_.clear(0);
  row_ = 1;
  column_ = 1;
  childJustEnded_ = false;
  device_.presentAndPace(clock_);
}

void RasterConsole::setTextColor(int colour) {
  if (colour != kDefaultColour) foreground_ = colour & 15;
}

void RasterConsole::locate(int row, int column) {
  row_ = std::clamp(row, 1, Raster::kRows);
  column_ = std::clamp(column, 1, Raster::kColumns);
}

void RasterConsole::drawLine(float x1, float y1, float x2, float y2, int colour) {
  raster_.line(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), resolveColour(colour));
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::drawBox(float x1, float y1, float x2, float y2, int colour) {
  raster_.box(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), resolveColour(colour));
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::drawCircle(float x, float y, float radius, int colour,
                               std::optional<ArcAngles> arc, float aspect) {
  raster_.ellipse(toPixel(x), toPixel(y), radius, aspect, resolveColour(colour), arc);
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::paint(float x, float y, int colour, int border) {
  std::uint8_t fill = resolveColour(colour);
  std::uint8_t edge = border == kDefaultColour ? fill : static_cast<std::uint8_t>(border & 15);
  raster_.paint(toPixel(x), toPixel(y), fill, edge);
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::getBlock(float x1, float y1, float x2, float y2, BlockBuffer& buffer) {
  try {
    raster_.getBlock(toPixel(x1), toPixel(y1), toPixel(x2), toPixel(y2), buffer);
  } catch (const std::length_error& tooLarge) {
    throw PlatformError{tooLarge.what()};
  }
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::putBlock(float x, float y, const BlockBuffer& buffer, int action) {
  raster_.putBlock(toPixel(x), toPixel(y), buffer, action);
  passTime(console_time::kDrawCallSeconds);
}

// ---- text ----

void RasterConsole::drawCode(std::uint8_t code) {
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

void RasterConsole::drawLines(std::string_view cp850Text) {
  // The cursor's walk through the text, as drawCode and newLine move it; only
  // what `row` means differs between the two passes.
  auto walk = [&](long row, auto&& nextRow, auto&& draw) {
    int column = column_;
    for (char c : cp850Text) {
      if (c == '\n' || column > Raster::kColumns) {
        column = 1;
        row = nextRow(row);
        if (c == '\n') continue;
      }
      draw(row, column, static_cast<std::uint8_t>(c));
      ++column;
    }
    return std::pair{row, column};
  };
  // First pass: how many rows the text scrolls.
  long scrolls = 0;
  walk(
      row_,
      [&](long row) {
        if (row < Raster::kRows) return row + 1;
        ++scrolls;
        return row;
      },
      [](long, int, std::uint8_t) {});
  raster_.scrollTextRows(static_cast<int>(std::min<long>(scrolls, Raster::kRows)));
  // Second pass: each cell where it ends up, counting rows from the top of the
  // raster as it stands after the scroll; rows above it scrolled away.
  const auto [row, column] = walk(
      row_ - scrolls, [](long row) { return row + 1; },
      [&](long row, int column, std::uint8_t code) {
        if (row >= 1) {
          raster_.drawCell(static_cast<int>(row) - 1, column - 1, code,
                           static_cast<std::uint8_t>(foreground_));
        }
      });
  row_ = static_cast<int>(row);
  column_ = column;
}

void RasterConsole::printText(const std::string& text) {
  drawText(text);
  passTime(console_time::kDrawCallSeconds);
}

void RasterConsole::printLine(const std::string& text) {
  drawText(text);
  newLine();
  passTime(console_time::kDrawCallSeconds);
}

// ---- keyboard ----

std::optional<char32_t> RasterConsole::takeKey(bool wait) {
  if (keptKeys_.empty()) return device_.nextKey(wait);
  const char32_t key = keptKeys_.front();
  keptKeys_.pop_front();
  return key;
}

std::string RasterConsole::pollKey() {
  for (;;) {
    std::optional<char32_t> key = takeKey(false);
    if (!key) return "";
    if (isSpecialKey(*key)) {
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
  // After a child, the picture stays as the child left it, and the console says
  // over it that a key is awaited.
  const bool afterChild = childJustEnded_;
  childJustEnded_ = false;
  if (afterChild) device_.showKeyPrompt(KeyPrompt::Continue);
  struct TakePromptAway {
    ConsoleDevice& device;
    bool shown;
    ~TakePromptAway() {
      if (!shown) return;
      try {
        device.showKeyPrompt(std::nullopt);
      } catch (...) {
      }
    }
  } takeAway{device_, afterChild};
  // Everything else after a child is driven by the pointer, so a click answers
  // the prompt as well as a key.
  if (afterChild) {
    device_.waitForKeyOrClick();
    return;
  }
  while (!takeKey(true)) {
  }
}

void RasterConsole::offerCompletion(const LineCompletion& completion) {
  completion_ = completion;
}

std::string RasterConsole::inputLine(const std::string& prompt, PromptForm form) {
  const std::optional<LineCompletion> completion = std::exchange(completion_, std::nullopt);
  // A prompt is its text, its form and where it opens: two prompts of the same
  // text on different rows keep their entries apart.
  std::vector<std::string>& history =
      histories_[std::to_string(row_) + "," + std::to_string(column_) +
                 (form == PromptForm::A ? ",A," : ",B,") + prompt];
  drawText(prompt);
  if (form == PromptForm::B) drawText("? ");
  childJustEnded_ = false;
  // The cursor shows where the typing goes until the line ends, also by an
  // exception.
  struct HideCursor {
    ConsoleDevice& device;
    ~HideCursor() {
      try {
        device.showTypingCursor(std::nullopt);
      } catch (...) {
      }
    }
  } hideCursor{device_};

  LineEditor editor(history, completerFor(completion));
  LineEcho echo(raster_, row_, column_);
  for (;;) {
    // The echo moves the cursor between key waits, and the shown cursor follows.
    const LineEcho::Cell cursor = echo.cellOf(editor.cursor(), editor.text().size());
    row_ = cursor.row;
    column_ = cursor.column;
    device_.showTypingCursor(TypingCursor{row_, column_, foreground_, editor.overwriting()});
    std::optional<char32_t> key = takeKey(true);
    if (!key) continue;
    if (pagingKeysAhead_) {
      if (*key == U' ' || *key == keys::kEnter) continue;
      pagingKeysAhead_ = false;
    }
    const EchoChange change = *key == keys::kPaste
                                  ? editor.typeText(clipboardLine(device_.clipboardText()))
                                  : editor.pressKey(*key);
    echo.draw(editor.text(), change, static_cast<std::uint8_t>(foreground_));
    if (editor.entered()) {
      const LineEcho::Cell end = echo.cellOf(editor.text().size(), editor.text().size());
      row_ = end.row;
      column_ = end.column;
      newLine();
      LineEditor::remember(history, editor.text());
      return editor.text();
    }
  }
}

// ---- tones, pacing, random numbers ----

void RasterConsole::playTone(float freqHz, float ticks) {
  if (clock_ < toneEnd_) passTime(toneEnd_ - clock_);
  double seconds = std::max(0.0, static_cast<double>(ticks) / console_time::kTimerTicksPerSecond);
  if (std::isnan(seconds)) seconds = 0.0;
  device_.startTone(clock_, freqHz, seconds);
  toneEnd_ = clock_ + seconds;
}

void RasterConsole::busyDelay(long counts) {
  if (counts > 0) passTime(static_cast<double>(counts) * console_time::kBusyCountSeconds);
}

// A 24-bit linear congruential sequence: state = (state * 0xFD43FD + 0xC39EC3) mod
// 2^24 from 0x50000, each number the new state / 2^24. Every float in it is exact.
float RasterConsole::random() {
  std::uint64_t next = static_cast<std::uint64_t>(randomState_) * 0xFD43FDu + 0xC39EC3u;
  randomState_ = static_cast<std::uint32_t>(next & 0xFFFFFFu);
  return static_cast<float>(randomState_) / 16777216.0f;
}

// ---- the file channel ----

bool RasterConsole::openRead(const std::string& name) {
  return channel_->file.openRead(name);
}

void RasterConsole::openWrite(const std::string& name) {
  channel_->file.openWrite(name);
}

std::optional<std::string> RasterConsole::readLine() {
  return channel_->file.readLine();
}

void RasterConsole::writeQuoted(const std::string& text) {
  channel_->file.writeQuoted(text);
}

void RasterConsole::close() {
  channel_->file.close();
}

std::string RasterConsole::currentDirectory() {
  return hostNameToCp850(currentHostDirectory());
}

std::string RasterConsole::homeDirectory() {
  return hostNameToCp850(homeHostDirectory());
}

// ---- program end ----

void RasterConsole::endProgram() {
  throw ProgramEnded{0};
}

// ---- the fatal error ----

void RasterConsole::showFatalError(const std::string& message, double seconds) {
  constexpr int kErrorColour = kLightRed;
  constexpr std::size_t kMostRows = 4;  // rows 26 to 29, above the key prompt
  try {
    // Broken at blanks, so that no word of the reason is parted across rows. A
    // short message starts on row 28, a longer one higher, and the last row it
    // shows is always 29.
    std::vector<std::string> rows =
        wrapAtBlanks(cp850::fromUtf8("vanto: " + message), Raster::kColumns);
    if (rows.size() > kMostRows) {
      rows.resize(kMostRows);
      rows.back() = rows.back().substr(0, Raster::kColumns - 3) + "...";
    }
    const int firstRow = std::min(Raster::kRows - 2, Raster::kRows - static_cast<int>(rows.size()));
    for (int row = firstRow; row < Raster::kRows; ++row) {
      locate(row, 1);
      printText(std::string(Raster::kColumns, ' '));
    }
    setTextColor(kErrorColour);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      locate(firstRow + static_cast<int>(i), 1);
      printText(rows[i]);
    }
    device_.showKeyPrompt(KeyPrompt::Quit);
    device_.waitForDismissal(seconds);
  } catch (const ProgramEnded&) {
    // Closing the window or a stop signal ends the wait as well.
  }
}

}  // namespace vanto
