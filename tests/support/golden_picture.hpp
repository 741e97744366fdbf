#pragma once
// Golden images of true-colour pictures (the game window's surface), kept as
// RGB PNGs in tests/golden, as golden.hpp keeps the raster's.

#include <string>

#include "support/nirk_run.hpp"

namespace vanto::testing {

// Compares `picture` with tests/golden/NAME.png and fails the current test on
// any difference, naming how many pixels differ and the first; the actual
// picture is then written to golden-actual/NAME.png in the build folder. With
// VANTO_UPDATE_GOLDEN=1 in the environment the golden is written instead.
void expectPictureMatchesGolden(const Picture& picture, const std::string& name);

}  // namespace vanto::testing
