#include "platform/files/replacement_temporaries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files/path_parts.hpp"

namespace vanto {

namespace {

namespace fs = std::filesystem;

// A kernel follows at most 40 links in a row; so does the replacement.
constexpr int kLinkLimit = 40;

// When process `pid` started, in clock ticks since the machine started (the
// 22nd field of /proc/PID/stat); nothing where /proc does not show it.
std::optional<unsigned long long> startTimeOf(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char text[1024];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return std::nullopt;
  text[got] = '\0';
  // The command name, in parentheses, may hold blanks: fields are counted from
  // the last ')', which ends the second.
  const char* at = std::strrchr(text, ')');
  if (at == nullptr) return std::nullopt;
  for (int field = 2; *at != '\0' && field < 22; ++at) {
    if (*at == ' ') ++field;
  }
  char* end = nullptr;
  const unsigned long long ticks = std::strtoull(at, &end, 10);
  if (end == at) return std::nullopt;
  return ticks;
}

// This process's start time, 0 where it cannot be known. Looked up again after
// a fork, which makes a process of its own.
unsigned long long ownStartTime() {
  static pid_t lookedUpFor = 0;
  static unsigned long long ticks = 0;
  if (lookedUpFor != ::getpid()) {
    lookedUpFor = ::getpid();
    ticks = startTimeOf(lookedUpFor).value_or(0);
  }
  return ticks;
}

std::string temporaryPrefixFor(const std::string& file) {
  return "." + leafOf(file) + ".new-";
}

struct Writer {
  pid_t pid = 0;
  unsigned long long startTime = 0;  // 0: not known
};

// The numbers after the prefix of a temporary's name: the writer's process id,
// its start time and the attempt, or (as older versions named them) the process
// id and the attempt. Nothing when the name is not one of ours.
std::optional<Writer> writerOf(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix)) return std::nullopt;
  entry.remove_prefix(prefix.size());
  std::vector<unsigned long long> numbers;
  while (!entry.empty()) {
    std::size_t digits = 0;
    while (digits < entry.size() && entry[digits] >= '0' && entry[digits] <= '9') ++digits;
    if (digits == 0 || digits > 19) return std::nullopt;
    numbers.push_back(std::strtoull(std::string(entry.substr(0, digits)).c_str(), nullptr, 10));
    entry.remove_prefix(digits);
    if (entry.empty()) break;
    if (entry.front() != '-') return std::nullopt;
    entry.remove_prefix(1);
    if (entry.empty()) return std::nullopt;
  }
  if (numbers.size() != 2 && numbers.size() != 3) return std::nullopt;
  if (numbers[0] == 0 || numbers[0] > 0x7fffffff) return std::nullopt;
  Writer writer{static_cast<pid_t>(numbers[0]), numbers.size() == 3 ? numbers[1] : 0};
  return writer;
}

// A writer is gone when no process has its id, or when the process that has it
// now started at another time than the writer did.
bool isGone(const Writer& writer) {
  if (writer.pid == ::getpid()) return true;
  if (::kill(writer.pid, 0) != 0 && errno == ESRCH) return true;
  if (writer.startTime == 0) return false;
  const std::optional<unsigned long long> now = startTimeOf(writer.pid);
  return now && *now != writer.startTime;
}

void removeStaleBeside(const std::string& file) {
  DIR* dir = ::opendir(directoryPartOf(file).c_str());
  if (dir == nullptr) return;
  const std::string prefix = temporaryPrefixFor(file);
  while (const dirent* entry = ::readdir(dir)) {
    const std::optional<Writer> writer = writerOf(entry->d_name, prefix);
    if (writer && isGone(*writer)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

std::string fileBehindLinks(const std::string& name, int& error) {
  std::string path = name;
  for (int links = 0; links <= kLinkLimit; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    const std::string next(target.data(), static_cast<std::size_t>(length));
    path = next.starts_with('/') ? next : (fs::path(directoryPartOf(path)) / next).string();
  }
  error = ELOOP;
  return "";
}

std::string temporaryPathFor(const std::string& file, unsigned attempt) {
  const std::string leaf = temporaryPrefixFor(file) + std::to_string(::getpid()) + "-" +
                           std::to_string(ownStartTime()) + "-" + std::to_string(attempt);
  return (fs::path(directoryPartOf(file)) / leaf).string();
}

void removeStaleTemporaries(const std::string& name) {
  removeStaleBeside(name);
  int error = 0;
  const std::string file = fileBehindLinks(name, error);
  if (!file.empty() && file != name) removeStaleBeside(file);
}

}  // namespace vanto
