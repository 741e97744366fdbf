#pragma once
// The window's icon: the picture installed as Vanto's icon, drawn at build time
// from the title scene (data/icon/make_icon), as palette indices row by row;
// index 0 is transparent.

#include <array>
#include <cstdint>

namespace vanto {

inline constexpr int kWindowIconSize = 64;
extern const std::array<std::uint8_t, kWindowIconSize * kWindowIconSize> kWindowIcon;

}  // namespace vanto
