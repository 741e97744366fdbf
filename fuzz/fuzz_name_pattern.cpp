// The one name-pattern matcher, of the built-in dir and the bridge, against a
// small reference: a table of which pattern prefixes match which name prefixes.
// Its case folding is checked once against ASCII's and Latin-1's own pairs of
// letters. The input is a pattern, then a name, both host text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.hpp"
#include "platform/text/name_pattern.hpp"

namespace {

// The other case of an ASCII or Latin-1 letter, or the character itself.
char32_t latin1OtherCase(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  return c;
}

// matches[i][j]: the first i pattern characters match the first j name characters.
bool referenceMatch(std::u32string_view pattern, std::u32string_view name) {
  std::vector<std::vector<char>> matches(pattern.size() + 1,
                                         std::vector<char>(name.size() + 1, false));
  matches[0][0] = true;
  for (std::size_t i = 1; i <= pattern.size(); ++i) {
    const char32_t p = pattern[i - 1];
    for (std::size_t j = 0; j <= name.size(); ++j) {
      if (p == U'*') {
        matches[i][j] = matches[i - 1][j] || (j > 0 && matches[i][j - 1]);
      } else if (j > 0) {
        const bool same = p == U'?' || vanto::foldCase(p) == vanto::foldCase(name[j - 1]);
        matches[i][j] = matches[i - 1][j - 1] && same;
      }
    }
  }
  return matches[pattern.size()][name.size()];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (char32_t a = 0; a < 0x100; ++a) {
    for (char32_t b = 0; b < 0x100; ++b) {
      const bool sameLetter = a == b || latin1OtherCase(a) == b;
      FUZZ_CHECK((vanto::foldCase(a) == vanto::foldCase(b)) == sameLetter);
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vanto::fuzz::FuzzInput input(data, size);
  const std::string pattern(input.part(48));
  const std::string name(input.rest().substr(0, 96));

  const std::u32string patternChars = vanto::hostNameCodePoints(pattern);
  const std::u32string nameChars = vanto::hostNameCodePoints(name);
  const bool expected = referenceMatch(patternChars, nameChars);
  FUZZ_CHECK(vanto::matchesPattern(patternChars, nameChars) == expected);
  FUZZ_CHECK(vanto::hostNameMatches(pattern, name) == expected);
  return 0;
}
