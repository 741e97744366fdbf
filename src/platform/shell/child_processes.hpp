#pragma once
// A child's processes: the child, which leads a process group of its own, and
// everything it started, even what left the group (setsid, setpgrp) or lost
// its parent; and how they all end.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vanto {

// One line of the system's process table.
struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  char state = 0;  // as /proc tells it: 'R', 'S', 'T' (stopped), 'Z' (ended, not reaped), ...

  // A process that has ended but that nobody has reaped yet no longer runs.
  bool runs() const { return state != 'Z' && state != 'X'; }
};

// Every process of the system, from /proc; nothing when /proc cannot be read.
std::optional<std::vector<ProcessEntry>> processTable();

// The program's own children, before a child is started: they are not the
// child's to end.
std::set<pid_t> childrenOfThisProcess();

// While it lives, the program is a child subreaper: a process whose parent
// ends while it runs comes back to the program rather than to init, so that
// what a child's descendants leave behind can still be found, ended and reaped.
// It puts back what it found.
class SubreaperScope {
 public:
  SubreaperScope();
  ~SubreaperScope();
  SubreaperScope(const SubreaperScope&) = delete;
  SubreaperScope& operator=(const SubreaperScope&) = delete;

 private:
  int before_ = 0;
};

// The processes of the child `leader`: those of its process group, and every
// descendant of the program that does not descend from one of `earlierChildren`.
class ChildProcesses {
 public:
  ChildProcesses(pid_t leader, std::set<pid_t> earlierChildren);

  pid_t leader() const { return leader_; }
  // The child's processes now, ended ones not yet reaped included; nothing when
  // /proc cannot be read.
  std::optional<std::vector<ProcessEntry>> now() const;

 private:
  pid_t leader_;
  std::set<pid_t> earlierChildren_;
};

// Ends every process of a child, as a desktop ends a session at log-out: each is
// asked first (SIGTERM, then SIGCONT so that a stopped one can act on it), so an
// emulator can still write the game's save file; what still runs after the grace
// time is killed; each one that comes back to the program is reaped. Should
// `waiting` throw (the window closing during the grace), a later run carries on
// where that one stopped.
class ChildEnding {
 public:
  static constexpr int kGraceMilliseconds = 3000;

  explicit ChildEnding(ChildProcesses processes) : processes_(std::move(processes)) {}

  // `waiting`, when given, is called every few milliseconds of the grace.
  void run(const std::function<void()>& waiting = {});

 private:
  enum class Sweep { Ask, Kill };
  // One look at the child's processes: each running one not asked yet is asked
  // (or, past the grace, each running one is killed), and each ended one that
  // came back to the program is reaped. Whether any of them still ran.
  bool sweep(Sweep what);
  bool stillRuns(Sweep what);
  // The child itself is reaped last: until then its process number, which is
  // also its group's, cannot be given to another process, so a signal sent to
  // the group never reaches a stranger.
  void reapLeader();

  ChildProcesses processes_;
  using Clock = std::chrono::steady_clock;
  std::set<pid_t> asked_;
  bool groupAsked_ = false;
  std::optional<Clock::time_point> graceEnds_;
};

}  // namespace vanto
