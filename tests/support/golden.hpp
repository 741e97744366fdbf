#pragma once
// Golden images: a raster compared with a PNG kept in tests/golden.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/raster.hpp"

namespace vanto::testing {

// Compares `raster` with tests/golden/NAME.png and fails the current test on any
// difference, naming the number of differing pixels and the first of them; the
// actual image is then written to golden-actual/NAME.png in the build folder, and
// beside it NAME-diff.png (see goldenDiff). With VANTO_UPDATE_GOLDEN=1 in the
// environment the golden is written instead.
void expectMatchesGolden(const Raster& raster, const std::string& name);

// Where `actual` differs from `expected` (palette indices row by row, the
// raster's size): every differing pixel in light red, and the rest of the picture
// dimmed so the difference stands out: black stays black, any other colour is
// dark grey.
Raster goldenDiff(const Raster& actual, const std::vector<std::uint8_t>& expected);

inline constexpr std::uint8_t kDiffDiffering = 12;  // light red
inline constexpr std::uint8_t kDiffSameLit = 8;     // dark grey

}  // namespace vanto::testing
