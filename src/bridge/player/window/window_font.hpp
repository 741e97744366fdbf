#pragma once
// The glyphs of the game window's messages: 8x16 pixels, one byte a row, the
// leftmost pixel in the top bit, for U+0020 to U+00FF (generated from Unifont
// at build time, so nirk needs no font file when it runs).

#include <array>
#include <cstdint>

namespace nirk::player {

using WindowGlyph = std::array<std::uint8_t, 16>;
inline constexpr char32_t kWindowFontFirst = 0x20;
inline constexpr int kWindowFontCount = 0x100 - 0x20;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

extern const WindowGlyph kWindowFont[kWindowFontCount];

// The glyph of a character; "?" for one the font does not have.
inline const WindowGlyph& windowGlyph(char32_t character) {
  if (character < kWindowFontFirst || character >= kWindowFontFirst + kWindowFontCount) {
    character = U'?';
  }
  return kWindowFont[character - kWindowFontFirst];
}

}  // namespace nirk::player
