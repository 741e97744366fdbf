#pragma once
// How the program ends early: by its own wish or the user's, or because the
// machine refused something.

#include <string>

namespace vanto {

// Thrown by endProgram, and by a console when the user closes the window or the
// process is asked to stop: the program unwinds and exits with this status.
struct ProgramEnded {
  int status = 0;
};

// Thrown when a platform call fails (a file that cannot be written, a missing
// display). The message names the file or resource and the system's reason.
struct PlatformError {
  std::string message;
};

}  // namespace vanto
