// The game window's keys and controllers, and what comes of them at the next
// refresh: mgba-sdl's default keys, the window's own keys, the d-pad or left
// stick and the buttons of any controller (SDL's virtual joysticks, so no
// hardware and no window is needed), one plugged in while the game runs, and a
// press let go of between two refreshes that still reaches the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bridge/player/window/window_keys.hpp"
#include "bridge/player/window/window_pads.hpp"
#include "support/virtual_joysticks.hpp"

namespace nirk::player {
namespace {

// One row of the key table: a key with its modifiers, and every field expected of its meaning.
// Rewinding has no column, because a single key asks for it and the test derives that from the key
// itself.
struct KeyCase {
  const char* what;
  SDL_Keycode key;
  Uint16 modifiers;
  PadState button;
  WindowCommand command;
  int slot;
  bool fastForward;
};

// Each row checks all the fields, not just the one it is about, so a key that gained a second
// meaning would fail too: Alt+Enter must give full screen and also leave Start at 0.
TEST(PlayerWindowKeys, EachKeyMeansWhatTheHelpSays) {
  using enum WindowCommand;
  const KeyCase cases[] = {
      {"up", SDLK_UP, 0, kPadUp, None, 0, false},
      {"down", SDLK_DOWN, 0, kPadDown, None, 0, false},
      {"left", SDLK_LEFT, 0, kPadLeft, None, 0, false},
      {"right", SDLK_RIGHT, 0, kPadRight, None, 0, false},
      {"X is A", SDLK_x, 0, kPadA, None, 0, false},
      {"Z is B", SDLK_z, 0, kPadB, None, 0, false},
      {"Enter is Start", SDLK_RETURN, 0, kPadStart, None, 0, false},
      {"the keypad's Enter too", SDLK_KP_ENTER, 0, kPadStart, None, 0, false},
      {"Backspace is Select", SDLK_BACKSPACE, 0, kPadSelect, None, 0, false},
      {"Alt+Enter is full screen, not Start", SDLK_RETURN, KMOD_LALT, 0, ToggleFullScreen, 0,
       false},
      {"F11", SDLK_F11, 0, 0, ToggleFullScreen, 0, false},
      {"Escape ends", SDLK_ESCAPE, 0, 0, End, 0, false},
      {"F12 saves a picture", SDLK_F12, 0, 0, Screenshot, 0, false},
      {"F1 loads slot 1", SDLK_F1, 0, 0, LoadState, 1, false},
      {"F9 loads slot 9", SDLK_F9, 0, 0, LoadState, 9, false},
      {"Shift+F1 saves slot 1", SDLK_F1, KMOD_LSHIFT, 0, SaveState, 1, false},
      {"Shift+F9 saves slot 9", SDLK_F9, KMOD_RSHIFT, 0, SaveState, 9, false},
      {"F10 is the next palette", SDLK_F10, 0, 0, NextPalette, 0, false},
      {"G is the LCD's ghosting", SDLK_g, 0, 0, ToggleGhosting, 0, false},
      {"M is the sound off and on", SDLK_m, 0, 0, ToggleSound, 0, false},
      {"N is a refresh while paused", SDLK_n, 0, 0, StepRefresh, 0, false},
      {"minus is softer", SDLK_MINUS, 0, 0, VolumeDown, 0, false},
      {"the keypad's minus too", SDLK_KP_MINUS, 0, 0, VolumeDown, 0, false},
      {"plus is louder", SDLK_PLUS, 0, 0, VolumeUp, 0, false},
      {"plus's key unshifted too", SDLK_EQUALS, 0, 0, VolumeUp, 0, false},
      {"the keypad's plus too", SDLK_KP_PLUS, 0, 0, VolumeUp, 0, false},
      {"Shift+Tab runs fast until pressed again", SDLK_TAB, KMOD_LSHIFT, 0, ToggleFastForward, 0,
       false},
      {"F8 is a slot still", SDLK_F8, 0, 0, LoadState, 8, false},
      {"L is the dot matrix", SDLK_l, 0, 0, ToggleDotMatrix, 0, false},
      {"P pauses", SDLK_p, 0, 0, TogglePause, 0, false},
      {"Tab runs fast", SDLK_TAB, 0, 0, None, 0, true},
      {"backquote runs backwards", SDLK_BACKQUOTE, 0, 0, None, 0, false},
      {"A is no button of the game", SDLK_a, 0, 0, None, 0, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyMeaning meaning = keyMeaning(c.key, c.modifiers);
    EXPECT_EQ(meaning.button, c.button);
    EXPECT_EQ(meaning.command, c.command);
    EXPECT_EQ(meaning.slot, c.slot);
    EXPECT_EQ(meaning.fastForward, c.fastForward);
    // True for the backquote's row and false for every other, so this also proves that no other
    // key listed here rewinds.
    EXPECT_EQ(meaning.rewind, c.key == SDLK_BACKQUOTE);
  }
}

// The help is made from the keys' table: a line each, in its order, and every
// key a line tells of means what the line binds it to.
TEST(PlayerWindowKeys, TheHelpTellsTheTableAndEachKeyOfALineMeansItsBinding) {
  std::vector<std::string> helpLines;
  const std::string help = keyHelp();
  // Cuts the help at each newline. Text after the last newline would not be collected, so the help
  // has to end its last line with one for the count below to match.
  for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
       start = end + 1) {
    helpLines.push_back(help.substr(start, end - start));
  }
  const std::vector<KeyLine>& table = windowKeys();
  // Fatal on purpose: the loop below uses the table's index on the help's lines, and would read
  // past their end if the help were shorter.
  ASSERT_EQ(helpLines.size(), table.size()) << help;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].keys);
    // The space after the keys makes the match end where the keys' text ends, so a longer text
    // with the same beginning does not pass.
    EXPECT_TRUE(helpLines[i].starts_with(std::string("  ") + table[i].keys + " "));
    EXPECT_TRUE(helpLines[i].ends_with(std::string(" ") + table[i].does));
    for (const KeyBinding& binding : table[i].bindings) {
      // A binding covers a run of consecutive keycodes, both ends included; a binding of one key
      // has the same first and last and goes round once.
      for (SDL_Keycode key = binding.first; key <= binding.last; ++key) {
        const KeyMeaning meaning = keyMeaning(key, binding.modifier);
        EXPECT_EQ(meaning.button, binding.meaning.button);
        EXPECT_EQ(meaning.command, binding.meaning.command);
        EXPECT_EQ(meaning.fastForward, binding.meaning.fastForward);
        // A lone key carries no slot. In a run the slot is the key's place counted from 1: in a
        // run starting at F1, F3 is two codes further on, so 2 + 1 = 3.
        EXPECT_EQ(meaning.slot, binding.first == binding.last ? 0 : key - binding.first + 1);
      }
    }
  }
}

