/*
 * Whole-text wrappers round the streaming Decoder, and the way back: encode hands each code point
 * to append, which picks the byte count by the value's range.
 */
#include "platform/text/utf8.hpp"

namespace vanto::utf8 {

std::u32string decode(std::string_view bytes, BadByte badByte) {
  std::u32string out;
  // A byte yields at most one code point, so this reservation is enough for any input.
  out.reserve(bytes.size());
  Decoder decoder(badByte);
  auto sink = [&out](char32_t codePoint) { out += codePoint; };
  decoder.decode(bytes, sink);
  decoder.finish(sink);
  return out;
}

void append(std::string& out, char32_t c) {
  // Tested before the range check below, which would turn a kept byte into U+FFFD: 0x1100E9 goes
  // out as the single byte E9.
  if (isKeptBadByte(c)) {
    out += static_cast<char>(c - kBadByteBase);
    return;
  }
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) append(out, c);
  return out;
}

}  // namespace vanto::utf8
