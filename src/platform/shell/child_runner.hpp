#pragma once
// Starting a child, another program: found by name, started with an argument
// vector (never through a system shell), its output drawn as it arrives.

#include <optional>
#include <string>
#include <vector>

#include "platform/shell/command_interpreter.hpp"
#include "platform/shell/shell_output.hpp"

namespace vanto {

// The folders of the running program's own helpers, searched after PATH:
// <folder of the executable>/bin, then <folder of the executable>/../libexec/vanto.
std::vector<std::string> ownProgramFolders();

// Where a program name leads, like execvp: a name holding "/" is taken as it is;
// otherwise each folder of `pathVariable` (an empty entry is the current folder;
// no PATH at all means the system's default one) and then each of
// `fallbackFolders` is tried for an executable regular file of that name. Names
// and folders are host (UTF-8) text.
std::optional<std::string> findExecutable(const std::string& name, const char* pathVariable,
                                          const std::vector<std::string>& fallbackFolders);

// Where findExecutable looks for `name`, for the user, in host (UTF-8) text:
// "nirk, no PATH (/usr/bin:/bin) e em /opt/vanto/bin, /opt/libexec/vanto", or
// for a name holding "/", the name alone and that only it was tried.
std::string executableSearchPlaces(const std::string& name, const char* pathVariable,
                                   const std::vector<std::string>& fallbackFolders);

// Starts the child `program` with `arguments` (arguments[0] is the name it was
// called by), the environment inherited, standard input from /dev/null, standard
// output and error into `out`, as the leader of a process group of its own.
// While it runs, the terminal the program was started from, if its group holds
// it, is the child's group's, as a shell lends it. Returns when the child has
// ended; false when it could not be started (nothing was drawn then).
//
// However the run ends (the child ending, with any status, or the host
// unwinding meanwhile), every process the child started is ended with it, even
// one that left its group or lost its parent: each is asked to end (SIGTERM),
// whatever still runs after a grace time is killed, and all are reaped. A child
// that the system stops for wanting a terminal it cannot have ends the run the
// same way, with the note "O programa parou: quer ler o terminal".
bool runChild(const std::string& program, const std::vector<std::string>& arguments,
              ShellHost& host, ShellOutput& out);

}  // namespace vanto
