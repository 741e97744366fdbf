#include "platform/shell/child_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/shell/child_processes.hpp"
#include "platform/shell/child_terminal.hpp"
#include "platform/text/host_text.hpp"

extern char** environ;

namespace vanto {

namespace {

constexpr int kPollMilliseconds = 5;
// How often, in polls, the child's other processes are looked at for one that
// the system has stopped: about five times a second.
constexpr int kPollsBetweenStopChecks = 40;

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string defaultSearchPath() {
  const std::size_t size = confstr(_CS_PATH, nullptr, 0);
  if (size == 0) return "/bin:/usr/bin";
  std::string path(size, '\0');
  confstr(_CS_PATH, path.data(), size);
  path.resize(size - 1);
  return path;
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// posix_spawn's attributes and file actions, destroyed on every path out.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

// The child's output on its way to the screen, noting whether the last row
// shown was ended, so that a note of the runner's own starts on a row of its own.
class ShownOutput {
 public:
  explicit ShownOutput(ShellOutput& out) : out_(out) {}
  void write(const std::string& cp850Text) {
    if (cp850Text.empty()) return;
    out_.write(cp850Text);
    atRowStart_ = cp850Text.back() == '\n';
  }
  void note(const std::string& cp850Line) { write((atRowStart_ ? "" : "\n") + cp850Line + "\n"); }

 private:
  ShellOutput& out_;
  bool atRowStart_ = true;
};

// Reads what the pipe holds now, up to one buffer. False once the writing ends
// have all been closed.
bool readAvailable(int fd, ChildOutputDecoder& decoder, ShownOutput& out, bool untilEmpty) {
  std::array<char, 65536> buffer;
  // A process the child left behind that could not be ended may go on writing;
  // the last drain stops after a bounded amount rather than follow it for ever.
  for (int reads = 0; reads < 64; ++reads) {
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count > 0) {
      out.write(decoder.decode(std::string_view(buffer.data(), static_cast<std::size_t>(count))));
      if (!untilEmpty) return true;
      continue;
    }
    if (count == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
  return true;
}

enum class ChildState { Running, Stopped, Ended };

// What became of the child since the last look. A stop is taken as it is
// reported; an end is only looked at, so the child stays unreaped and its
// process number, which also names its group, stays its own until everything
// it started has been ended.
ChildState childState(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOHANG) == 0 && info.si_pid == pid) {
    return ChildState::Stopped;
  }
  info = siginfo_t{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    return errno == ECHILD ? ChildState::Ended : ChildState::Running;
  }
  return info.si_pid == pid ? ChildState::Ended : ChildState::Running;
}

// The process group of one of the child's processes that the system has
// stopped, if any: one that read the terminal while its group was not the
// terminal's foreground, most likely.
std::optional<pid_t> stoppedGroup(const ChildProcesses& processes) {
  if (const auto found = processes.now()) {
    for (const auto& entry : *found) {
      if (entry.state == 'T') return entry.group;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> ownProgramFolders() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const auto folder = self.parent_path();
  return {(folder / "bin").string(), (folder / ".." / "libexec" / "vanto").string()};
}

std::optional<std::string> findExecutable(const std::string& name, const char* pathVariable,
                                          const std::vector<std::string>& fallbackFolders) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (isExecutableFile(name)) return name;
    return std::nullopt;
  }
  const std::string searchPath = pathVariable ? pathVariable : defaultSearchPath();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = searchPath.find(':', start);
    const std::string_view folder =
        std::string_view(searchPath).substr(start, end == std::string::npos ? end : end - start);
    // An empty entry stands for the current folder.
    const std::string candidate =
        (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (const auto& folder : fallbackFolders) {
    const std::string candidate = folder + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string executableSearchPlaces(const std::string& name, const char* pathVariable,
                                   const std::vector<std::string>& fallbackFolders) {
  if (name.find('/') != std::string::npos) return name + ", só nesse caminho";
  std::string places = name + ", no PATH";
  places += pathVariable ? " (" + std::string(pathVariable) + ")"
                         : " padrão (" + defaultSearchPath() + ")";
  for (std::size_t i = 0; i < fallbackFolders.size(); ++i) {
    places += i == 0 ? " e em " : ", ";
    places += std::filesystem::path(fallbackFolders[i]).lexically_normal().string();
  }
  return places;
}

bool runChild(const std::string& program, const std::vector<std::string>& arguments,
              ShellHost& host, ShellOutput& out) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  Descriptor readEnd(pipeEnds[0]);
  Descriptor writeEnd(pipeEnds[1]);
  // Only our end reads without blocking; the program's end stays as programs expect.
  fcntl(readEnd.get(), F_SETFL, fcntl(readEnd.get(), F_GETFL) | O_NONBLOCK);

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDERR_FILENO);
  // None of the window's own descriptors reach the program.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2,
                     SIGTSTP, SIGTTIN, SIGTTOU}) {
    sigaddset(&defaults, signal);
  }
  posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  // The program leads a process group of its own, which is how it is ended
  // together with whatever it starts.
  posix_spawnattr_setpgroup(&setup.attributes, 0);
  posix_spawnattr_setflags(&setup.attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // Whatever the child's descendants leave behind comes back to the program, to
  // be ended with the child; the program's own children from before are not
  // the child's.
  SubreaperScope subreaper;
  std::set<pid_t> earlierChildren = childrenOfThisProcess();
  ChildTerminal terminal;

  host.childStarting();
  out.childStarted();
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ) !=
      0) {
    out.childEnded();
    host.childEnded();
    return false;
  }
  writeEnd.reset();
  terminal.lendTo(pid);
  const ChildProcesses processes(pid, std::move(earlierChildren));
  // However the child's run ends (the child ending, the console unwinding as the
  // window closes or a test script runs out), neither the child nor anything it
  // started outlives the command that started it.
  struct Ender {
    ChildTerminal& terminal;
    ChildEnding ending;
    bool done = false;
    ~Ender() {
      if (done) return;
      terminal.takeBack();
      ending.run();
    }
  } ender{terminal, ChildEnding(processes)};

