#include "platform/shell/child_processes.hpp"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vanto {

namespace {

constexpr int kPollMilliseconds = 5;
// A killed process ends at once, but not within the call: how long to look for
// that before giving up on one the system cannot end (stuck in a device).
constexpr int kKillWaitMilliseconds = 3000;

std::optional<ProcessEntry> readEntry(const std::string& pid) {
  const std::string statPath = "/proc/" + pid + "/stat";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(statPath.c_str(), "r"),
                                                       std::fclose);
  if (!file) return std::nullopt;
  std::array<char, 512> line{};
  const std::size_t length = std::fread(line.data(), 1, line.size() - 1, file.get());
  // "pid (name) state ppid pgrp ...": the name may hold anything, even ")".
  const std::string_view text(line.data(), length);
  const std::size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string_view::npos) return std::nullopt;
  ProcessEntry entry;
  int parent = 0;
  int group = 0;
  if (std::sscanf(line.data() + nameEnd + 1, " %c %d %d", &entry.state, &parent, &group) != 3) {
    return std::nullopt;
  }
  entry.pid = static_cast<pid_t>(std::atoi(pid.c_str()));
  entry.parent = static_cast<pid_t>(parent);
  entry.group = static_cast<pid_t>(group);
  return entry;
}

// The children of a process, from the children list of each of its threads;
// nothing when the system keeps no such lists.
std::optional<std::vector<pid_t>> childrenOf(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(tasks.c_str()), closedir);
  if (!folder) return std::vector<pid_t>{};  // it has ended meanwhile
  std::vector<pid_t> children;
  bool listed = false;
  while (const dirent* task = readdir(folder.get())) {
    if (task->d_name[0] < '1' || task->d_name[0] > '9') continue;
    const std::string listPath = tasks + "/" + task->d_name + "/children";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> list(std::fopen(listPath.c_str(), "r"),
                                                         std::fclose);
    if (!list) {
      if (errno == ENOENT && !listed) return std::nullopt;
      continue;
    }
    listed = true;
    for (int child = 0; std::fscanf(list.get(), "%d", &child) == 1;) children.push_back(child);
  }
  return children;
}

}  // namespace

std::optional<std::vector<ProcessEntry>> processTable() {
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return std::nullopt;
  std::vector<ProcessEntry> table;
  while (const dirent* entry = readdir(proc.get())) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    // One that ends while the table is read is simply not in it.
    if (auto read = readEntry(entry->d_name)) table.push_back(*read);
  }
  return table;
}

std::set<pid_t> childrenOfThisProcess() {
  std::set<pid_t> children;
  const pid_t self = getpid();
  if (const auto listed = childrenOf(self)) return {listed->begin(), listed->end()};
  if (const auto table = processTable()) {
    for (const auto& entry : *table) {
      if (entry.parent == self) children.insert(entry.pid);
    }
  }
  return children;
}

SubreaperScope::SubreaperScope() {
  prctl(PR_GET_CHILD_SUBREAPER, &before_, 0, 0, 0);
  prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
}

SubreaperScope::~SubreaperScope() {
  prctl(PR_SET_CHILD_SUBREAPER, before_, 0, 0, 0);
}

ChildProcesses::ChildProcesses(pid_t leader, std::set<pid_t> earlierChildren)
    : leader_(leader), earlierChildren_(std::move(earlierChildren)) {}

