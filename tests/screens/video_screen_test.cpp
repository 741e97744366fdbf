// The video screen driven through the headless console: what each click and
// typed line leaves in the video switches and on the screen.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "screens/screens.hpp"
#include "support/call_recorder.hpp"
#include "support/cell_reader.hpp"
#include "support/golden.hpp"
#include "support/screen_fixture.hpp"

namespace vanto {
namespace {

// Every box of the screen as a rectangle of pixels, bounds included: the one
// table that the presses and the bounds check use.
constexpr testing::ScreenBox kVideoBoxes[] = {
    {"mode 0", 49, 54, 100, 106},
    {"mode 1", 49, 54, 116, 122},
    {"mode 2", 49, 54, 132, 138},
    {"mode 3", 49, 54, 148, 154},
    {"mode 4", 49, 54, 162, 168},
    {"mode 5", 49, 54, 178, 184},
    {"Trocar GIF de fundo", 49, 54, 211, 218},
    {"CONCLUIDO", 49, 54, 340, 346},
};
// Table order matters here: chooseMode indexes the table with the mode number itself, so modes 0
// to 5 must stay in rows 0 to 5, and these two references rely on rows 6 and 7. A row put in ahead
// of them would make them press something else.
constexpr const testing::ScreenBox& kBackgroundBox = kVideoBoxes[6];
constexpr const testing::ScreenBox& kDoneBox = kVideoBoxes[7];

TEST(VideoScreenBoxes, EveryBoxHasItsOwnBounds) {
  for (const testing::ScreenBox& box : kVideoBoxes) {
    testing::expectOwnBounds(runVideoScreen, box, "a.gif");
  }
}

// A test lays down its whole script of presses and typed lines first, and visit() then runs the
// screen against it. An answer of std::nullopt means the script ran out while the screen was still
// waiting; leaving through the last box answers Screen::MainMenu.
class VideoScreenTest : public testing::ScreenFixture {
 protected:
  VideoScreenTest() : ScreenFixture(runVideoScreen) {}

  void chooseMode(int mode) { press(kVideoBoxes[mode]); }
  // The press opens the prompt and the typed line answers it, so the two go together. A press
  // without a line stops the run inside the prompt.
  void changeBackground(const std::string& typed) {
    press(kBackgroundBox);
    typeLine(typed);
  }
  void finish() { press(kDoneBox); }
};

// Modes clicked one after another: the last one counts, and its label covers
// the one before it.
struct ChoiceCase {
  const char* name;
  std::vector<int> modes;
  // Starts with a blank when not empty, because the switches are joined end to end.
  const char* videoArgs;
  const char* label;  // row 5 from column 16, 30 cells
};

class VideoModeTest : public VideoScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(VideoModeTest, ShowsTheLabelAndLeavesTheSwitch) {
  const ChoiceCase& c = GetParam();
  // All the clicks fall within one visit, so a later choice has to replace an earlier one both in
  // the switches and on row 5.
  for (int mode : c.modes) chooseMode(mode);
  finish();

  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state.settings.videoArgs, c.videoArgs);
  EXPECT_EQ(shownAt(5, 16, 30), c.label);
  EXPECT_EQ(testing::cellColour(console.raster(), 5, 16), 2);
}

// Mode 0 has no switch, so {3, 0} must end with "" and not " -video 3". In {5, 3} a label of 24
// characters gives way to one of 7, and the blanks in the expected text show that the other 17
// cells were cleared.
INSTANTIATE_TEST_SUITE_P(
    Modes, VideoModeTest,
    ::testing::Values(ChoiceCase{"Mode0", {0}, "", "320x200 Com GIF de fundo      "},
                      ChoiceCase{"Mode1", {1}, " -video 1", "320x200 Sem GIF de fundo      "},
                      ChoiceCase{"Mode2", {2}, " -video 2", "360x144                       "},
                      ChoiceCase{"Mode3", {3}, " -video 3", "180x144                       "},
                      ChoiceCase{"Mode4", {4}, " -video 4", "256x200 Com GIF de fundo      "},
                      ChoiceCase{"Mode5", {5}, " -video 5", "256x200 Sem GIF de fundo      "},
                      ChoiceCase{"TheFirstModeLineTakesAnEarlierChoiceBack",
                                 {3, 0},
                                 "",
                                 "320x200 Com GIF de fundo      "},
                      ChoiceCase{"AShortLabelCoversTheLongerOneBeforeIt",
                                 {5, 3},
                                 " -video 3",
                                 "180x144                       "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoScreenTest, LeavingAtOnceGivesNoSwitches) {
  finish();
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state.settings.videoArgs, "");
}

// The first visit leaves " -video 4". The second only presses the last box, and the empty result
// shows that the mode starts over with each visit, unlike the background name.
TEST_F(VideoScreenTest, ModeChosenOnAnEarlierVisitIsForgotten) {
  chooseMode(4);
  finish();
  visit();
  finish();
  visit();
  EXPECT_EQ(state.settings.videoArgs, "");
}

TEST_F(VideoScreenTest, RightButtonAloneDoesNothing) {
  press(kVideoBoxes[2], 1, kRightButton);
  press(kBackgroundBox, 1, kRightButton);
  press(kDoneBox, 1, kRightButton);
  // The right press on the last box did not leave the screen either, or this would be
  // Screen::MainMenu. The finish() below therefore belongs to a second run.
  EXPECT_EQ(visit(), std::nullopt);  // still waiting for a left click
  finish();
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state.settings.videoArgs, "");
}

TEST_F(VideoScreenTest, HeaderMarksDoNotReact) {
  // These points lie on the marks of the header line: with cells 8 pixels wide, column 4 starts at
  // pixel 24, so 25 + 2 = 27 is inside it.
  for (int x : {25, 169, 329, 505}) press(x + 2, 23);
  EXPECT_EQ(visit(), std::nullopt);
  // The longest mode label has 24 characters, so blanks here mean that no mode was chosen.
  EXPECT_EQ(shownAt(5, 16, 24), std::string(24, ' '));
}

// Mode 1 is labelled "Sem GIF de fundo", yet the background switch is still added, behind the
// video switch.
TEST_F(VideoScreenTest, BackgroundIsUsedWhateverTheMode) {
  chooseMode(1);
  changeBackground("c:\\nirk.gif");
  finish();
  visit();
  EXPECT_EQ(state.settings.videoArgs, " -video 1 -background c:\\nirk.gif");
}

TEST_F(VideoScreenTest, BackgroundIsKeptAcrossVisitsButNotShown) {
  changeBackground("c:\\fundo.gif");
  finish();
  visit();
  // The 12 cells are exactly the length of the name.
  EXPECT_EQ(shownAt(16, 15, 12), "c:\\fundo.gif");

  finish();
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state.settings.videoArgs, " -background c:\\fundo.gif");
  // The second visit draws the screen anew without the name, although the switch just checked
  // still carries it. The name lives in state.backgroundFile, not in the screen's own choices.
  EXPECT_EQ(shownAt(16, 15, 12), std::string(12, ' '));
}

