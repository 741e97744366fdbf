/*
 * Builds the box lines and menu texts as UTF-8 and turns them into code page 850, where a box
 * character is one byte, so a string's length is its width in cells.
 */
#include "core/menu_text.hpp"

#include "platform/text/cp850.hpp"

namespace vanto::menu_text {

namespace {

std::string repeated(const char* utf8, int count) {
  const std::string piece = cp850::fromUtf8(utf8);
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace

std::string titleLineStart(int fill) {
  // With version 0.7B the opening is 24 cells, so the settings header's fill of 55 plus its corner
  // makes 80; a longer kVersion needs a smaller fill.
  return cp850::fromUtf8(std::string("╔═[ Vanto! Versão ") + kVersion + " ]") + repeated("═", fill);
}

std::string boxMiddleLine() {
  return cp850::fromUtf8("║") + std::string(78, ' ') + cp850::fromUtf8("║");
}

std::string boxBottomLine() {
  return cp850::fromUtf8("╚") + repeated("═", 78) + cp850::fromUtf8("╝");
}

std::string menuLine() {
  return cp850::fromUtf8(
      " Escolher rom      Configurar Som      Configurar Video      Options/setup");
}

std::string mark() {
  return cp850::fromUtf8("■");
}

}  // namespace vanto::menu_text
