#include "bridge/rom_lookup.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/text/name_pattern.hpp"

namespace fs = std::filesystem;

namespace nirk {
namespace {

bool hasRomExtension(const std::string& name) {
  return vanto::hostNameMatches("*.gb", name) || vanto::hostNameMatches("*.gbc", name) ||
         vanto::hostNameMatches("*.sgb", name);
}

}  // namespace

std::optional<std::string> findRom(const std::string& argument) {
  if (argument.empty()) return std::nullopt;
  std::error_code error;
  if (fs::is_regular_file(argument, error)) return argument;

  const fs::path given(argument);
  const fs::path directory = given.has_parent_path() ? given.parent_path() : fs::path(".");
  const std::string pattern = given.filename().string();
  // As on the system the front-end's names come from, a final ".*" also stands
  // for no extension at all: the front-end adds it to a name typed with its
  // extension in capitals (its own example, POKEMON.GBC), which must still play.
  const bool anyExtension = pattern.size() >= 2 && pattern.ends_with(".*");
  const std::string_view withoutAnyExtension(pattern.data(),
                                             pattern.size() - (anyExtension ? 2 : 0));
  std::vector<std::string> matches;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!hasRomExtension(name)) continue;
    if (!vanto::hostNameMatches(pattern, name) &&
        !(anyExtension && vanto::hostNameMatches(withoutAnyExtension, name)))
      continue;
    if (!it->is_regular_file(error)) continue;
    matches.push_back(name);
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end(), vanto::nameLessIgnoringCase);
  return (given.has_parent_path() ? (directory / matches.front()) : fs::path(matches.front()))
      .string();
}

}  // namespace nirk
