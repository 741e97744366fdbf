#pragma once
// Name patterns, as the built-in dir and the bridge both read them: "*" stands
// for any run of characters (none too), "?" for exactly one character, and
// every other character for itself without regard to case. A "*" or "?" in the
// name is a character like any other.

#include <string>
#include <string_view>

namespace vanto {

// Case folding for the letters file names are written in: ASCII, Latin-1 and
// Latin Extended-A; every other code point is its own fold.
char32_t foldCase(char32_t codePoint);

// Whether `name` matches `pattern`, both as code points.
bool matchesPattern(std::u32string_view pattern, std::u32string_view name);

// A host (UTF-8) name as the code points it is matched and sorted by: a byte
// that is not valid UTF-8 is one character of its own, equal only to itself.
std::u32string hostNameCodePoints(std::string_view hostName);

// Whether a host name matches a pattern that is host text too.
bool hostNameMatches(std::string_view pattern, std::string_view hostName);

// Whether a host name sorts before another by name without regard to case (ties
// by the bytes, so the order is the same on every run).
bool nameLessIgnoringCase(std::string_view a, std::string_view b);

// What nameLessIgnoringCase compares first: the name's code points, case
// folded. Sorting many names by keys made once costs far less than folding both
// names at every comparison.
std::u32string nameSortKey(std::string_view hostName);

}  // namespace vanto