TEST_F(VideoScreenTest, AnEmptyEntryClearsTheBackground) {
  changeBackground("c:\\fundo.gif");
  finish();
  visit();
  // A second visit is used so that there is a kept name to clear. The empty line overwrites it,
  // and the whole switch goes, not just its value.
  changeBackground("");
  finish();
  visit();
  EXPECT_EQ(state.backgroundFile, "");
  EXPECT_EQ(state.settings.videoArgs, "");
}

// The name is neither quoted nor trimmed, and the two blanks in "a  b.gif" stay two.
TEST_F(VideoScreenTest, ABackgroundNameWithBlanksGoesInAsTyped) {
  changeBackground("c:\\meus gifs\\a  b.gif");
  finish();
  visit();
  EXPECT_EQ(state.settings.videoArgs, " -background c:\\meus gifs\\a  b.gif");
}

TEST_F(VideoScreenTest, PromptIsBlankedAndTheNameShown) {
  changeBackground("c:\\nirk.gif");
  EXPECT_EQ(visit(), std::nullopt);
  EXPECT_EQ(shownAt(18, 1, 80), std::string(80, ' '));
  // The caption takes 14 cells, which puts the name at column 15, where the other tests look for
  // it.
  EXPECT_EQ(shownAt(16, 1, 30), "GIF de fundo: c:\\nirk.gif     ");
  EXPECT_EQ(testing::cellColour(console.raster(), 16, 15), 2);
  // A finished prompt leaves colour 7 behind, and the next prompt would show in it.
  EXPECT_EQ(console.foreground(), 7);
}

TEST_F(VideoScreenTest, AShorterNameLeavesNothingOfTheLongerOne) {
  changeBackground("c:\\imagens\\fundo-grande.gif");
  changeBackground("b.gif");
  visit();
  EXPECT_EQ(shownAt(16, 15, 40), "b.gif" + std::string(35, ' '));
}

TEST_F(VideoScreenTest, AShorterNameLeavesNothingOfOneThatRanOntoTheNextRow) {
  // 3 + 70 + 4 = 77 characters. From column 15 row 16 has room for 66, which leaves 11 for row 17.
  const std::string longName = "c:\\" + std::string(70, 'x') + ".gif";  // past column 80
  changeBackground(longName);  // its last 11 characters on row 17
  changeBackground("b.gif");
  visit();
  EXPECT_EQ(shownAt(16, 15, 66), "b.gif" + std::string(61, ' '));
  // Clearing row 16 alone would leave the 11 wrapped characters standing here.
  EXPECT_EQ(shownAt(17, 1, 80), std::string(80, ' '));
}

