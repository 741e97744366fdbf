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
//   --battery-save       store a game's battery save in place of the path: 8 KiB
//                        of TYPED over and over in DIR/GAME.sav, as nirk's
//                        player writes it
//   --state-file         store a state in slot 1 in place of the path: nirk's
//                        container in DIR/GAME.ss1 around a core's state of
//                        40 KiB of TYPED over and over (kStateOwner's)
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/player/battery_save.hpp"
#include "bridge/player/save_places.hpp"
#include "bridge/player/state_container.hpp"
#include "bridge/player/state_files.hpp"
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

// The battery save of a game whose memory holds `typed` over and over.
bool storeBatterySave(const std::string& typed) {
  std::vector<std::uint8_t> memory(8192);
  for (std::size_t i = 0; i < memory.size(); ++i) {
    memory[i] = static_cast<std::uint8_t>(typed[i % typed.size()]);
  }
  nirk::player::BatterySave save("GAME.sav");
  std::string error;
  return save.write(memory, error);
}

// A state of slot 1 of "GAME.gb" whose core's bytes hold `typed` over and over.
bool storeStateFile(const std::string& typed) {
  const nirk::player::StateOwner owner{0x1234, 32768, "mGBA", 40960};
  std::vector<std::uint8_t> state(owner.coreStateSize);
  for (std::size_t i = 0; i < state.size(); ++i) {
    state[i] = static_cast<std::uint8_t>(typed[i % typed.size()]);
  }
  std::string error;
  return nirk::player::writeStateSlot(nirk::player::SavePlaces("GAME.gb"), 1,
                                      nirk::player::packState(owner, state), error);
}

}  // namespace

int main(int argc, char** argv) {
  int at = 1;
  rlim_t fileSizeLimit = RLIM_INFINITY;
  bool asUser = false;
  bool procHidden = false;
  bool batterySave = false;
  bool stateFile = false;
  for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at) {
    if (std::strcmp(argv[at], "--file-size-limit") == 0 && at + 1 < argc) {
      fileSizeLimit = std::strtoul(argv[++at], nullptr, 10);
    } else if (std::strcmp(argv[at], "--as-user") == 0) {
      asUser = true;
    } else if (std::strcmp(argv[at], "--hide-proc") == 0) {
      if (!hideProc()) return 2;
      procHidden = true;
    } else if (std::strcmp(argv[at], "--battery-save") == 0) {
      batterySave = true;
    } else if (std::strcmp(argv[at], "--state-file") == 0) {
      stateFile = true;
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
  if (batterySave || stateFile) {
    if (::write(STDOUT_FILENO, "r", 1) != 1) return 2;
    const bool stored = batterySave ? storeBatterySave(argv[at + 1]) : storeStateFile(argv[at + 1]);
    if (procHidden) ::umount2("/proc", MNT_DETACH);
    return stored ? 0 : 1;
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
