#pragma once
// The half of a console that both faces share: the raster and its text cursor,
// the drawing and text operations, the console clock, the tone queue, inputLine,
// the random sequence, the file channel and the command interpreter. The window
// and the headless console derive from it and add only how the raster is shown
// and where input comes from.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "platform/raster/raster.hpp"

namespace vanto {

class ShellHost;

class RasterConsole : public Console {
 public:
  RasterConsole();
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

  void runShell(const std::string& command) override;
  [[noreturn]] void endProgram() override;

  const Raster& raster() const { return raster_; }
  int cursorRow() const { return row_; }  // 1-based
  // 1-based. Column 81 means the row is full: the next character goes to column 1
  // of the next row, and a new line from there moves one row only.
  int cursorColumn() const { return column_; }
  int foreground() const { return foreground_; }
  double consoleTime() const { return clock_; }  // seconds of console time so far

 protected:
  // The headless console keeps a record of every Console call; the window does not.
  virtual void record(std::string_view name, const std::string& args);
  // Console time passes only here. The window sleeps when the console clock runs
  // ahead of the wall clock and presents the raster.
  virtual void passTime(double seconds);
  // The next key, as a code point (see keys.hpp). With wait false answers nothing
  // when no key is waiting; with wait true blocks until one comes.
  virtual std::optional<char32_t> nextKey(bool wait) = 0;
  // Starts a tone; the base calls it only once the previous tone has ended.
  virtual void startTone(float freqHz, double seconds) = 0;
  // Called while an external program runs, so the window stays responsive.
  virtual void programRunning() {}
  // Called around an external program: the window lets go of the audio device
  // while it runs, and afterwards takes the keyboard focus back and drops the keys
  // pressed meanwhile.
  virtual void programStarting() {}
  virtual void programEnded() {}
  // Called when a typed line starts and when it ends (also by an exception), so
  // the window can show where the typing goes; typingLine() tells which.
  virtual void typingChanged() {}
  bool typingLine() const { return typingLine_; }
  // Runs one command line; the headless console can put a test's handler here.
  virtual void runInterpreter(const std::string& command, ShellHost& host);

  // Text output that is no Console call of its own (no record, no console time):
  // each byte drawn in its cell in the foreground, wrapping after column 80 and
  // scrolling below row 30.
  void drawText(std::string_view cp850Text);
  void drawCode(std::uint8_t code);
  // The cursor to column 1 of the next row, scrolling below row 30.
  void newLine();

  Raster raster_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 15;
  double clock_ = 0.0;
  bool typingLine_ = false;
  double toneEnd_ = 0.0;

 private:
  struct Channel;
  class ShellAdapter;
  friend class ShellAdapter;

  // The hooks run once around the outermost of nested program runs.
  void enterProgram();
  void leaveProgram();
  void eraseLastCell();
  std::uint8_t resolveColour(int colour) const;

  std::optional<LineCompletion> completion_;  // offered for the next typed line
  std::unique_ptr<Channel> channel_;
  std::uint32_t randomState_;
  int programDepth_ = 0;
};

}  // namespace vanto