// The prompt starts at column 7 and takes 30 cells, so 43 typed characters reach at least column
// 79. Blanking only the prompt text, or a short entry's width, would leave part of the name.
TEST_F(VideoScreenTest, LongNameIsBlankedWithThePrompt) {
  const std::string name = "c:\\uma\\pasta\\bem\\longa\\de\\imagens\\fundo.gif";  // 43 characters
  changeBackground(name);
  visit();
  EXPECT_EQ(shownAt(18, 1, 80), std::string(80, ' '));
}

struct PromptColourCase {
  const char* what;
  int modeFirst;  // -1: none
  bool earlierPrompt;
  int colour;
};

class VideoPromptColourTest : public VideoScreenTest,
                              public ::testing::WithParamInterface<PromptColourCase> {};

// The prompt sets no colour of its own: it shows in the colour the screen left.
TEST_P(VideoPromptColourTest, PromptAppearsInTheCurrentColour) {
  const PromptColourCase& c = GetParam();
  // The finished prompt comes before the mode click, so in "modeAfterPrompt" the mode's colour 2
  // replaces the 7 that the prompt left.
  if (c.earlierPrompt) changeBackground("a.gif");
  if (c.modeFirst >= 0) chooseMode(c.modeFirst);
  press(kBackgroundBox);  // no line typed: the run stops inside the prompt
  EXPECT_EQ(visit(), std::nullopt);
  // Stops the test before back() is called on an empty list, which would be undefined.
  ASSERT_FALSE(recorder.calls().empty());
  // As the last recorded call, inputLine proves that the run ended while the prompt was open and
  // not before or after it.
  EXPECT_EQ(recorder.calls().back(),
            (testing::RecordedCall{"inputLine", "GIF de fundo (EX: c:\\nirk.gif),A"}));
  EXPECT_EQ(console.foreground(), c.colour);
  EXPECT_EQ(shownAt(18, 7, 30), "GIF de fundo (EX: c:\\nirk.gif)");
  EXPECT_EQ(colourAt(18, 7), c.colour);
}

// The three sources of colour are the first drawing (15), a mode label (2) and an earlier finished
// prompt (7). The last case combines two of them, and the later one wins.
INSTANTIATE_TEST_SUITE_P(Cases, VideoPromptColourTest,
                         ::testing::Values(PromptColourCase{"fresh", -1, false, 15},
                                           PromptColourCase{"afterMode", 2, false, 2},
                                           PromptColourCase{"afterPrompt", -1, true, 7},
                                           PromptColourCase{"modeAfterPrompt", 4, true, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(VideoScreenTest, HeldButtonOpensThePromptAgainAfterEnter) {
  // Two polls with the button down count as two clicks, so one typed line answers only the first
  // prompt.
  press(kBackgroundBox, 2);
  typeLine("primeiro.gif");
  EXPECT_EQ(visit(), std::nullopt);  // the second poll asked for a second line

  press(kBackgroundBox, 2);
  typeLine("a.gif");
  typeLine("b.gif");
  finish();
  EXPECT_EQ(visit(), Screen::MainMenu);
  // Both lines were taken in turn, and the second replaced the first.
  EXPECT_EQ(state.settings.videoArgs, " -background b.gif");
}

TEST_F(VideoScreenTest, HeldButtonOnAModePrintsTheLabelOnEveryPoll) {
  press(kVideoBoxes[1], 3);
  // Only calls made by the visit below may count.
  recorder.clearCalls();
  EXPECT_EQ(visit(), std::nullopt);
  int labels = 0;
  for (const testing::RecordedCall& call : recorder.calls()) {
    if (call.name == "printLine" && call.args == "320x200 Sem GIF de fundo") ++labels;
  }
  // Three polls give three labels: the screen prints again even when the mode under the pointer is
  // already chosen.
  EXPECT_EQ(labels, 3);
}

TEST_F(VideoScreenTest, LooksAsFirstDrawn) {
  // With no script at all the run ends at the first wait, so the raster holds just the opening
  // layout.
  EXPECT_EQ(visit(), std::nullopt);
  testing::expectMatchesGolden(console.raster(), "video_first_drawn");
}

TEST_F(VideoScreenTest, LooksAfterAModeAndABackground) {
  chooseMode(4);
  changeBackground("c:\\gifs\\fundo.gif");
  EXPECT_EQ(visit(), std::nullopt);
  testing::expectMatchesGolden(console.raster(), "video_after_choices");
}

}  // namespace
}  // namespace vanto