std::optional<std::vector<ProcessEntry>> ChildProcesses::now() const {
  const pid_t self = getpid();
  // Everything the child started descends from the program, which is a child
  // subreaper while the child runs: the children lists of the program's own
  // tree are far cheaper to read than the whole process table.
  if (auto ownChildren = childrenOf(self)) {
    std::vector<ProcessEntry> found;
    std::deque<pid_t> toVisit;
    for (pid_t child : *ownChildren) {
      if (earlierChildren_.count(child) == 0) toVisit.push_back(child);
    }
    std::set<pid_t> seen;
    while (!toVisit.empty()) {
      const pid_t pid = toVisit.front();
      toVisit.pop_front();
      if (!seen.insert(pid).second) continue;
      const auto entry = readEntry(std::to_string(pid));
      if (!entry) continue;  // ended and reaped meanwhile
      found.push_back(*entry);
      if (const auto children = childrenOf(pid)) {
        toVisit.insert(toVisit.end(), children->begin(), children->end());
      }
    }
    return found;
  }
  auto table = processTable();
  if (!table) return std::nullopt;
  std::multimap<pid_t, const ProcessEntry*> byParent;
  for (const auto& entry : *table) byParent.emplace(entry.parent, &entry);
  std::deque<const ProcessEntry*> toVisit;
  for (const auto& entry : *table) {
    if (entry.pid == self) continue;
    const bool ours = entry.parent == self && earlierChildren_.count(entry.pid) == 0;
    if (entry.group == leader_ || ours) toVisit.push_back(&entry);
  }
  std::set<pid_t> seen;
  std::vector<ProcessEntry> found;
  while (!toVisit.empty()) {
    const ProcessEntry* entry = toVisit.front();
    toVisit.pop_front();
    if (!seen.insert(entry->pid).second) continue;
    found.push_back(*entry);
    const auto [first, last] = byParent.equal_range(entry->pid);
    for (auto it = first; it != last; ++it) toVisit.push_back(it->second);
  }
  return found;
}

bool ChildEnding::sweep(Sweep what) {
  const pid_t leader = processes_.leader();
  // The group first: its members are found through /proc as well, but the
  // group's signal reaches them even where /proc cannot be read.
  if (what == Sweep::Kill) {
    kill(-leader, SIGKILL);
  } else if (!groupAsked_) {
    groupAsked_ = true;
    kill(-leader, SIGTERM);
    kill(-leader, SIGCONT);
  }
  const auto found = processes_.now();
  if (!found) {
    // Without /proc only the child itself can be watched.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  }
  const pid_t self = getpid();
  bool running = false;
  for (const auto& entry : *found) {
    if (!entry.runs()) {
      if (entry.parent == self && entry.pid != leader) waitpid(entry.pid, nullptr, WNOHANG);
      continue;
    }
    running = true;
    if (what == Sweep::Kill) {
      kill(entry.pid, SIGKILL);
    } else if (asked_.insert(entry.pid).second) {
      kill(entry.pid, SIGTERM);
      kill(entry.pid, SIGCONT);
    }
  }
  return running;
}

void ChildEnding::reapLeader() {
  const pid_t leader = processes_.leader();
  const auto giveUp = Clock::now() + std::chrono::milliseconds(kKillWaitMilliseconds);
  do {
    const pid_t ended = waitpid(leader, nullptr, WNOHANG);
    if (ended == leader || (ended < 0 && errno != EINTR)) return;
    poll(nullptr, 0, kPollMilliseconds);
  } while (Clock::now() < giveUp);
}

void ChildEnding::run(const std::function<void()>& waiting) {
  if (!graceEnds_) graceEnds_ = Clock::now() + std::chrono::milliseconds(kGraceMilliseconds);
  while (Clock::now() < *graceEnds_) {
    if (!stillRuns(Sweep::Ask)) return reapLeader();
    if (waiting) waiting();
    poll(nullptr, 0, kPollMilliseconds);
  }
  const auto giveUp = Clock::now() + std::chrono::milliseconds(kKillWaitMilliseconds);
  while (stillRuns(Sweep::Kill) && Clock::now() < giveUp) poll(nullptr, 0, kPollMilliseconds);
  reapLeader();
}

bool ChildEnding::stillRuns(Sweep what) {
  // A process whose parent ends while a sweep looks at the tree may be in
  // neither's list; once a sweep has found every process ended, all that they
  // left has come back to the program, and a second sweep sees it.
  return sweep(what) || sweep(what);
}

}  // namespace vanto
