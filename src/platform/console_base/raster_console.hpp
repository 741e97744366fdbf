#pragma once
// The console base, shared by both faces: the raster and its text cursor, the
// drawing and text operations, the console clock, the tone queue, inputLine, the
// key prompts, the random sequence, the file channel and the command
// interpreter. A face (the window, the headless console) plugs in its
// ConsoleDevice: how the raster is shown and where input comes from.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "platform/console_base/console_device.hpp"
#include "platform/raster/raster.hpp"

namespace vanto {

class ShellHost;

class RasterConsole : public Console {
 public:
  // Runs one command line for runShell; the headless console can put a test's
  // handler in place of the command interpreter.
  using CommandRunner = std::function<void(const std::string& command, ShellHost& host)>;

  // `device` must outlive the console; the base calls it only once construction
  // is done.
  explicit RasterConsole(ConsoleDevice& device);
  RasterConsole(ConsoleDevice& device, CommandRunner runner);
  ~RasterConsole() override;

  // Float coordinates are rounded to the nearest pixel, halves away from zero
  // (std::lround); a radius stays a float. Colours are taken modulo 16, and
  // kDefaultColour is the current foreground.
  void setGraphicsMode() override;
  void clearScreen() override;
  void setTextColor(int colour) override;
  void locate(int row, int column) override;
  void printText(const std::string& text) override;
  void printLine(const std::string& text) override;
  void drawLine(float x1, float y1, float x2, float y2, int colour) override;
  void drawBox(float x1, float y1, float x2, float y2, int colour) override;
  void drawCircle(float x, float y, float radius, int colour, std::optional<ArcAngles> arc,
                  float aspect) override;
  void paint(float x, float y, int colour, int border) override;
  void getBlock(float x1, float y1, float x2, float y2, BlockBuffer& buffer) override;
  void putBlock(float x, float y, const BlockBuffer& buffer, int action) override;

  std::string pollKey() override;
  std::string inputLine(const std::string& prompt, PromptForm form) override;
  void offerCompletion(const LineCompletion& completion) override;
  void waitForKey() override;
  void playTone(float freqHz, float ticks) override;
  void busyDelay(long counts) override;
  float random() override;

  bool openRead(const std::string& name) override;
  void openWrite(const std::string& name) override;
  std::optional<std::string> readLine() override;
  void writeQuoted(const std::string& text) override;
  void close() override;
  std::string currentDirectory() override;
  std::string homeDirectory() override;

  void runShell(const std::string& command) override;
  [[noreturn]] void endProgram() override;

  const Raster& raster() const { return raster_; }
  int cursorRow() const { return row_; }  // 1-based
  // 1-based. Column 81 means the row is full: the next character goes to column 1
  // of the next row, and a new line from there moves one row only.
  int cursorColumn() const { return column_; }
  int foreground() const { return foreground_; }
  double consoleTime() const { return clock_; }  // seconds of console time so far

  // Shows why Vanto has to end (host text, UTF-8) at the bottom of the screen,
  // with "Tecle algo para sair." under it, until a key or a click, or until
  // `seconds` have passed. Closing the window or a stop signal ends the wait too.
  void showFatalError(const std::string& message, double seconds);

 private:
  struct Channel;
  class ShellAdapter;
  friend class ShellAdapter;

  // Console time passes only here; the device shows the raster and paces.
  void passTime(double seconds);
  // Text output that is no Console call of its own (no console time): each byte
  // drawn in its cell in the foreground, wrapping after column 80 and scrolling
  // below row 30.
  void drawText(std::string_view cp850Text);
  void drawCode(std::uint8_t code);
  // The cursor to column 1 of the next row, scrolling below row 30.
  void newLine();
  // Text with '\n' line ends, drawn as drawCode and newLine would draw it, but
  // with the raster moved once for all the rows the text scrolls, and no cell
  // drawn that would scroll away before the text ends.
  void drawLines(std::string_view cp850Text);
  std::uint8_t resolveColour(int colour) const;
  // The next key: one a listing kept for what is typed after it, else the
  // device's.
  std::optional<char32_t> takeKey(bool wait);
  // The device hears once around the outermost of nested child runs.
  void enterChild();
  void leaveChild();

  ConsoleDevice& device_;
  CommandRunner runner_;
  Raster raster_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 15;
  double clock_ = 0.0;
  double toneEnd_ = 0.0;
  std::optional<LineCompletion> completion_;  // offered for the next typed line
  // The entries of each prompt so far, oldest first, by where the prompt opens,
  // its form and its text.
  std::map<std::string, std::vector<std::string>> histories_;
  std::unique_ptr<Channel> channel_;
  std::uint32_t randomState_;
  std::deque<char32_t> keptKeys_;  // typed at a listing's pages, for what follows
  // A listing that paged has just ended: the spaces and Enters that come before
  // any other key were meant for its pages, and the next typed line skips them.
  bool pagingKeysAhead_ = false;
  int childDepth_ = 0;
  // A child has just ended and nothing has been asked of the user since: a key
  // wait now is the one after the emulator, and says so.
  bool childJustEnded_ = false;
};

}  // namespace vanto
