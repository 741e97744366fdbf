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

// The editing keys, by the numbers the PC keyboard gives them.
inline constexpr char32_t kHome = kSpecialBase + 71;
inline constexpr char32_t kUp = kSpecialBase + 72;
inline constexpr char32_t kLeft = kSpecialBase + 75;
inline constexpr char32_t kRight = kSpecialBase + 77;
inline constexpr char32_t kEnd = kSpecialBase + 79;
inline constexpr char32_t kDown = kSpecialBase + 80;
inline constexpr char32_t kInsert = kSpecialBase + 82;
inline constexpr char32_t kDelete = kSpecialBase + 83;
// Paste the clipboard: Ctrl+V, Shift+Insert or the middle button. A number no
// PC key gives.
inline constexpr char32_t kPaste = kSpecialBase + 0xF0;

}  // namespace vanto::keys