TEST(PlayerWindowKeys, APressLetGoOfBeforeTheRefreshStillReachesTheGameOnce) {
  KeyboardPad pad;
  pad.pressed(SDLK_x, 0);
  pad.released(SDLK_x, 0);
  pad.pressed(SDLK_RIGHT, 0);
  // X is already up here and still counts, together with the right key, which is held. Taking uses
  // up the tap, which is why the order of the two takes matters.
  EXPECT_EQ(pad.takeForRefresh(), kPadA | kPadRight);
  // The tap is gone, the held key stays.
  EXPECT_EQ(pad.takeForRefresh(), PadState{kPadRight});
  pad.released(SDLK_RIGHT, 0);
  EXPECT_EQ(pad.takeForRefresh(), PadState{0});
}

// Covers the ways a key could stay stuck: a release whose modifiers differ from the press, and a
// window that loses focus and never hears of the release.
TEST(PlayerWindowKeys, StartLetGoOfWithAltHeldTabBackquoteAndALostFocusHoldNothing) {
  KeyboardPad pad;
  pad.pressed(SDLK_RETURN, 0);
  // Uses up the press itself, so that the next take shows only what is still held.
  pad.takeForRefresh();
  // With Alt down, Enter means full screen and not Start. A release looked up by its present
  // modifiers would therefore miss Start and leave it held for good.
  pad.released(SDLK_RETURN, KMOD_LALT);
  EXPECT_EQ(pad.takeForRefresh(), PadState{0});

  pad.pressed(SDLK_TAB, 0);
  EXPECT_TRUE(pad.fastForward());
  pad.released(SDLK_TAB, 0);
  EXPECT_FALSE(pad.fastForward());

  pad.pressed(SDLK_BACKQUOTE, 0);
  EXPECT_TRUE(pad.rewinding());
  pad.released(SDLK_BACKQUOTE, 0);
  EXPECT_FALSE(pad.rewinding());

  pad.pressed(SDLK_TAB, 0);
  pad.pressed(SDLK_BACKQUOTE, 0);
  pad.pressed(SDLK_z, 0);
  // Z's press is taken first, so the zero after releaseAll speaks of the held key and not of a tap
  // still waiting.
  pad.takeForRefresh();
  pad.releaseAll();
  EXPECT_FALSE(pad.fastForward());
  EXPECT_FALSE(pad.rewinding());
  EXPECT_EQ(pad.takeForRefresh(), PadState{0});
}

