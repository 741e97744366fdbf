// nirk: runs a Game Boy game from Nirk's command line with Debian's mGBA.
// The front-end builds "nirk ROM SWITCHES"; this program finds the ROM, maps the
// switches to mGBA's and runs mgba with an argument vector, never a shell.
//
//   nirk --print-command ROM SWITCHES   prints the command it would run, runs nothing

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bridge/mgba_locator.hpp"
#include "bridge/rom_lookup.hpp"
#include "bridge/switch_mapping.hpp"

extern char** environ;

namespace {

std::string quotedForDisplay(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"'\\$`*?") == std::string::npos) return word;
  std::string result = "'";
  for (char c : word) result += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// A temporary cheats file in mGBA's format, removed when the game ends.
class CheatsFile {
 public:
  explicit CheatsFile(const std::string& code) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nirk-cheats-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
      std::fprintf(stderr, "nirk: não foi possível criar o arquivo de trapaças: %s\n",
                   std::strerror(errno));
      return;
    }
    const std::string text = "# Nirk\n" + code + "\n";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    path_ = name.data();
    if (!written) {
      std::fprintf(stderr, "nirk: não foi possível gravar %s\n", path_.c_str());
      unlink(path_.c_str());
      path_.clear();
    }
  }
  ~CheatsFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  CheatsFile(const CheatsFile&) = delete;
  CheatsFile& operator=(const CheatsFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A request to end the bridge (the front-end closing, a log-out) is passed on to
// the game, so that mgba can write the save file before it goes; the bridge then
// ends with it as usual.
volatile sig_atomic_t childPid = 0;
volatile sig_atomic_t pendingSignal = 0;

void passSignalOn(int signal) {
  pendingSignal = signal;
  if (childPid > 0) kill(childPid, signal);
}

void passEndRequestsOn() {
  struct sigaction action {};
  action.sa_handler = passSignalOn;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int runAndWait(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  passEndRequestsOn();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    std::fprintf(stderr, "nirk: não foi possível iniciar %s: %s\n", argv[0], std::strerror(error));
    return 127;
  }
  childPid = pid;
  if (pendingSignal != 0) kill(pid, pendingSignal);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool printOnly = false;
  if (!args.empty() && args.front() == "--print-command") {
    printOnly = true;
    args.erase(args.begin());
  }

  const nirk::MgbaPlan plan = nirk::planMgbaRun(args);
  for (const std::string& problem : plan.problems) std::printf("%s\n", problem.c_str());
  if (!plan.unsupported.empty()) {
    std::string line = "Sem equivalente no mGBA:";
    for (std::size_t i = 0; i < plan.unsupported.size(); ++i) {
      line += (i == 0 ? " " : ", ") + plan.unsupported[i];
    }
    std::printf("%s\n", line.c_str());
  }

  if (plan.rom.empty()) {
    // What an untouched front-end sends: "nirk " alone.
    std::printf("Nenhuma ROM escolhida: escolha uma em \"Escolher rom\".\n");
    return 1;
  }
  const std::optional<std::string> rom = nirk::findRom(plan.rom);
  if (!rom) {
    std::printf("ROM não encontrada: %s\n", plan.rom.c_str());
    return 1;
  }

  const char* searchPath = std::getenv("PATH");
  const std::optional<std::string> mgba = nirk::locateMgba(searchPath ? searchPath : "");
  if (!mgba) {
    std::printf("mGBA não encontrado: instale o pacote mgba-sdl\n");
    return 127;
  }

  std::optional<CheatsFile> cheats;
  std::vector<std::string> command = {*mgba};
  command.insert(command.end(), plan.options.begin(), plan.options.end());
  if (!plan.cheatCode.empty()) {
    if (printOnly) {
      command.insert(command.end(), {"-c", "<arquivo de trapaças temporário>"});
    } else {
      cheats.emplace(plan.cheatCode);
      if (!cheats->path().empty()) command.insert(command.end(), {"-c", cheats->path()});
    }
  }
  command.push_back(*rom);

  if (printOnly) {
    std::string line;
    for (const std::string& word : command)
      line += (line.empty() ? "" : " ") + quotedForDisplay(word);
    std::printf("%s\n", line.c_str());
    return 0;
  }
  std::fflush(stdout);
  return runAndWait(command);
}