  ChildOutputDecoder decoder;
  ShownOutput shown(out);
  bool pipeOpen = true;
  bool stoppedForTerminal = false;
  for (int polls = 1;; ++polls) {
    host.childRunning();
    if (pipeOpen) {
      pollfd ready{readEnd.get(), POLLIN, 0};
      if (poll(&ready, 1, kPollMilliseconds) > 0) {
        pipeOpen = readAvailable(readEnd.get(), decoder, shown, false);
      }
    } else {
      poll(nullptr, 0, kPollMilliseconds);
    }
    const ChildState state = childState(pid);
    if (state == ChildState::Ended) break;
    std::optional<pid_t> stopped;
    if (state == ChildState::Stopped) {
      stopped = pid;
    } else if (polls % kPollsBetweenStopChecks == 0) {
      stopped = stoppedGroup(processes);
    }
    if (!stopped) continue;
    // A group that holds the terminal was stopped before it was lent, or by the
    // terminal's suspend key, which means nothing here: it goes on. Any other
    // waits for a terminal it cannot have, so the run ends and says why.
    if (terminal.isForeground(*stopped)) {
      kill(-*stopped, SIGCONT);
      continue;
    }
    stoppedForTerminal = true;
    break;
  }
  terminal.takeBack();
  ender.ending.run([&host] { host.childRunning(); });
  ender.done = true;
  // What the child wrote before it ended is still in the pipe, and everything
  // that could hold the pipe open has been ended.
  if (pipeOpen) readAvailable(readEnd.get(), decoder, shown, true);
  shown.write(decoder.finish());
  if (stoppedForTerminal) shown.note("O programa parou: quer ler o terminal");
  out.childEnded();
  host.childEnded();
  return true;
}

}  // namespace vanto
