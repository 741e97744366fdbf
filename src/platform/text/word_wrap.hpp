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

// One line of a two-column list such as a program's --help, in UTF-8: two
// blanks, `left` filled with blanks to `leftWidth` characters (one blank
// after a longer one), `right`, and the line's end.
std::string columnLine(std::string_view left, std::string_view right, std::size_t leftWidth);

}  // namespace vanto
