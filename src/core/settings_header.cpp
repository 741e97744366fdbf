#include "core/settings_header.hpp"

#include <array>

#include "core/menu_text.hpp"
#include "platform/text/cp850.hpp"

namespace vanto {

namespace {

struct HeaderItem {
  MenuItem item;
  int column;            // the cell of its mark on row 2
  const char* selected;  // the name in capitals after the mark, UTF-8
};

constexpr std::array<HeaderItem, 4> kHeaderItems{{
    {MenuItem::Rom, 4, "■ESCOLHER ROM"},
    {MenuItem::Sound, 22, "■CONFIGURAR SOM"},
    {MenuItem::Video, 42, "■CONFIGURAR VIDEO"},
    {MenuItem::Options, 64, "■OPTIONS/SETUP"},
}};

constexpr int kSelectedColour = kBlue;
constexpr int kOtherColour = kDarkGrey;

}  // namespace

void drawSettingsHeader(Console& console, MenuItem item) {
  console.clearScreen();
  console.setTextColor(kLightGrey);
  console.locate(1, 1);
  // No close box here: the top line runs on to the corner.
  console.printLine(menu_text::titleLineStart(55) + cp850::fromUtf8("╗"));
  console.printLine(menu_text::boxMiddleLine());
  console.printLine(menu_text::boxBottomLine());

  console.locate(2, 4);
  console.setTextColor(kRed);
  console.printLine(menu_text::menuLine());

  for (const HeaderItem& piece : kHeaderItems) {
    const bool isCurrent = piece.item == item;
    console.locate(2, piece.column);
    console.setTextColor(isCurrent ? kSelectedColour : kOtherColour);
    console.printLine(isCurrent ? cp850::fromUtf8(piece.selected) : menu_text::mark());
  }
}

}  // namespace vanto
