#pragma once
// Golden images: a raster compared with a PNG kept in tests/golden.

#include <string>

#include "platform/raster/raster.hpp"

namespace vanto::testing {

// Compares `raster` with tests/golden/NAME.png and fails the current test on any
// difference, naming the number of differing pixels and the first of them; the
// actual image is then written to golden-actual/NAME.png in the build folder.
// With VANTO_UPDATE_GOLDEN=1 in the environment the golden is written instead.
void expectMatchesGolden(const Raster& raster, const std::string& name);

}  // namespace vanto::testing
