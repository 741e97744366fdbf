#include "platform/text/host_text.hpp"

#include <algorithm>

#include "platform/text/cp850.hpp"

namespace vanto {

char codePointToCp850(char32_t codePoint) {
  if (codePoint < 0x20 || codePoint == 0x7F) return '?';
  if (codePoint < 0x7F) return static_cast<char>(codePoint);
  const auto byte = cp850::fromUnicode(codePoint);
  return byte ? static_cast<char>(*byte) : '?';
}

std::string hostNameToCp850(std::string_view utf8Name) {
  std::string out;
  for (char32_t cp : utf8::decode(utf8Name, utf8::BadByte::Replaced)) out += codePointToCp850(cp);
  return out;
}

char codePointToOutputCell(char32_t codePoint) {
  const char cell = codePointToCp850(codePoint);
  return cell == '\n' ? '?' : cell;
}

// Straight from the decoder into the cells, with no code points held between:
// a listing converts thousands of names.
std::string hostNameToOutputCells(std::string_view utf8Name) {
  // Printable ASCII, what nearly every ROM name is, is its own cells.
  if (std::all_of(utf8Name.begin(), utf8Name.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    return std::string(utf8Name);
  }
  std::string out;
  out.reserve(utf8Name.size());
  utf8::Decoder decoder(utf8::BadByte::Replaced);
  const auto put = [&out](char32_t cp) { out += codePointToOutputCell(cp); };
  decoder.decode(utf8Name, put);
  decoder.finish(put);
  return out;
}

std::string ChildOutputDecoder::decode(std::string_view bytes) {
  std::string out;
  utf8_.decode(bytes, [this, &out](char32_t cp) { put(cp, out); });
  return out;
}

std::string ChildOutputDecoder::finish() {
  std::string out;
  utf8_.finish([this, &out](char32_t cp) { put(cp, out); });
  afterCarriageReturn_ = false;
  return out;
}

void ChildOutputDecoder::put(char32_t cp, std::string& out) {
  // ESC [ ... final byte: colour and cursor sequences of terminal programs mean
  // nothing here, and shown as text they would only clutter the screen.
  if (escape_ == Escape::Started) {
    escape_ = (cp == '[') ? Escape::Sequence : Escape::None;
    return;
  }
  if (escape_ == Escape::Sequence) {
    if (cp >= 0x40 && cp <= 0x7E) escape_ = Escape::None;
    return;
  }
  if (afterCarriageReturn_) {
    afterCarriageReturn_ = false;
    if (cp == '\n') return;  // the second half of "\r\n": the new line is out
  }
  switch (cp) {
    case '\r':
      afterCarriageReturn_ = true;
      [[fallthrough]];
    case '\n':
      out += '\n';
      column_ = 0;
      return;
    case '\t':
      do {
        out += ' ';
        ++column_;
      } while (column_ % 8 != 0);
      column_ %= 80;
      return;
    case 0x1B:
      escape_ = Escape::Started;
      return;
    default:
      break;
  }
  if (cp < 0x20 || cp == 0x7F) return;
  out += codePointToOutputCell(cp);
  column_ = (column_ + 1) % 80;
}

}  // namespace vanto
