#include "platform/shell/child_runner.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// Whether a process of the group still runs. One that has ended but was not
// reaped yet (its parent, the program, has gone before it, and the system has not
// got to it) no longer counts: only /proc tells the two apart.
bool groupRuns(pid_t group) {
  if (kill(-group, 0) != 0) return errno == EPERM;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return true;
  while (const dirent* entry = readdir(proc.get())) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    const std::string statPath = std::string("/proc/") + entry->d_name + "/stat";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(statPath.c_str(), "r"),
                                                         std::fclose);
    if (!file) continue;
    std::array<char, 512> line{};
    const std::size_t length = std::fread(line.data(), 1, line.size() - 1, file.get());
    // "pid (name) state ppid pgrp ...": the name may hold anything, even ")".
    const std::string_view text(line.data(), length);
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string_view::npos) continue;
    char state = 0;
    int parent = 0;
    int processGroup = 0;
    if (std::sscanf(line.data() + nameEnd + 1, " %c %d %d", &state, &parent, &processGroup) != 3) {
      continue;
    }
    if (processGroup == group && state != 'Z' && state != 'X') return true;
  }
  return false;
}

// Ends a child and everything it started. The child leads a process group of its
// own, so a wrapper script that starts the emulator without exec takes the
// emulator with it. The group is asked to end first, as a desktop asks at
// log-out, so that an emulator can still write the game's save file; what still
// runs after the grace time is killed.
void endChildGroup(pid_t leader) {
  kill(-leader, SIGTERM);
  bool leaderReaped = false;
  for (int waited = 0; waited < kEndGraceMilliseconds; waited += kPollMilliseconds) {
    if (!leaderReaped) {
      const pid_t ended = waitpid(leader, nullptr, WNOHANG);
      leaderReaped = ended == leader || (ended < 0 && errno == ECHILD);
    }
    if (leaderReaped && !groupRuns(leader)) return;
    poll(nullptr, 0, kPollMilliseconds);
  }
  kill(-leader, SIGKILL);
  if (!leaderReaped) {
    while (waitpid(leader, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  // A killed process ends at once, but not within the call: wait for that too.
  for (int waited = 0; waited < kEndGraceMilliseconds && groupRuns(leader);
       waited += kPollMilliseconds) {
    poll(nullptr, 0, kPollMilliseconds);
  }
}

// Reads what the pipe holds now, up to one buffer. False once the writing ends
// have all been closed.
bool readAvailable(int fd, ChildOutputDecoder& decoder, ShellOutput& out, bool untilEmpty) {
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
  // script running out), neither the program nor anything it started outlives
  // the command that started it.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid > 0) endChildGroup(pid);
    }
  } reaper{pid};

  ChildOutputDecoder decoder;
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
