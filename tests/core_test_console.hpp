#pragma once
// A console for the tests of the menu, the header, the launch and the loop: it
// hands every call on to a HeadlessConsole and keeps its own log of the calls
// with their arguments written out plainly ("locate 2,4", "printLine <bytes>"),
// so a test can compare a whole drawing sequence. Also a look at one text cell.

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_console.hpp"
#include "platform/raster/raster.hpp"

namespace vanto::testing {

class CallLogConsole : public Console {
 public:
  explicit CallLogConsole(HeadlessConsole& inner) : inner_(inner) {}

  std::vector<std::string> log;

  void setGraphicsMode() override {
    add("setGraphicsMode");
    inner_.setGraphicsMode();
  }
  void clearScreen() override {
    add("clearScreen");
    inner_.clearScreen();
  }
  void setTextColor(int colour) override {
    add("setTextColor " + std::to_string(colour));
    inner_.setTextColor(colour);
  }
  void locate(int row, int column) override {
    add("locate " + std::to_string(row) + "," + std::to_string(column));
    inner_.locate(row, column);
  }
  void printText(const std::string& text) override {
    add("printText " + text);
    inner_.printText(text);
  }
  void printLine(const std::string& text) override {
    add("printLine " + text);
    inner_.printLine(text);
  }
  void drawLine(float x1, float y1, float x2, float y2, int colour) override {
    add("drawLine");
    inner_.drawLine(x1, y1, x2, y2, colour);
  }
  void drawBox(float x1, float y1, float x2, float y2, int colour) override {
    add("drawBox");
    inner_.drawBox(x1, y1, x2, y2, colour);
  }
  void drawCircle(float x, float y, float radius, int colour, std::optional<ArcAngles> arc,
                  float aspect) override {
    add("drawCircle");
    inner_.drawCircle(x, y, radius, colour, arc, aspect);
  }
  void paint(float x, float y, int colour, int border) override {
    add("paint");
    inner_.paint(x, y, colour, border);
  }
  void getBlock(float x1, float y1, float x2, float y2, BlockBuffer& buffer) override {
    add("getBlock");
    inner_.getBlock(x1, y1, x2, y2, buffer);
  }
  void putBlock(float x, float y, const BlockBuffer& buffer, int action) override {
    add("putBlock");
    inner_.putBlock(x, y, buffer, action);
  }
  std::string pollKey() override {
    add("pollKey");
    return inner_.pollKey();
  }
  std::string inputLine(const std::string& prompt, PromptForm form) override {
    add("inputLine " + prompt);
    return inner_.inputLine(prompt, form);
  }
  void offerCompletion(const LineCompletion& completion) override {
    add("offerCompletion");
    inner_.offerCompletion(completion);
  }
  void waitForKey() override {
    add("waitForKey");
    inner_.waitForKey();
  }
  void playTone(float freqHz, float ticks) override {
    add("playTone");
    inner_.playTone(freqHz, ticks);
  }
  void busyDelay(long counts) override { inner_.busyDelay(counts); }
  float random() override { return inner_.random(); }
  bool openRead(const std::string& name) override {
    add("openRead " + name);
    return inner_.openRead(name);
  }
  void openWrite(const std::string& name) override {
    add("openWrite " + name);
    inner_.openWrite(name);
  }
  std::optional<std::string> readLine() override { return inner_.readLine(); }
  void writeQuoted(const std::string& text) override {
    add("writeQuoted " + text);
    inner_.writeQuoted(text);
  }
  void close() override { inner_.close(); }
  void runShell(const std::string& command) override {
    add("runShell " + command);
    inner_.runShell(command);
  }
  [[noreturn]] void endProgram() override {
    add("endProgram");
    inner_.endProgram();
    // The call through the Console base is not known to the compiler as one that
    // never returns.
    std::abort();
  }
  PointerDriver& pointer() override { return inner_.pointer(); }

 private:
  void add(std::string entry) { log.push_back(std::move(entry)); }
  HeadlessConsole& inner_;
};

// Whether text cell (row, column), 1-based, shows exactly the glyph of `code` in
// `colour` on colour 0.
inline bool cellShows(const Raster& raster, int row, int column, std::uint8_t code,
                      std::uint8_t colour) {
  Raster reference;
  reference.drawCell(row - 1, column - 1, code, colour);
  const int x0 = (column - 1) * Raster::kCellWidth;
  const int y0 = (row - 1) * Raster::kCellHeight;
  for (int y = y0; y < y0 + Raster::kCellHeight; ++y)
    for (int x = x0; x < x0 + Raster::kCellWidth; ++x)
      if (raster.pixel(x, y) != reference.pixel(x, y)) return false;
  return true;
}

// Whether the cells of `row` from `column` on show `text` (code page 850) in
// `colour`.
inline bool rowShows(const Raster& raster, int row, int column, const std::string& text,
                     std::uint8_t colour) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!cellShows(raster, row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]),
                   colour))
      return false;
  return true;
}

// Whether every pixel of text row `row` is colour 0.
inline bool rowIsBlank(const Raster& raster, int row) {
  for (int y = (row - 1) * Raster::kCellHeight; y < row * Raster::kCellHeight; ++y)
    for (int x = 0; x < Raster::kWidth; ++x)
      if (raster.pixel(x, y) != 0) return false;
  return true;
}

}  // namespace vanto::testing
