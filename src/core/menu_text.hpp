#pragma once
// The texts the main menu and the settings header share, as code page 850 bytes.

#include <string>

namespace vanto::menu_text {

// The version the title box shows, and `vanto --version` prints: the
// package's, set in the top CMakeLists.txt for nirk as well.
inline constexpr const char* kVersion = VANTO_VERSION;

// "╔═[ Vanto! Versão 0.7B ]" followed by `fill` "═" (the caller ends the line).
std::string titleLineStart(int fill);
// "║", 78 spaces, "║".
std::string boxMiddleLine();
// "╚", 78 "═", "╝".
std::string boxBottomLine();
// The four item names on row 2, each one after the cell its mark takes.
std::string menuLine();
// The "■" mark.
std::string mark();

}  // namespace vanto::menu_text
