// The window's key presses as the console's keys: the editing keys and paste.

#include "platform/sdl/sdl_keys.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/keys.hpp"

namespace vanto {
namespace {

// Puts each table row's key symbol and modifiers into a made-up key-down event and checks which
// console key keyWithoutText answers, if any.
struct KeyCase {
  // Ends the generated test's name, so googletest needs it unique and made of letters, digits or
  // underscores.
  const char* name;
  SDL_Keycode key;
  Uint16 mod;
  // Empty where the press must give no key here because it counts as text.
  std::optional<char32_t> expected;
};

class WindowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, BecomeTheConsolesKeys) {
  // Zeroed first, as only the type, symbol and modifiers are filled in below.
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = GetParam().key;
  // The modifiers exist only inside the event; SDL's global modifier state knows nothing of them.
  event.key.keysym.mod = GetParam().mod;
  EXPECT_EQ(sdl_keys::keyWithoutText(event), GetParam().expected);
}

// Some rows differ by modifier alone: V gives nothing by itself, paste with either Ctrl, and
// nothing again with left Ctrl plus right Alt, which is how Windows reports AltGr.
INSTANTIATE_TEST_SUITE_P(
    SdlKeys, WindowKeys,
    ::testing::Values(KeyCase{"Left", SDLK_LEFT, KMOD_NONE, keys::kLeft},
                      KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, keys::kRight},
                      KeyCase{"Home", SDLK_HOME, KMOD_NONE, keys::kHome},
                      KeyCase{"End", SDLK_END, KMOD_NONE, keys::kEnd},
                      KeyCase{"Up", SDLK_UP, KMOD_NONE, keys::kUp},
                      KeyCase{"Down", SDLK_DOWN, KMOD_NONE, keys::kDown},
                      KeyCase{"Insert", SDLK_INSERT, KMOD_NONE, keys::kInsert},
                      KeyCase{"Delete", SDLK_DELETE, KMOD_NONE, keys::kDelete},
                      KeyCase{"KeypadDeleteWithoutNumLock", SDLK_KP_PERIOD, KMOD_NONE,
                              keys::kDelete},
                      KeyCase{"KeypadDigitWithNumLockIsText", SDLK_KP_4, KMOD_NUM, std::nullopt},
                      KeyCase{"CtrlV", SDLK_v, KMOD_LCTRL, keys::kPaste},
                      KeyCase{"RightCtrlV", SDLK_v, KMOD_RCTRL, keys::kPaste},
                      KeyCase{"ShiftInsert", SDLK_INSERT, KMOD_LSHIFT, keys::kPaste},
                      KeyCase{"VAloneIsText", SDLK_v, KMOD_NONE, std::nullopt},
                      KeyCase{"AltGrVIsText", SDLK_v, KMOD_LCTRL | KMOD_RALT, std::nullopt},
                      KeyCase{"Escape", SDLK_ESCAPE, KMOD_NONE, keys::kEscape},
                      KeyCase{"Tab", SDLK_TAB, KMOD_NONE, keys::kTab}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vanto
