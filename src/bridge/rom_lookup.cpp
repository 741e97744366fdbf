#include "bridge/rom_lookup.hpp"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/text/name_pattern.hpp"

namespace fs = std::filesystem;

namespace nirk {
namespace {

// A ROM file, or the archive a collection keeps one in.
bool hasRomExtension(const std::string& name) {
  for (const char* pattern : {"*.gb", "*.gbc", "*.sgb", "*.zip", "*.7z", "*.gz"}) {
    if (vanto::hostNameMatches(pattern, name)) return true;
  }
  return false;
}

// The names of the ROM files in `directory`.
std::vector<std::string> romNamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (hasRomExtension(name) && it->is_regular_file(error)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), vanto::nameLessIgnoringCase);
  return names;
}

std::vector<std::string> matching(const std::vector<std::string>& names,
                                  const std::vector<std::string>& patterns) {
  std::vector<std::string> matches;
  for (const std::string& name : names) {
    for (const std::string& pattern : patterns) {
      if (vanto::hostNameMatches(pattern, name)) {
        matches.push_back(name);
        break;
      }
    }
  }
  return matches;
}

}  // namespace

std::string singleSlashes(const std::string& path) {
  std::string single;
  for (const char c : path) {
    if (c != '/' || single.empty() || single.back() != '/') single += c;
  }
  return single;
}

std::optional<RomChoice> findRom(const std::string& romArgument) {
  if (romArgument.empty()) return std::nullopt;
  const std::string argument = singleSlashes(romArgument);
  std::error_code error;
  if (fs::is_regular_file(argument, error)) return RomChoice{argument, false, {}};

  const fs::path given(argument);
  const fs::path directory = given.has_parent_path() ? given.parent_path() : fs::path(".");
  const std::string pattern = given.filename().string();
  // As on the system the front-end's names come from, a final ".*" also stands
  // for no extension at all: the front-end adds it to a name typed with its
  // extension in capitals (its own example, POKEMON.GBC), which must still play.
  const bool anyExtension = pattern.size() >= 2 && pattern.ends_with(".*");
  const std::string typed = pattern.substr(0, pattern.size() - (anyExtension ? 2 : 0));

  const std::vector<std::string> names = romNamesIn(directory);
  std::vector<std::string> matches = matching(names, {pattern, typed});
  // Nothing typed at all, which the front-end sends as ".*", is every ROM of the
  // folder: the first by name plays, as of any pattern's matches.
  if (matches.empty() && typed.empty() && anyExtension) matches = names;
  // Names in the usual "Game (World) (Rev 1).gb" form are long to type: a name
  // that matches nothing is tried as the start of a name, then as a part of one.
  if (matches.empty() && !typed.empty()) matches = matching(names, {typed + "*"});
  if (matches.empty() && !typed.empty()) matches = matching(names, {"*" + typed + "*"});
  if (matches.empty()) return std::nullopt;

  RomChoice choice;
  choice.file =
      (given.has_parent_path() ? directory / matches.front() : fs::path(matches.front())).string();
  choice.chosen = true;
  choice.others.assign(matches.begin() + 1, matches.end());
  return choice;
}

}  // namespace nirk
