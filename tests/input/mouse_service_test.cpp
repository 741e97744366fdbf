// The mouse service over a recording pointer driver: what each command asks of
// the driver and what it leaves in MouseRegisters and MouseState.

#include "input/mouse_service.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vanto {
namespace {

// Stands in for the pointer device. Each call is written to a list as text, in order, so a test
// can compare the whole sequence at once. What it answers comes from two public fields, which a
// test may change between commands.
class RecordingDriver : public PointerDriver {
 public:
  int reset() override {
    calls.push_back("reset");
    return buttons;
  }
  void show() override { calls.push_back("show"); }
  void hide() override { calls.push_back("hide"); }
  PointerReading read() override {
    calls.push_back("read");
    return reading;
  }
  void setPosition(int x, int y) override {
    calls.push_back("setPosition " + std::to_string(x) + "," + std::to_string(y));
  }

  int buttons = 3;
  // Handed out unchanged by each read until a test assigns another one, so two polls in a row see
  // a still pointer.
  PointerReading reading;
  std::vector<std::string> calls;
};

// Exact float comparison is fine here because the tests expect whole numbers, which a float holds
// without rounding. A failure is reported at these lines rather than in the calling test, so the
// looping tests add a SCOPED_TRACE.
void expectState(const MouseState& s, float left, float right, float x, float y) {
  EXPECT_EQ(s.leftButton, left);
  EXPECT_EQ(s.rightButton, right);
  EXPECT_EQ(s.x, x);
  EXPECT_EQ(s.y, y);
}

void expectRegisters(const MouseRegisters& r, int ax, int bx, int cx, int dx) {
  EXPECT_EQ(r.AX, ax);
  EXPECT_EQ(r.BX, bx);
  EXPECT_EQ(r.CX, cx);
  EXPECT_EQ(r.DX, dx);
}

TEST(MouseService, StartsAtZeroUntilTheFirstPoll) {
  RecordingDriver driver;
  MouseService mouse(driver);
  // Set before the initialisation on purpose: command 0 must not read the pointer, so 300 and 200
  // may not turn up in the state.
  driver.reading = {1, 300, 200};
  mouse(0);
  expectState(mouse.state(), 0, 0, 0, 0);
  expectRegisters(mouse.registers(), 1, 0, 0, 0);  // the show call was the last
}

TEST(MouseService, InitialiseResetsThenShows) {
  RecordingDriver driver;
  MouseService mouse(driver);
  mouse(0);
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"reset", "show"}));
  // A second initialisation does the same again.
  mouse(0);
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"reset", "show", "reset", "show"}));
}

struct PollCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  int buttons;
  float left;
  float right;
};

class MousePoll : public ::testing::TestWithParam<PollCase> {};

TEST_P(MousePoll, ReadsLeftAndRightOnly) {
  const PollCase& c = GetParam();
  RecordingDriver driver;
  MouseService mouse(driver);
  mouse(0);
  driver.reading = {c.buttons, 639, 479};
  mouse(3);
  // A pressed button is -1 and a released one 0. BX below still holds the whole button value, with
  // the bits the state ignores.
  expectState(mouse.state(), c.left, c.right, 639, 479);
  EXPECT_EQ(mouse.registers().AX, 3);
  EXPECT_EQ(mouse.registers().BX, c.buttons);
}

// Bit 0 is left and bit 1 is right. For example, 5 is 4 + 1, so only left is -1, while 0x18 sets
// bits 3 and 4 and leaves both at 0.
INSTANTIATE_TEST_SUITE_P(Buttons, MousePoll,
                         ::testing::Values(PollCase{"none", 0, 0, 0}, PollCase{"left", 1, -1, 0},
                                           PollCase{"right", 2, 0, -1}, PollCase{"both", 3, -1, -1},
                                           PollCase{"middleAlone", 4, 0, 0},
                                           PollCase{"leftAndMiddle", 5, -1, 0},
                                           PollCase{"higherBitsOnly", 0x18, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MouseService, TwoPollsOfAStillPointerAgree) {
  RecordingDriver driver;
  MouseService mouse(driver);
  mouse(0);
  driver.reading = {1, 25, 20};
  mouse(3);
  // A copy, so the second poll can't change what it is compared with.
  const MouseState first = mouse.state();
  mouse(3);
  expectState(mouse.state(), first.leftButton, first.rightButton, first.x, first.y);
  expectState(first, -1, 0, 25, 20);
}

TEST(MouseService, OtherCommandValuesChangeNothing) {
  // Cutting off the fraction would turn 2.5 into 2, 0.5 into 0 and 5.0001 into 5, which are real
  // commands. NaN compares unequal to every number.
  for (float command : {6.0f, -1.0f, 2.5f, 0.5f, 5.0001f, std::nanf("")}) {
    SCOPED_TRACE(command);
    RecordingDriver driver;
    MouseService mouse(driver);
    mouse(0);
    driver.reading = {3, 100, 50};
    mouse(3);
    driver.calls.clear();
    // Differs from the reading already taken, so an unwanted poll would show up as 0, 7, 8 in the
    // registers.
    driver.reading = {0, 7, 8};
    mouse(command);
    EXPECT_TRUE(driver.calls.empty());
    expectRegisters(mouse.registers(), 3, 3, 100, 50);
    expectState(mouse.state(), -1, -1, 100, 50);
  }
}

TEST(MouseService, MoveHideAndShowCallTheDriverAndLeaveTheStateAlone) {
  struct Case {
    float command;
    std::string driverCall;
    int ax;
  };
  // The last number is the AX value that selects the driver call: command 2 uses 4, command 4 uses
  // 2 and command 5 uses 1.
  for (const Case& c : {Case{2, "setPosition 0,0", 4}, Case{4, "hide", 2}, Case{5, "show", 1}}) {
    SCOPED_TRACE(c.command);
    RecordingDriver driver;
    MouseService mouse(driver);
    mouse(0);
    driver.reading = {1, 40, 30};
    mouse(3);
    driver.calls.clear();
    mouse(c.command);
    EXPECT_EQ(driver.calls, (std::vector<std::string>{c.driverCall}));
    // The poll before left 1, 40 and 30 in BX, CX and DX, so the zeros show that the command
    // overwrites them.
    expectRegisters(mouse.registers(), c.ax, 0, 0, 0);
    expectState(mouse.state(), -1, 0, 40, 30);
  }
}

TEST(MouseService, DriverCallRunsWhateverTheRegistersHold) {
  RecordingDriver driver;
  MouseService mouse(driver);
  mouse(0);
  // After the reset and show the registers hold AX = 1: a bare driver call shows
  // the pointer once more.
  driver.calls.clear();
  // Command 1 loads no registers of its own; it repeats whichever call they already describe.
  mouse(1);
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"show"}));
}

TEST(MouseService, ResetLeavesTheDriverAnswerInTheRegisters) {
  RecordingDriver driver;
  driver.buttons = 0;  // no pointer device: nothing is reported, nothing breaks
  MouseService mouse(driver);
  mouse(0);
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"reset", "show"}));
  driver.reading = {0, 0, 0};
  mouse(3);
  expectState(mouse.state(), 0, 0, 0, 0);
}

}  // namespace
}  // namespace vanto
