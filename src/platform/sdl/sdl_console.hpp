#pragma once
// The console for users: the raster in a real window, the pointer and the keys
// from it, tones through the sound card, and the console clock held to the wall
// clock so that animations play at the same speed on every machine.
//
// Closing the window, SIGINT or SIGTERM make the next console call throw
// ProgramEnded{0}, in whatever screen the program is.

#include <memory>
#include <optional>
#include <string>

#include "platform/raster_console.hpp"

namespace vanto {

class SdlConsole : public RasterConsole {
 public:
  // Opens the window; throws PlatformError when there is no display.
  SdlConsole();
  ~SdlConsole() override;

  PointerDriver& pointer() override;
  // The two calls that change the raster without passing console time.
  void setGraphicsMode() override;
  void clearScreen() override;
  // After an external program, says on the window that a key is awaited.
  void waitForKey() override;

  // Shows why the program has to end (host text, UTF-8) at the bottom of the
  // screen until a key or a click, closing the window, or `seconds` have passed.
  void showFatalError(const std::string& message, double seconds);

 protected:
  void passTime(double seconds) override;
  std::optional<char32_t> nextKey(bool wait) override;
  void startTone(float freqHz, double seconds) override;
  void programRunning() override;
  void programStarting() override;
  void programEnded() override;
  void typingChanged() override;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vanto
