#pragma once
// Code page 850 <-> Unicode. Inside the program every text is code page 850
// bytes; conversions happen only at the platform's edge and for the program's
// own texts, which the sources hold as readable UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vanto::cp850 {

// The Unicode code point that code page 850 byte `code` stands for (all 256,
// codes 1 to 31 as their glyphs: 4 is the diamond).
char32_t toUnicode(std::uint8_t code);
// The byte for a code point, or nothing where code page 850 cannot hold it.
std::optional<std::uint8_t> fromUnicode(char32_t codePoint);

// UTF-8 text to code page 850; a character it cannot hold becomes `replacement`.
// Invalid UTF-8 bytes also become `replacement`.
std::string fromUtf8(std::string_view utf8, char replacement = '?');
std::string toUtf8(std::string_view cp850Text);

}  // namespace vanto::cp850
