#include "platform/text/word_wrap.hpp"

#include <algorithm>

namespace vanto {

std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  std::vector<std::string> rows;
  while (text.size() > width) {
    // The last blank within reach of the row's end, the cell just past the row
    // included: a word that ends exactly at the row's end still fits.
    std::size_t cut = text.substr(0, width + 1).find_last_of(' ');
    std::size_t next = cut;
    if (cut == std::string_view::npos ||
        text.substr(0, cut).find_first_not_of(' ') == std::string_view::npos) {
      cut = width;  // one word fills the row: it is parted here
      next = width;
    } else {
      // The blanks before the break go too, so a row never ends in blanks.
      cut = text.find_last_not_of(' ', cut) + 1;
    }
    rows.emplace_back(text.substr(0, cut));
    next = text.find_first_not_of(' ', next);
    if (next == std::string_view::npos) return rows;
    text.remove_prefix(next);
  }
  rows.emplace_back(text);
  return rows;
}

std::string columnLine(std::string_view left, std::string_view right, std::size_t leftWidth) {
  std::size_t width = 0;  // characters: a continuation byte of UTF-8 starts none
  for (const char c : left) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  std::string line = "  ";
  line += left;
  line.append(width < leftWidth ? leftWidth - width : 1, ' ');
  line += right;
  line += '\n';
  return line;
}

}  // namespace vanto
