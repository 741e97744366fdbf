// The path change of the ROM screen, run once in a process of its own so that a
// test can kill it at any point of the write. Usage:
//   path_change_writer DIR TYPED [FILE_SIZE_LIMIT]
// Changes to DIR, answers the path prompt with TYPED and stores it in path.cfg
// there, as "?" on the ROM screen does. It writes "r" to standard output just
// before the change starts, so that a test can aim at the write, and ends with
// 0 when the file was stored. With FILE_SIZE_LIMIT, files may grow to that many
// bytes only: a longer write ends the process with SIGXFSZ, as a full quota does.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "screens/screens.hpp"

int main(int argc, char** argv) {
  if (argc < 3 || ::chdir(argv[1]) != 0) return 2;
  if (argc > 3) {
    const rlimit limit{std::strtoul(argv[3], nullptr, 10), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  }
  vanto::HeadlessConsole console;
  vanto::ProgramState state(console);
  console.typeLine(argv[2]);
  if (::write(STDOUT_FILENO, "r", 1) != 1) return 2;
  vanto::changeRomPath(console, state);
  return state.rom.unsavedPath ? 1 : 0;
}
