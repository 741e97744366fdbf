#pragma once
// The title box and menu line at the top of every settings screen.

#include "platform/console.hpp"

namespace vanto {

enum class MenuItem { Rom, Sound, Video, Options };

void drawSettingsHeader(Console& console, MenuItem item);

}  // namespace vanto
