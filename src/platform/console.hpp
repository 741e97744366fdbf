#pragma once
// The Console: the one interface the program logic talks to. Every text that
// crosses it is code page 850 bytes, one byte a cell.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "platform/pointer_driver.hpp"
#include "platform/raster/shapes.hpp"

namespace vanto {

// Stands for "the current foreground colour" where a drawing colour is asked
// for, and for "the paint colour" where paint asks for its border.
inline constexpr int kDefaultColour = -1;

// The longest line the file channel's readLine hands out whole. Of a longer line
// it hands out the first kLineLimit + 1 bytes, one more than a whole line may
// have, so the caller can tell that it was cut; the rest of that line is skipped.
inline constexpr std::size_t kLineLimit = 4096;

// Form A shows the prompt alone; form B shows the prompt followed by "? ".
enum class PromptForm { A, B };

// What Tab completes at a typed line: the first Tab takes the line as far as all
// its completions agree, each further Tab shows the next of them in turn.
struct LineCompletion {
  enum class Source {
    FileNames,  // the line is a name: of the files in `folder` that match a `patterns`
    Folders,    // the line is a path: its last part, from the folders there
  };
  Source source = Source::FileNames;
  std::string folder;  // FileNames: as the program holds it ("C:\ROMS\"); "" the current one
  // FileNames: with "*" and "?", as dir takes them; a name matching any is offered
  std::vector<std::string> patterns;
  bool operator==(const LineCompletion&) const = default;
};

class Console {
 public:
  virtual ~Console() = default;

  // Screen and drawing. Coordinates are rounded to the nearest integer; shapes
  // partly off the raster draw only their pixels on it.
  virtual void setGraphicsMode() = 0;
  virtual void clearScreen() = 0;
  virtual void setTextColor(int colour) = 0;
  virtual void locate(int row, int column) = 0;
  virtual void printText(const std::string& text) = 0;
  virtual void printLine(const std::string& text) = 0;
  virtual void drawLine(float x1, float y1, float x2, float y2, int colour) = 0;
  virtual void drawBox(float x1, float y1, float x2, float y2, int colour) = 0;
  virtual void drawCircle(float x, float y, float radius, int colour, std::optional<ArcAngles> arc,
                          float aspect) = 0;
  virtual void paint(float x, float y, int colour, int border) = 0;
  virtual void getBlock(float x1, float y1, float x2, float y2, BlockBuffer& buffer) = 0;
  virtual void putBlock(float x, float y, const BlockBuffer& buffer, int action) = 0;

  // Keyboard, tones, pacing and random numbers.
  virtual std::string pollKey() = 0;
  virtual std::string inputLine(const std::string& prompt, PromptForm form) = 0;
  // Tab completes the next inputLine from `completion`; the offer holds for that
  // one line. Without an offer Tab does nothing.
  virtual void offerCompletion(const LineCompletion& completion) = 0;
  virtual void waitForKey() = 0;
  virtual void playTone(float freqHz, float ticks) = 0;
  virtual void busyDelay(long counts) = 0;
  virtual float random() = 0;

  // The one text-file channel, in the current directory. openRead answers false
  // when the file does not exist, and reads only a regular file; readLine answers
  // nothing past the last line and cuts a line longer than kLineLimit. A failure
  // throws PlatformError, whose message names the file, its directory and the
  // reason in the user's language.
  virtual bool openRead(const std::string& name) = 0;
  virtual void openWrite(const std::string& name) = 0;
  virtual std::optional<std::string> readLine() = 0;
  virtual void writeQuoted(const std::string& text) = 0;
  virtual void close() = 0;
  // The current directory, where the channel's files are, and the user's home
  // directory: host form, in code page 850 ("/home/ana/jogos").
  virtual std::string currentDirectory() = 0;
  virtual std::string homeDirectory() = 0;

  // The command interpreter and program end.
  virtual void runShell(const std::string& command) = 0;
  [[noreturn]] virtual void endProgram() = 0;

  // The pointer device the mouse service drives.
  virtual PointerDriver& pointer() = 0;
};

}  // namespace vanto
