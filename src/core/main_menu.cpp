#include "core/main_menu.hpp"

#include <array>

#include "core/menu_text.hpp"
#include "core/title_scene.hpp"
#include "input/hit_box.hpp"
#include "platform/text/cp850.hpp"

namespace vanto {

namespace {

struct MenuItemBox {
  HitBox box;
  Screen destination;
};

// Each box is the glyph area of its "■" inside the 8x16 cell. Tested in this order.
constexpr std::array<MenuItemBox, 6> kMenuItems{{
    {markBox(2, 4), Screen::RomScreen},       // "Escolher rom"
    {markBox(2, 22), Screen::SoundScreen},    // "Configurar Som"
    {markBox(2, 42), Screen::VideoScreen},    // "Configurar Video"
    {markBox(2, 64), Screen::OptionsScreen},  // "Options/setup"
    {markBox(1, 78), Screen::Farewell},       // the close box
    {markBox(28, 34), Screen::Launch},        // "■EXECUTAR"
}};

constexpr HitBox kCloseBox = markBox(1, 78);

constexpr char kDiamond = '\x04';

}  // namespace

void drawMainMenu(Console& console) {
  console.setTextColor(kLightGrey);
  console.locate(1, 1);
  console.printLine(menu_text::titleLineStart(52) + "[" + kDiamond + "]" + cp850::fromUtf8("╗"));
  console.printLine(menu_text::boxMiddleLine());
  console.printLine(menu_text::boxBottomLine());

  console.setTextColor(kRed);
  console.locate(2, 4);
  console.printLine(menu_text::menuLine());

  // The marks go on the blanks just in front of the four item names.
  for (int column : {4, 22, 42, 64}) {
    console.setTextColor(kYellow);
    console.locate(2, column);
    console.printLine(menu_text::mark());
  }

  // Still colour 14 from the last mark.
  console.locate(28, 34);
  console.printLine(cp850::fromUtf8("■EXECUTAR"));
}

Screen programStart(Console& console, ProgramState& state) {
  console.setGraphicsMode();
  state.mouse(0);
  return Screen::MainMenu;
}

Screen mainMenu(Console& console, ProgramState& state) {
  console.setGraphicsMode();
  state.rightAccentColor = 14;
  console.clearScreen();
  playTitleScene(console, state);
  drawMainMenu(console);

  for (;;) {
    state.mouse(3);
    // The menu is worked with the pointer only: a waiting key is taken and dropped.
    (void)console.pollKey();

    const MouseState& mouse = state.mouse.state();
    for (const MenuItemBox& item : kMenuItems) {
      if (item.box.hitBy(mouse)) return item.destination;
    }
    // The "X" stays when the pointer leaves; only the next drawing of the menu
    // brings the diamond back.
    if (kCloseBox.contains(mouse)) {
      console.setTextColor(kBrown);
      console.locate(1, 78);
      console.printLine("X");
      console.setTextColor(kLightGrey);
    }
  }
}

}  // namespace vanto
