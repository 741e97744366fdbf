#include "rom_lookup.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace nirk {
namespace {

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), lower);
  return result;
}

bool hasRomExtension(const std::string& name) {
  static const std::array<std::string, 3> kExtensions = {".gb", ".gbc", ".sgb"};
  const std::string extension = lowered(fs::path(name).extension().string());
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
  // Iterative glob with one backtrack point: linear enough for file names and
  // never recursive.
  std::size_t p = 0, n = 0, starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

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
    if (!matchesPattern(pattern, name) &&
        !(anyExtension && matchesPattern(withoutAnyExtension, name)))
      continue;
    if (!it->is_regular_file(error)) continue;
    matches.push_back(name);
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end(),
            [](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); });
  return (given.has_parent_path() ? (directory / matches.front()) : fs::path(matches.front()))
      .string();
}

}  // namespace nirk
