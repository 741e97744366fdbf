#pragma once
// Keys travel inside the platform as Unicode code points; the keys that have no
// character get control or private-use code points of their own.

namespace vanto::keys {

inline constexpr char32_t kEnter = U'\r';
inline constexpr char32_t kBackspace = U'\b';
inline constexpr char32_t kTab = U'\t';
inline constexpr char32_t kEscape = 0x1B;
// Keys without a character (arrows, function keys): kSpecialBase + a key number.
// pollKey gives them as a zero byte followed by that number.
inline constexpr char32_t kSpecialBase = 0xE000;

}  // namespace vanto::keys
