#include "platform/shell/dos_path.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/text/command_words.hpp"
#include "platform/text/name_pattern.hpp"

namespace vanto {

namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

std::u32string folded(std::string_view hostName) {
  std::u32string points = hostNameCodePoints(hostName);
  for (char32_t& point : points) point = foldCase(point);
  return points;
}

// The one entry of `folder` whose name is `part` but for case; nothing when
// none is, or more than one.
std::optional<std::string> onlyEntryLike(const std::string& folder, const std::string& part) {
  std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
  if (!entries) return std::nullopt;
  const std::u32string wanted = folded(part);
  std::optional<std::string> found;
  while (const dirent* entry = readdir(entries.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || folded(name) != wanted) continue;
    if (found) return std::nullopt;
    found = std::string(name);
  }
  return found;
}

}  // namespace

std::string hostPathOf(std::string_view word) {
  std::string path = hostWord(word);
  if (word.find('\\') == std::string_view::npos || path.empty() || exists(path)) return path;

  // The parts, each with the "/" run that ends it; the first is empty for a
  // path from the root.
  const bool fromRoot = path.front() == '/';
  std::string done = fromRoot ? "/" : "";
  std::size_t at = fromRoot ? 1 : 0;
  bool lost = false;  // a part was not found: the rest stays as written
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(at, end - at);
    std::size_t next = path.find_first_not_of('/', end);
    if (next == std::string::npos) next = path.size();
    const std::string separators = path.substr(end, next - end);
    std::string taken = part;
    if (!lost && !part.empty() && part != "." && part != ".." &&
        part.find_first_of("*?") == std::string::npos && !exists(done + part)) {
      if (const auto entry = onlyEntryLike(done.empty() ? "." : done, part)) {
        taken = *entry;
      } else {
        lost = true;
      }
    }
    done += taken + separators;
    at = next;
  }
  return done;
}

}  // namespace vanto
