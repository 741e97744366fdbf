// Which buttons a pointer poll reports: a click counts once even when it is up
// before the poll, a hold at every poll; a press made elsewhere (before or during
// a game, at a prompt, while no screen listened) counts neither as a click nor as
// a hold until its button has been let go.

#include "platform/sdl/pointer_button_rule.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pointer_driver.hpp"

namespace vanto {
namespace {

constexpr int L = kLeftButton;
constexpr int R = kRightButton;

struct Step {
  enum Kind { Press, Poll, Forget, HandBack } kind;
  int bits = 0;          // pressed, or held at the poll or the hand-back
  std::uint32_t ms = 0;  // the press's or the poll's time
  int reported = 0;      // what the poll reports
};

Step press(int bits, std::uint32_t ms) {
  return {Step::Press, bits, ms, 0};
}
Step poll(int held, std::uint32_t ms, int reported) {
  return {Step::Poll, held, ms, reported};
}
Step forget() {
  return {Step::Forget};
}
Step handBack(int held) {
  return {Step::HandBack, held};
}

TEST(PointerButtonRule, APressCountsOnlyWhereItWasMade) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a click at the menu counts once, though up before the poll",
       {poll(0, 1000, 0), press(L, 1003), poll(0, 1005, L), poll(0, 1007, 0)}},
      {"a hold at the menu counts at every poll",
       {poll(0, 1000, 0), press(L, 1002), poll(L, 1004, L), poll(L, 1006, L)}},
      {"a click on EXECUTAR still down when the game ends counts only once let go",
       {poll(0, 1000, 0), press(L, 1002), poll(L, 1004, L), handBack(L), poll(L, 9000, 0),
        poll(L, 9002, 0), poll(0, 9004, 0), press(L, 9006), poll(L, 9008, L)}},
      {"presses made during the game, not yet seen, are forgotten",
       {poll(0, 1000, 0), press(L, 5000), handBack(0), poll(0, 5002, 0)}},
      {"the click that answered the prompt, held into the menu, does not start the game",
       {handBack(0), press(L, 5000), forget(), poll(L, 9000, 0), poll(L, 9002, 0), poll(0, 9004, 0),
        press(L, 9006), poll(L, 9008, L)}},
      {"a click in the title scene just after the game: the last poll is no listener",
       {poll(0, 1000, 0), handBack(0), press(L, 1200), poll(0, 7000, 0)}},
      {"a click in the title scene just after a key answered the prompt",
       {poll(0, 1000, 0), forget(), press(L, 1150), poll(0, 7000, 0)}},
      {"a press during the title scene, held until the menu, does not count",
       {poll(0, 1000, 0), press(L, 4000), poll(L, 6000, 0), poll(L, 6002, 0), poll(0, 6004, 0),
        press(L, 6006), poll(L, 6008, L)}},
      {"a button let go and pressed again between two polls counts anew",
       {poll(0, 1000, 0), handBack(L), press(L, 1003), poll(L, 1005, L), poll(L, 1007, L)}},
      {"another button held from before hides no click of the left",
       {handBack(R), poll(R, 1000, 0), press(L, 1002), poll(L | R, 1004, L)}},
  };
  for (const Case& c : cases) {
    PointerButtonRule rule;
    int at = 0;
    for (const Step& step : c.steps) {
      ++at;
      switch (step.kind) {
        case Step::Press:
          rule.pressed(step.bits, step.ms);
          break;
        case Step::Forget:
          rule.forgetPresses();
          break;
        case Step::HandBack:
          rule.handedBack(step.bits);
          break;
        case Step::Poll:
          EXPECT_EQ(rule.poll(step.bits, step.ms), step.reported) << c.what << ", step " << at;
          break;
      }
    }
  }
}

}  // namespace
}  // namespace vanto
