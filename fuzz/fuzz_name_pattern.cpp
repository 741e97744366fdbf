// The name-pattern matcher against a small reference: a table of which pattern
// prefixes match which name prefixes, over characters folded for ASCII and
// Latin-1 letters. The input is a pattern (UTF-8, turned into code page 850 as
// dir gets it), then a host name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.hpp"
#include "platform/shell/dir_command.hpp"
#include "platform/text/cp850.hpp"

namespace {

// UTF-8 to characters; nothing for text that is not well-formed.
std::optional<std::u32string> characters(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int length = lead < 0x80                    ? 1
                 : lead >= 0xC2 && lead <= 0xDF ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return std::nullopt;
    }
    out += cp;
    i += length;
  }
  return out;
}

char32_t folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

// matches[i][j]: the first i pattern characters match the first j name characters.
bool referenceMatch(const std::u32string& pattern, const std::u32string& name) {
  std::vector<std::vector<bool>> matches(pattern.size() + 1,
                                         std::vector<bool>(name.size() + 1, false));
  matches[0][0] = true;
  for (std::size_t i = 1; i <= pattern.size(); ++i) {
    const char32_t p = pattern[i - 1];
    for (std::size_t j = 0; j <= name.size(); ++j) {
      if (p == U'*') {
        matches[i][j] = matches[i - 1][j] || (j > 0 && matches[i][j - 1]);
      } else if (j > 0) {
        matches[i][j] = matches[i - 1][j - 1] && (p == U'?' || folded(p) == folded(name[j - 1]));
      }
    }
  }
  return matches[pattern.size()][name.size()];
}

bool onlyLatin1(const std::u32string& text) {
  for (char32_t c : text) {
    if (c > 0xFF) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vanto::fuzz::FuzzInput input(data, size);
  const std::string pattern(input.part(32));
  const std::string name(input.rest().substr(0, 64));

  const std::string cp850Pattern = vanto::cp850::fromUtf8(pattern);
  const bool matched = vanto::matchesNamePattern(cp850Pattern, name);

  const auto patternChars = characters(pattern);
  const auto nameChars = characters(name);
  if (!patternChars || !nameChars || !onlyLatin1(*patternChars) || !onlyLatin1(*nameChars)) {
    return 0;
  }
  // Only a pattern that code page 850 holds whole reaches the matcher as typed.
  if (vanto::cp850::toUtf8(cp850Pattern) != pattern) return 0;
  FUZZ_CHECK(matched == referenceMatch(*patternChars, *nameChars));
  return 0;
}
