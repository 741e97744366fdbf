// The game controllers through SDL's virtual joysticks, without hardware or a
// window: each is opened as it comes and let go as it goes, the one leaning
// furthest pushes the pointer, and A and B of any of them are the buttons.

#include "platform/sdl/sdl_gamepads.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "support/virtual_joysticks.hpp"

namespace vanto {
namespace {

class VirtualPads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    gamepads_.emplace();
    // The gamepads see what happened, as the window's event pump lets them.
    joysticks_.emplace([this](const SDL_Event& event) { gamepads_->handleDevice(event); });
  }
  void TearDown() override {
    joysticks_.reset();
    gamepads_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  SDL_Joystick* plugIn() { return joysticks_->plugIn(); }
  void unplug(SDL_Joystick* joystick) { joysticks_->unplug(joystick); }
  void pump() { joysticks_->pump(); }

  SdlGamepads& gamepads() { return *gamepads_; }

 private:
  std::optional<SdlGamepads> gamepads_;
  std::optional<testing::VirtualJoysticks> joysticks_;
};

TEST_F(VirtualPads, TheLeftStickTheDpadAndAAndBOfAnyController) {
  EXPECT_FALSE(gamepads().any());
  EXPECT_FALSE(gamepads().anyHolds(SDL_CONTROLLER_BUTTON_A));
  SDL_Joystick* first = plugIn();
  SDL_Joystick* second = plugIn();
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 9000);
  SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTY, 2000);
  // The right stick is no part of the pointer.
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
  SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
  pump();
  PadPush push = gamepads().push();
  EXPECT_EQ(push.stickX, -30000);  // the controller leaning furthest
  EXPECT_EQ(push.stickY, 2000);
  EXPECT_TRUE(push.up);
  EXPECT_FALSE(push.down || push.left || push.right);
  EXPECT_TRUE(gamepads().any());
  EXPECT_TRUE(gamepads().anyHolds(SDL_CONTROLLER_BUTTON_B));
  EXPECT_FALSE(gamepads().anyHolds(SDL_CONTROLLER_BUTTON_A));
  SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  EXPECT_TRUE(gamepads().anyHolds(SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(gamepads().anyHolds(SDL_CONTROLLER_BUTTON_B));
}

TEST_F(VirtualPads, AControllerThatGoesPushesNoMore) {
  SDL_Joystick* pad = plugIn();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  ASSERT_EQ(gamepads().push().stickX, 32767);
  unplug(pad);
  EXPECT_EQ(gamepads().push().stickX, 0);
  EXPECT_FALSE(gamepads().anyHolds(SDL_CONTROLLER_BUTTON_A));
  EXPECT_FALSE(gamepads().any());
}

}  // namespace
}  // namespace vanto