// Joins a ControllerPad to virtual joysticks: a test changes a joystick's state, pump passes SDL's
// events on to the pad, and takeForRefresh then gives what the game would see.
class VirtualControllers : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The pad has to exist before the joysticks, whose callback dereferences it for each event.
    pad_.emplace();
    // The window's event pass hands every event to the pad.
    joysticks_.emplace([this](const SDL_Event& event) { pad_->handle(event); });
  }
  void TearDown() override {
    // The reverse of SetUp: the joysticks go first, since their callback uses the pad, and SDL's
    // events are shut down only when both are gone.
    joysticks_.reset();
    pad_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  SDL_Joystick* plugIn() { return joysticks_->plugIn(); }
  void unplug(SDL_Joystick* joystick) { joysticks_->unplug(joystick); }
  void pump() { joysticks_->pump(); }

  // The controller's button number is used as the joystick's raw button index, so the virtual
  // joystick must number its buttons in the same order. The pump turns the new state into an
  // event; without it the pad would hear nothing.
  void press(SDL_Joystick* joystick, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    pump();
  }

  ControllerPad& pad() { return *pad_; }

 private:
  std::optional<ControllerPad> pad_;
  std::optional<vanto::testing::VirtualJoysticks> joysticks_;
};

TEST_F(VirtualControllers, TheDpadAndTheButtonsAreTheGameBoysWithBackAsSelect) {
  SDL_Joystick* joystick = plugIn();
  const std::pair<SDL_GameControllerButton, PadState> buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
      {SDL_CONTROLLER_BUTTON_A, kPadA},
      {SDL_CONTROLLER_BUTTON_B, kPadB},
      {SDL_CONTROLLER_BUTTON_START, kPadStart},
      {SDL_CONTROLLER_BUTTON_BACK, kPadSelect},
      {SDL_CONTROLLER_BUTTON_X, 0},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},
  };
  for (const auto& [button, expected] : buttons) {
    SCOPED_TRACE(button);
    press(joystick, button, true);
    EXPECT_EQ(pad().takeForRefresh(), expected);
    press(joystick, button, false);
    // The press was used up by the take above, so after the release nothing is left, neither held
    // nor tapped.
    EXPECT_EQ(pad().takeForRefresh(), PadState{0});
  }
}

TEST_F(VirtualControllers, TheLeftStickLeaningPastAThirdIsTheDpad) {
  SDL_Joystick* joystick = plugIn();
  struct Lean {
    SDL_GameControllerAxis axis;
    Sint16 value;
    PadState expected;
  };
  // Full lean is about 32767, so a third is near 10900: 20000 lies past it and 8000 does not.
  // SDL's vertical axis grows downwards, hence a negative value for up.
  const Lean leans[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, kPadLeft}, {SDL_CONTROLLER_AXIS_LEFTX, 32767, kPadRight},
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, kPadUp},   {SDL_CONTROLLER_AXIS_LEFTY, 20000, kPadDown},
      {SDL_CONTROLLER_AXIS_LEFTX, 8000, 0},    // resting in the middle, or a worn stick
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},  // the right stick is no d-pad
  };
  for (const Lean& lean : leans) {
    SCOPED_TRACE(lean.value);
    SDL_JoystickSetVirtualAxis(joystick, lean.axis, lean.value);
    pump();
    EXPECT_EQ(pad().takeForRefresh(), lean.expected);
    // Back to the centre before the next row; otherwise the lean to the right would still be there
    // when the vertical axis is tried, and give two directions.
    SDL_JoystickSetVirtualAxis(joystick, lean.axis, 0);
    pump();
  }
}

TEST_F(VirtualControllers, OnePluggedInDuringTheGamePlaysAtOnceAndOneGoneHoldsNothing) {
  EXPECT_EQ(pad().takeForRefresh(), PadState{0});
  SDL_Joystick* first = plugIn();
  press(first, SDL_CONTROLLER_BUTTON_A, true);
  SDL_Joystick* second = plugIn();
  press(second, SDL_CONTROLLER_BUTTON_START, true);
  // Buttons held on different controllers are joined into one state.
  EXPECT_EQ(pad().takeForRefresh(), kPadA | kPadStart);
  // Unplugged with A still down and no release sent by the test: its button must go with it, while
  // the other controller's Start stays.
  unplug(first);
  EXPECT_EQ(pad().takeForRefresh(), PadState{kPadStart});
  unplug(second);
  EXPECT_EQ(pad().takeForRefresh(), PadState{0});
}

TEST_F(VirtualControllers, AButtonTappedBetweenTwoRefreshesReachesTheNextOne) {
  SDL_Joystick* joystick = plugIn();
  press(joystick, SDL_CONTROLLER_BUTTON_B, true);
  // Each press call pumps, so SDL reports the down and the up as two events. Set one after the
  // other with no pump between, they would leave no change to report.
  press(joystick, SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_EQ(pad().takeForRefresh(), PadState{kPadB});
  EXPECT_EQ(pad().takeForRefresh(), PadState{0});
}

}  // namespace
}  // namespace nirk::player
