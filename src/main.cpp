// Opens the window, runs the program, returns its exit status. The program takes
// no arguments and reads no settings of its own from the environment.

#include <cstdio>
#include <memory>

#include "app/program.hpp"
#include "platform/sdl/sdl_console.hpp"

namespace {

// How long the reason a platform call failed stays on the screen, unless a key
// or a click dismisses it first.
constexpr double kErrorShownSeconds = 15.0;

void report(const vanto::PlatformError& error) {
  std::fprintf(stderr, "vanto: %s\n", error.message.c_str());
  std::fflush(stderr);
}

}  // namespace

int main() {
  std::unique_ptr<vanto::SdlConsole> console;
  try {
    console = std::make_unique<vanto::SdlConsole>();
  } catch (const vanto::PlatformError& error) {
    report(error);
    return 1;
  }
  try {
    return vanto::runProgram(*console);
  } catch (const vanto::ProgramEnded& ended) {
    return ended.status;
  } catch (const vanto::PlatformError& error) {
    report(error);
    console->showFatalError(error.message, kErrorShownSeconds);
    return 1;
  }
}
