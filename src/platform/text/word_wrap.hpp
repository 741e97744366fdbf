#pragma once
// Vanto's own messages laid out on rows of the text grid: broken at blanks, so
// that a word is never parted from itself unless it is longer than a whole row.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// `text` (one cell a byte) in rows of at most `width` cells. A row ends at the
// last blank that lets it fit; the blanks where it breaks are dropped, so no row
// starts with one. A word longer than `width` fills whole rows and goes on in
// the next. An empty text is one empty row.
std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t width);

}  // namespace vanto
