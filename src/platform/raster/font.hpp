#pragma once
// The 8x16 glyphs of the 256 code page 850 codes, generated at build time.

#include <array>
#include <cstdint>

namespace vanto {

// Row by row, top first; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 16>;
extern const std::array<Glyph, 256> kFont;

}  // namespace vanto
