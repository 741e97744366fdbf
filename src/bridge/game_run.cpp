#include "bridge/game_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

extern char** environ;

namespace nirk {
namespace {

// How long the killed group gets to go; SIGKILL cannot be refused, so this only
// bounds the wait for a process stuck in the kernel.
constexpr int kKilledWaitMilliseconds = 1000;

// The signal handlers write a byte here, so that the wait below wakes for an
// end request or an ended child however close to the wait it comes.
int wakeRead = -1;
int wakeWrite = -1;
volatile sig_atomic_t gameGroup = 0;
volatile sig_atomic_t endRequest = 0;

void wake() {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
  errno = saved;
}

void passEndRequestOn(int signal) {
  endRequest = signal;
  if (gameGroup > 0) kill(-gameGroup, signal);
  wake();
}

void noteChildEnded(int) {
  wake();
}

bool listenForSignals() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  wakeRead = ends[0];
  wakeWrite = ends[1];
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = passEndRequestOn;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  action.sa_handler = noteChildEnded;
  action.sa_flags = SA_NOCLDSTOP;
  sigaction(SIGCHLD, &action, nullptr);
  return true;
}

long long nowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

void waitForWake(long long timeoutMilliseconds) {
  pollfd wakeUp{wakeRead, POLLIN, 0};
  poll(&wakeUp, 1, static_cast<int>(timeoutMilliseconds));
  char drained[64];
  while (read(wakeRead, drained, sizeof drained) > 0) {
  }
}

// Reaps every ended child: the game, and what it left behind, which comes to
// the bridge once its parent has gone (see runGame).
void reapChildren(pid_t game, std::optional<int>& gameStatus) {
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(-1, &status, WNOHANG)) > 0) {
    if (ended == game) gameStatus = status;
  }
}

bool groupIsGone(pid_t group) {
  return kill(-group, 0) != 0 && errno == ESRCH;
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace

int runGame(const std::vector<std::string>& command, int graceMilliseconds) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // What the game's processes leave behind when their parent ends comes to the
  // bridge rather than to the first process of the machine, which may not reap
  // it: so a group that has ended is truly empty.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  if (!listenForSignals()) {
    std::fprintf(stderr, "nirk: não foi possível esperar pelo jogo: %s\n", std::strerror(errno));
    return 127;
  }

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t game = 0;
  const int error = posix_spawn(&game, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    std::fprintf(stderr, "nirk: não foi possível iniciar %s: %s\n", argv[0], std::strerror(error));
    return 127;
  }
  gameGroup = game;
  if (endRequest != 0) kill(-game, endRequest);

  enum class Phase { Playing, Ending, Killed } phase = Phase::Playing;
  long long deadline = 0;
  std::optional<int> gameStatus;
  for (;;) {
    reapChildren(game, gameStatus);
    if (phase == Phase::Playing && endRequest != 0) {
      phase = Phase::Ending;
      deadline = nowMilliseconds() + graceMilliseconds;
    }
    // A game that ends by itself ends the bridge; after a request to end, the
    // whole group has to be gone.
    if (gameStatus && (phase == Phase::Playing || groupIsGone(game))) break;
    if (phase != Phase::Playing && nowMilliseconds() >= deadline) {
      if (phase == Phase::Killed) break;
      kill(-game, SIGKILL);
      phase = Phase::Killed;
      deadline = nowMilliseconds() + kKilledWaitMilliseconds;
      continue;
    }
    waitForWake(phase == Phase::Playing ? -1 : std::max(0LL, deadline - nowMilliseconds()));
  }
  if (!gameStatus) {
    int status = 0;
    if (waitpid(game, &status, 0) == game) gameStatus = status;
  }
  return gameStatus ? exitCodeOf(*gameStatus) : 1;
}

}  // namespace nirk
