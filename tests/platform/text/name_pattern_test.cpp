// Name patterns as the dir and the bridge read them: the matcher against a table
// of cases and against a small reference glob on every short pattern and name,
// case folding, and the order by name.

#include "platform/text/name_pattern.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/utf8.hpp"

namespace vanto {
namespace {

// The reference: the definition itself, recursive and slow, but plainly right.
bool referenceGlob(std::u32string_view pattern, std::u32string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == U'*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (referenceGlob(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  const bool same = pattern.front() == U'?' || foldCase(pattern.front()) == foldCase(name.front());
  return same && referenceGlob(pattern.substr(1), name.substr(1));
}

struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(NamePattern, MatchesTheCases) {
  const PatternCase cases[] = {
      {"*", "", true},
      {"*", "anything", true},
      {"", "", true},
      {"", "a", false},
      {"?", "", false},
      {"a?c", "ac", false},
      {"MELDAX.*", "meldax.gb", true},
      {"MELDAX.*", "MELDAX.GBC", true},
      {"meldax.gb", "MELDAX.GB", true},
      {"MEL?AX.*", "melDax.sgb", true},
      {"MELDAX.*", "MELDAX", false},
      {"MELDAX.*", "XMELDAX.gb", false},
      {"M*X.gb", "MAX.gb", true},
      {"M*X.gb", "MAXI.gb", false},
      {"*.gb*", "Zelda.gbc", true},
      // A "*" of the name is a character like any other; the pattern's "*"
      // still stands for any run, so the match can come back to it.
      {"Tetris*.*", "Tetris*DX.gb", true},
      {"*.*", "a*b*c.gb", true},
      {"a*b", "a*b*c", false},
      {"a*?", "a*", true},
      {"??", "*?", true},
      // One character is one character, also when it is accented, and accented
      // letters fold like the rest.
      {"M?rio.*", "Mário.gb", true},
      {"MÁRIO.*", "mário.gbc", true},
      {"m?rio.gb", "Mrio.gb", false},
      {"ÇÃO.gb", "ção.GB", true},
      {"ŁÓDŹ*", "łódź.gb", true},
      // A byte that is not valid UTF-8 is still one character of the name, equal
      // only to itself.
      {"x?.gb", "x\xff.gb", true},
      {"x\xff.gb", "x\xff.gb", true},
      {"x\xff.gb", "x\xfe.gb", false},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(hostNameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

// Every text of up to `length` characters of `alphabet`.
std::vector<std::u32string> allTexts(std::u32string_view alphabet, std::size_t length) {
  std::vector<std::u32string> texts = {U""};
  for (std::size_t start = 0, size = 1; size <= length; ++size) {
    const std::size_t end = texts.size();
    for (std::size_t i = start; i < end; ++i) {
      for (char32_t c : alphabet) texts.push_back(texts[i] + c);
    }
    start = end;
  }
  return texts;
}

TEST(NamePattern, AgreesWithTheReferenceOnEveryShortPatternAndName) {
  // Wildcards in both, letters that fold onto each other, and one that does not.
  const std::vector<std::u32string> patterns = allTexts(U"aB*?", 5);
  const std::vector<std::u32string> names = allTexts(U"Ab*?", 5);
  int disagreements = 0;
  for (const std::u32string& pattern : patterns) {
    for (const std::u32string& name : names) {
      if (matchesPattern(pattern, name) == referenceGlob(pattern, name)) continue;
      if (++disagreements <= 5) {
        ADD_FAILURE() << utf8::encode(pattern) << " vs " << utf8::encode(name)
                      << ": the matcher says " << matchesPattern(pattern, name);
      }
    }
  }
  EXPECT_EQ(disagreements, 0);
}

TEST(NamePattern, FoldsTheLettersOfFileNames) {
  const std::pair<char32_t, char32_t> pairs[] = {
      {U'A', U'a'}, {U'Z', U'z'}, {U'À', U'à'}, {U'Þ', U'þ'}, {U'Ā', U'ā'},
      {U'Ĺ', U'ĺ'}, {U'Ł', U'ł'}, {U'Ź', U'ź'}, {U'Ÿ', U'ÿ'}, {U'Ž', U'ž'},
  };
  for (const auto& [capital, small] : pairs) {
    EXPECT_EQ(foldCase(capital), small) << static_cast<unsigned>(capital);
    EXPECT_EQ(foldCase(small), small) << static_cast<unsigned>(small);
  }
  for (char32_t alone : {U'×', U'ß', U'ı', U'İ', U'1', U'*', U'\u20AC'}) {
    EXPECT_EQ(foldCase(alone), alone) << static_cast<unsigned>(alone);
  }
}

TEST(NamePattern, OrdersByNameWithoutRegardToCaseThenByTheBytes) {
  std::vector<std::string> names = {"b.gb", "A.gb", "a.gb", "\xff.gb", "\xc3\x89.gb", "e.gb"};
  std::sort(names.begin(), names.end(), nameLessIgnoringCase);
  const std::vector<std::string> expected = {"A.gb", "a.gb",        "b.gb",
                                             "e.gb", "\xc3\x89.gb", "\xff.gb"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace vanto
