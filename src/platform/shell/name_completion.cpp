#include "platform/shell/name_completion.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/shell/dir_command.hpp"
#include "platform/shell/dos_path.hpp"
#include "platform/text/command_words.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/host_text.hpp"
#include "platform/text/name_pattern.hpp"

namespace vanto {

namespace {

struct Entry {
  std::string hostName;
  std::string shownName;  // code page 850
};

// The host folder a folder text names: "" the current one, a leading "~" the
// home folder. A folder in DOS form is found without regard to case, as the
// listing and the emulator find it.
std::string hostFolder(const std::string& folder) {
  if (folder.empty()) return ".";
  if (folder.size() >= 2 && folder[0] == '~' && (folder[1] == '/' || folder[1] == '\\')) {
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/" + hostWord(folder.substr(2));
  }
  return hostPathOf(folder);
}

// Whether a name, once written into the line in code page 850, reaches the host
// as itself. A character the code page cannot hold shows as "?", which the
// emulator reads as a pattern that may well pick another ROM, and a "\" in a
// name becomes a folder's "/" on the way out; such a name stays in the listing
// but is never offered.
bool reachesTheHostAsItself(std::string_view hostName, const std::string& shownName) {
  return hostName.find('\\') == std::string_view::npos && cp850::toUtf8(shownName) == hostName;
}

// The entries of a folder whose names begin with `typed`, that pass `wanted` and
// that the line can carry, sorted by name.
template <typename Wanted>
std::vector<Entry> entries(const std::string& folder, const std::string& typed, Wanted wanted) {
  std::vector<Entry> found;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostFolder(folder).c_str()), closedir);
  if (!dir) return found;
  const bool showHidden = !typed.empty() && typed.front() == '.';
  const std::string prefixPattern = typed + "*";
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name.front() == '.' && !showHidden) continue;
    if (!matchesNamePattern(prefixPattern, name)) continue;
    struct stat info {};
    if (fstatat(dirfd(dir.get()), entry->d_name, &info, 0) != 0 || !wanted(name, info)) continue;
    std::string shownName = hostNameToCp850(name);
    if (!reachesTheHostAsItself(name, shownName)) continue;
    found.push_back(Entry{std::string(name), std::move(shownName)});
  }
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return nameLessIgnoringCase(a.hostName, b.hostName);
  });
  return found;
}

}  // namespace

std::vector<std::string> fileNameChoices(const std::string& folder,
                                         const std::vector<std::string>& patterns,
                                         const std::string& line) {
  std::vector<std::string> choices;
  auto wanted = [&patterns](std::string_view name, const struct stat& info) {
    return S_ISREG(info.st_mode) &&
           std::any_of(patterns.begin(), patterns.end(), [name](const std::string& pattern) {
             return matchesNamePattern(pattern, name);
           });
  };
  for (const Entry& entry : entries(folder, line, wanted)) choices.push_back(entry.shownName);
  return choices;
}

std::vector<std::string> folderChoices(const std::string& line) {
  const std::size_t cut = line.find_last_of("\\/");
  const std::string head = cut == std::string::npos ? "" : line.substr(0, cut + 1);
  const std::string typed = cut == std::string::npos ? line : line.substr(cut + 1);
  const bool hostForm = line.find('/') != std::string::npos && line.find('\\') == std::string::npos;
  const char separator = hostForm ? '/' : '\\';
  std::vector<std::string> choices;
  auto wanted = [](std::string_view, const struct stat& info) { return S_ISDIR(info.st_mode); };
  for (const Entry& entry : entries(head, typed, wanted)) {
    choices.push_back(head + entry.shownName + separator);
  }
  return choices;
}

}  // namespace vanto
