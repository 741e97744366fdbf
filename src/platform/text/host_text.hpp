#pragma once
// Host text (UTF-8, or what passes for it) into code page 850 for the screen.
// Invalid UTF-8 never stops a conversion: each byte that does not start or
// continue a proper sequence shows as "?", like a character the code page
// cannot hold.

#include <string>
#include <string_view>

#include "platform/text/utf8.hpp"

namespace vanto {

// One code point as a code page 850 byte: "?" for what the code page cannot
// hold, for control characters and for invalid input.
char codePointToCp850(char32_t codePoint);

// A host file name for the screen.
std::string hostNameToCp850(std::string_view utf8Name);

// One code point as a cell of printed output (shellPrint, the pager), where
// byte 10 ends the row: as codePointToCp850, but the glyph of code 10 ("◙")
// shows as "?", so no character can break a row in two.
char codePointToOutputCell(char32_t codePoint);

// A host file name for a row of printed output, such as the dir's listing: one
// cell per character, never a line end.
std::string hostNameToOutputCells(std::string_view utf8Name);

// The output of a child (another program Vanto starts) as it arrives, ready
// for shellPrint: "\r\n", "\n" and a lone "\r" become '\n', a tab becomes
// blanks up to the next column that is a multiple of 8 plus 1, terminal colour
// sequences and other control characters are dropped.
class ChildOutputDecoder {
 public:
  std::string decode(std::string_view bytes);
  std::string finish();

 private:
  void put(char32_t codePoint, std::string& out);

  utf8::Decoder utf8_{utf8::BadByte::Replaced};
  bool afterCarriageReturn_ = false;
  enum class Escape { None, Started, Sequence } escape_ = Escape::None;
  int column_ = 0;  // cells since the last new line, for tabs
};

}  // namespace vanto
