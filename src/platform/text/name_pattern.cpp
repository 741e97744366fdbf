#include "platform/text/name_pattern.hpp"

#include "platform/text/utf8.hpp"

namespace vanto {

char32_t foldCase(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  if (cp == 0x178) return 0xFF;  // Ÿ
  if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x149 &&
      cp != 0x17F) {
    // Latin Extended-A pairs its capitals and small letters; the run from
    // U+0139 to U+0148 and from U+0179 on puts the capital on the odd code.
    const bool oddCapitals = (cp >= 0x139 && cp <= 0x148) || cp >= 0x179;
    if (oddCapitals ? (cp % 2 == 1) : (cp % 2 == 0)) return cp + 1;
  }
  return cp;
}

namespace {

// foldCase with the ASCII letters, nearly all a ROM name holds, worked out here.
char32_t foldQuickly(char32_t cp) {
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 0x20 : cp;
  return foldCase(cp);
}

}  // namespace

bool matchesPattern(std::u32string_view pattern, std::u32string_view name) {
  // Greedy, with one point to come back to: the last "*" met. A "*" of the
  // pattern is always a wildcard, also where the name holds a "*" of its own,
  // so that the point is set and a later mismatch can come back to it.
  constexpr std::size_t kNone = std::u32string_view::npos;
  std::size_t p = 0, n = 0, starAt = kNone, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      starAt = p++;
      starName = n;
    } else if (p < pattern.size() &&
               (pattern[p] == U'?' || foldQuickly(pattern[p]) == foldQuickly(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != kNone) {
      p = starAt + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

std::u32string hostNameCodePoints(std::string_view hostName) {
  return utf8::decode(hostName, utf8::BadByte::Kept);
}

bool hostNameMatches(std::string_view pattern, std::string_view hostName) {
  return matchesPattern(hostNameCodePoints(pattern), hostNameCodePoints(hostName));
}

std::u32string nameSortKey(std::string_view hostName) {
  std::u32string folded = hostNameCodePoints(hostName);
  for (char32_t& c : folded) c = foldCase(c);
  return folded;
}

bool nameLessIgnoringCase(std::string_view a, std::string_view b) {
  const std::u32string foldedA = nameSortKey(a);
  const std::u32string foldedB = nameSortKey(b);
  if (foldedA != foldedB) return foldedA < foldedB;
  return a < b;
}

}  // namespace vanto
