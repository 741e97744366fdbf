#include "platform/shell/program_runner.hpp"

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
#include <string_view>

#include "platform/text/host_text.hpp"

extern char** environ;

namespace vanto {

namespace {

constexpr int kPollMilliseconds = 5;
constexpr int kEndGraceMilliseconds = 3000;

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

// Reads what the pipe holds now, up to one buffer. False once the writing ends
// have all been closed.
bool readAvailable(int fd, ProgramOutputDecoder& decoder, ShellOutput& out, bool untilEmpty) {
  std::array<char, 65536> buffer;
  // A child the program left behind may go on writing; the last drain stops
  // after a bounded amount rather than follow it for ever.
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
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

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
  // Should the console unwind while the program runs (the window closing, a test
  // script running out), the program does not outlive the command that started it.
  // It is asked to end first, as a desktop asks a program at log-out, so that an
  // emulator can still write the game's save file; only one that does not end
  // within a few seconds is killed.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid <= 0) return;
      kill(pid, SIGTERM);
      for (int waited = 0; waited < kEndGraceMilliseconds; waited += kPollMilliseconds) {
        const pid_t ended = waitpid(pid, nullptr, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) return;
        poll(nullptr, 0, kPollMilliseconds);
      }
      kill(pid, SIGKILL);
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  } reaper{pid};

  ProgramOutputDecoder decoder;
  bool pipeOpen = true;
  for (;;) {
    host.childRunning();
    if (pipeOpen) {
      pollfd ready{readEnd.get(), POLLIN, 0};
      if (poll(&ready, 1, kPollMilliseconds) > 0) {
        pipeOpen = readAvailable(readEnd.get(), decoder, out, false);
      }
    } else {
      poll(nullptr, 0, kPollMilliseconds);
    }
    int status = 0;
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    if (waited == pid || (waited < 0 && errno == ECHILD)) break;
  }
  reaper.pid = 0;
  // What the program wrote before it ended is still in the pipe. A child it left
  // behind may hold the pipe open; its later output is not waited for.
  if (pipeOpen) readAvailable(readEnd.get(), decoder, out, true);
  out.write(decoder.finish());
  out.childEnded();
  host.childEnded();
  return true;
}

}  // namespace vanto
