#pragma once
// What a console face gives the console base: where the keys come from, how a
// tone sounds, how the raster is shown while console time passes, what happens
// around a child that Vanto starts, and where the typing goes. The base owns the
// raster, the text cursor and every Console service; a face owns only its device.

#include <optional>
#include <string>

namespace vanto {

// Where a typed line's next character lands: 1-based cell and its colour.
// Column 81 means the row is full and the next character starts the next row.
struct TypingCursor {
  int row;
  int column;
  int colour;
  bool overwrite = false;  // typed characters replace the one under the cursor
  bool operator==(const TypingCursor&) const = default;
};

// The two lines the console itself shows when it waits for a key: after a child
// has ended (the emulator's window has gone and the picture stays as the child
// left it) and before Vanto ends on an error.
enum class KeyPrompt { Continue, Quit };

// The prompt's text, code page 850: "Tecle algo para continuar." or "Tecle algo
// para sair.".
const std::string& keyPromptText(KeyPrompt prompt);

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // The next key, as a code point (see keys.hpp). With wait false answers nothing
  // when no key is waiting; with wait true blocks until one comes.
  virtual std::optional<char32_t> nextKey(bool wait) = 0;
  // Starts a tone of `lengthSeconds` at `atConsoleSeconds`; the base calls it only
  // once the previous tone has ended.
  virtual void startTone(double atConsoleSeconds, float freqHz, double lengthSeconds) = 0;
  // The raster may have changed and console time now reads `consoleSeconds`: the window
  // shows the raster when it is due, and sleeps while the console clock runs
  // ahead of the wall clock.
  virtual void presentAndPace(double consoleSeconds) = 0;
  // Once around the outermost of nested child runs (a listing, the emulator):
  // the window lets go of the audio device while a child runs, and afterwards
  // takes the keyboard focus back and drops the keys pressed meanwhile.
  // childEnded may run while a child run unwinds, and must not throw.
  virtual void childStarting() = 0;
  // Every few milliseconds while a child runs, so the window stays responsive.
  virtual void childRunning() = 0;
  virtual void childEnded() = 0;
  // While a line is typed, where its next character goes; nothing once it ends.
  virtual void showTypingCursor(std::optional<TypingCursor> cursor) = 0;
  // The clipboard's text (UTF-8) for a paste; "" when it holds none.
  virtual std::string clipboardText() = 0;
  // Shows `prompt` on the bottom row over the picture, without touching the
  // raster; std::nullopt takes it away.
  virtual void showKeyPrompt(std::optional<KeyPrompt> prompt) = 0;
  // The fatal error's wait: until a key or a click, or until `seconds` have
  // passed; the keys and clicks made before the call do not count.
  virtual void waitForDismissal(double seconds) = 0;
  // The wait after a child: until a key or a click, which it takes.
  virtual void waitForKeyOrClick() = 0;
};

}  // namespace vanto
