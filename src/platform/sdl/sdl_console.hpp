#pragma once
// The console for users: the raster in a real window, the pointer and the keys
// from it, tones through the sound card, and the console clock held to the wall
// clock so that animations play at the same speed on every machine.
//
// Closing the window, SIGINT, SIGTERM or SIGHUP make the next console call throw
// ProgramEnded{0}, in whatever screen the program is.

#include <memory>
#include <optional>
#include <string>

#include "platform/console_base/raster_console.hpp"

namespace vanto {

class SdlConsole : private ConsoleDevice, public RasterConsole {
 public:
  // Opens the window; throws PlatformError when there is no display.
  SdlConsole();
  ~SdlConsole() override;

  PointerDriver& pointer() override;

 private:
  std::optional<char32_t> nextKey(bool wait) override;
  void startTone(double atConsoleSeconds, float freqHz, double lengthSeconds) override;
  void presentAndPace(double consoleSeconds) override;
  void childStarting() override;
  void childRunning() override;
  void childEnded() override;
  void showTypingCursor(std::optional<TypingCursor> cursor) override;
  std::string clipboardText() override;
  void showKeyPrompt(std::optional<KeyPrompt> prompt) override;
  void waitForDismissal(double seconds) override;
  void waitForKeyOrClick() override;

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vanto
