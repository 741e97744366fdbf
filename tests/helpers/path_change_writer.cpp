// The path change of the ROM screen, run once in a process of its own so that a
// test can kill it at any point of the write. Usage:
//   path_change_writer [OPTION...] DIR TYPED
// Changes to DIR, answers the path prompt with TYPED and stores it in path.cfg
// there, as "?" on the ROM screen does. It writes "r" to standard output just
// before the change starts, so that a test can aim at the write, and ends with
// 0 when the file was stored, 1 when the ROM screen would say it was not.
// Options:
//   --file-size-limit N  files may grow to N bytes only, as under a full quota
//   --as-user            run as the user "nobody" when started by root, whom
//                        the system holds to the rights of files and folders
//   --hide-proc          run with an empty /proc (root only), as a sandbox may
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "screens/screens.hpp"

namespace {

constexpr uid_t kNobody = 65534;

bool hideProc() {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int at = 1;
  rlim_t fileSizeLimit = RLIM_INFINITY;
  bool asUser = false;
  bool procHidden = false;
  for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at) {
    if (std::strcmp(argv[at], "--file-size-limit") == 0 && at + 1 < argc) {
      fileSizeLimit = std::strtoul(argv[++at], nullptr, 10);
    } else if (std::strcmp(argv[at], "--as-user") == 0) {
      asUser = true;
    } else if (std::strcmp(argv[at], "--hide-proc") == 0) {
      if (!hideProc()) return 2;
      procHidden = true;
    } else {
      return 2;
    }
  }
  if (argc - at != 2 || ::chdir(argv[at]) != 0) return 2;
  if (asUser && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 2;
  if (fileSizeLimit != RLIM_INFINITY) {
    const rlimit limit{fileSizeLimit, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  }
  vanto::HeadlessConsole console;
  vanto::ProgramState state(console);
  console.typeLine(argv[at + 1]);
  if (::write(STDOUT_FILENO, "r", 1) != 1) return 2;
  vanto::changeRomPath(console, state);
  // /proc back for the end of the process, which a sanitizer build inspects there.
  if (procHidden) ::umount2("/proc", MNT_DETACH);
  return state.rom.unsavedPath ? 1 : 0;
}
