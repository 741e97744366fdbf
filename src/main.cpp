// Opens the window, runs the program, returns its exit status.

#include <cstdio>

#include "core/program.hpp"
#include "platform/sdl_console.hpp"

int main() {
  try {
    vanto::SdlConsole console;
    return vanto::runProgram(console);
  } catch (const vanto::ProgramEnded& ended) {
    return ended.status;
  } catch (const vanto::PlatformError& error) {
    std::fprintf(stderr, "vanto: %s\n", error.message.c_str());
    return 1;
  }
}
