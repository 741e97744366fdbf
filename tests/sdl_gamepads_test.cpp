// The game controllers through SDL's virtual joysticks, without hardware or a
// window: each is opened as it comes and let go as it goes, the one leaning
// furthest pushes the pointer, and A and B of any of them are the buttons.

#include "platform/sdl/sdl_gamepads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace vanto {
namespace {

class VirtualPads : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    gamepads_.emplace();
  }
  void TearDown() override {
    while (!plugged_.empty()) unplug(plugged_.back());
    gamepads_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // A controller plugged in; answers its joystick, to set its state with.
  SDL_Joystick* plugIn() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    plugged_.push_back(joystick);
    pump();
    return joystick;
  }

  void unplug(SDL_Joystick* joystick) {
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    plugged_.erase(std::find(plugged_.begin(), plugged_.end(), joystick));
    pump();
  }

  // Lets the gamepads see what happened, as the window's event pump does.
  void pump() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) gamepads_->handleDevice(event);
  }

  SdlGamepads& gamepads() { return *gamepads_; }

 private:
  std::optional<SdlGamepads> gamepads_;
  std::vector<SDL_Joystick*> plugged_;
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
