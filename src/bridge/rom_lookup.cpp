#include "bridge/rom_lookup.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>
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

namespace {

// One code point a character, so that "?" stands for "á" as for "a"; a byte that
// is not valid UTF-8 stands for itself, kept apart from every real character.
std::u32string codePoints(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    char32_t cp = length == 1   ? lead
                  : length == 2 ? (lead & 0x1F)
                  : length == 3 ? (lead & 0x0F)
                                : (lead & 0x07);
    bool valid = length > 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += static_cast<char32_t>(0x110000 + lead);
      ++i;
      continue;
    }
    out += cp;
    i += length;
  }
  return out;
}

// Case folding for the letters ROM names are written in: ASCII and Latin-1.
char32_t folded(char32_t cp) {
  if (cp >= U'A' && cp <= U'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  return cp;
}

}  // namespace

bool matchesPattern(std::string_view patternText, std::string_view nameText) {
  const std::u32string pattern = codePoints(patternText);
  const std::u32string name = codePoints(nameText);
  // Iterative glob with one backtrack point: linear enough for file names and
  // never recursive.
  std::size_t p = 0, n = 0, starAt = std::u32string::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || folded(pattern[p]) == folded(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::u32string::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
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
