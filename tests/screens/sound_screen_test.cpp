// The sound screen driven by scripted pointer readings and typed lines: the
// switches it leaves, its hit boxes, the volume prompt and what it draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "screens/screens.hpp"
#include "screens/sound_args.hpp"
#include "support/call_recorder.hpp"
#include "support/cell_reader.hpp"
#include "support/golden.hpp"
#include "support/screen_fixture.hpp"

namespace vanto {
namespace {

using testing::cellsBlank;
using testing::cellsShow;

// Short names for the button bits, which keep the tables narrow. They are bits and can be joined:
// kLeft | kRight is a reading with both buttons down.
constexpr int kLeft = kLeftButton;
constexpr int kRight = kRightButton;
constexpr int kMiddle = kMiddleButton;

// Every box of the screen as a rectangle of pixels, bounds included: the one
// table that the presses and the bounds checks use.
constexpr testing::ScreenBox kSoundBoxes[] = {
    {"sound yes", 193, 198, 68, 74},         {"sound no", 241, 246, 68, 74},
    {"stereo yes", 193, 198, 100, 106},      {"stereo no", 241, 246, 100, 106},
    {"stereo inverted", 289, 294, 100, 106}, {"change volume", 193, 198, 132, 138},
    {"CONTINUAR", 193, 198, 164, 172},
};

// One state of the pointer and the number of polls that see it. A press of {x, y} is a left click
// seen once; more polls stand for a button held down, and buttons = 0 for a pointer that only
// rests there.
struct Press {
  int x;
  int y;
  int buttons = kLeft;
  int polls = 1;
};

// A left-button poll in the middle of a box of the table.
constexpr Press inside(int box, int polls = 1) {
  return {kSoundBoxes[box].middleX(), kSoundBoxes[box].middleY(), kLeft, polls};
}

// The numbers are positions in kSoundBoxes, so a box added or moved there has to be followed here
// and in the table of SoundHitBox.
constexpr Press kSoundYes = inside(0);
constexpr Press kSoundNo = inside(1);
constexpr Press kStereoYes = inside(2);
constexpr Press kStereoNo = inside(3);
constexpr Press kStereoInverted = inside(4);
constexpr Press kChangeVolume = inside(5);
constexpr Press kContinue = inside(6);

class SoundScreenTest : public testing::ScreenFixture {
 protected:
  SoundScreenTest() : ScreenFixture(runSoundScreen) {}

  // The fixture's press takes the polls before the buttons, the reverse of the order in Press.
  // Declaring this one hides the fixture's, hence the qualified call.
  void press(const Press& p) { ScreenFixture::press(p.x, p.y, p.polls, p.buttons); }
  void pressAll(const std::vector<Press>& presses) {
    for (const Press& p : presses) press(p);
  }
  void typeLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) typeLine(line);
  }

  // One visit that ends with "■CONTINUAR"; answers soundArgs.
  std::string argsAfter(const std::vector<Press>& presses,
                        const std::vector<std::string>& lines = {}) {
    // The whole script is queued before the screen runs. Pointer readings and typed lines wait in
    // separate queues, so a press on "■ALTERAR" takes the next line whenever it comes, and the
    // press on "■CONTINUAR" must be the last reading.
    pressAll(presses);
    typeLines(lines);
    press(kContinue);
    EXPECT_EQ(visit(), Screen::MainMenu);
    return state.settings.soundArgs;
  }

  // A visit whose pointer script runs out after `presses`: the screen as the
  // user sees it while it waits.
  void visitUntilScriptEnds(const std::vector<Press>& presses,
                            const std::vector<std::string>& lines = {}) {
    pressAll(presses);
    typeLines(lines);
    // visit() answers nullopt when the script ran out before the screen ended. The raster then
    // holds the last thing drawn, for the caller to read.
    EXPECT_EQ(visit(), std::nullopt);
  }
};

// Every combination of the choices and the volume, straight from the switch
// builder: the switch texts are the emulator's, byte for byte, the trailing blank
// of " -stereo 2 " included.
TEST(SoundArgs, EveryCombinationGivesItsSwitches) {
  using enum SoundChoice;
  struct Case {
    SoundChoice sound;
    SoundChoice stereo;
    const char* volume;
    const char* args;
  };
  // Sound off gives its switch alone, whatever the other two say. Otherwise the stereo switch
  // comes first and the volume after it, so inverted with "5" has two blanks in the middle: the
  // one that ends " -stereo 2 " and the one that starts " -volume 5". The volume is left out when
  // it is empty or the text "10"; it is compared as text, so "010" is passed on.
  const std::vector<Case> cases = {
      {off, on, "", " -sound 0"},
      {off, off, "7", " -sound 0"},
      {off, inverted, "10", " -sound 0"},
      {on, on, "", ""},
      {on, on, "10", ""},
      {on, on, "7", " -volume 7"},
      {on, off, "", " -stereo 0"},
      {on, off, "10", " -stereo 0"},
      {on, off, "7", " -stereo 0 -volume 7"},
      {on, inverted, "", " -stereo 2 "},
      {on, inverted, "10", " -stereo 2 "},
      {on, inverted, "5", " -stereo 2  -volume 5"},
      {on, on, "010", " -volume 010"},
  };
  for (const auto& c : cases) {
    // The choices are cast to int for the failure text because a scoped enum has no output
    // operator of its own.
    EXPECT_EQ(buildSoundArgs(c.sound, c.stereo, c.volume), c.args)
        << static_cast<int>(c.sound) << " " << static_cast<int>(c.stereo) << " " << c.volume;
  }
  EXPECT_STREQ(kStereoInvertedSwitch, " -stereo 2 ");
}

// The presses of one visit, the lines typed at its volume prompts and the switches expected. A
// press on "■ALTERAR" uses up one line, so the two lists have to match in number.
struct ResultCase {
  const char* what;
  std::vector<Press> presses;
  std::vector<std::string> lines;
  std::string soundArgs;
  friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.what; }
};

class SoundArgsResult : public SoundScreenTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(SoundArgsResult, ChoicesGiveTheSwitches) {
  EXPECT_EQ(argsAfter(GetParam().presses, GetParam().lines), GetParam().soundArgs);
  // The screen must hand back colour 15, whatever colour its last drawing used.
  EXPECT_EQ(console.foreground(), 15);
}

// The cases cover what the builder's table cannot: choices replacing one another, and values that
// outlast them. Sound off hides the stereo choice and the volume without losing them, so switching
// it on again brings both back. An empty entry at the second prompt clears the "7" of the first. A
// press counts when the left bit is set, even with the right one beside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundArgsResult,
    ::testing::Values(
        ResultCase{"off", {kSoundNo}, {}, " -sound 0"},
        ResultCase{"off_wins_over_stereo_and_volume",
                   {kStereoInverted, kChangeVolume, kSoundNo},
                   {"7"},
                   " -sound 0"},
        ResultCase{"off_with_stereo_off", {kStereoNo, kSoundNo}, {}, " -sound 0"},
        ResultCase{"nothing_chosen", {}, {}, ""},
        ResultCase{"volume_10_is_left_out", {kChangeVolume}, {"10"}, ""},
        ResultCase{"volume", {kChangeVolume}, {"7"}, " -volume 7"},
        ResultCase{"stereo_off", {kStereoNo}, {}, " -stereo 0"},
        ResultCase{"stereo_off_volume_10", {kStereoNo, kChangeVolume}, {"10"}, " -stereo 0"},
        ResultCase{
            "stereo_off_volume", {kStereoNo, kChangeVolume}, {"12"}, " -stereo 0 -volume 12"},
        ResultCase{"inverted", {kStereoInverted}, {}, " -stereo 2 "},
        ResultCase{"inverted_volume_10", {kStereoInverted, kChangeVolume}, {"10"}, " -stereo 2 "},
        ResultCase{
            "inverted_volume", {kStereoInverted, kChangeVolume}, {"5"}, " -stereo 2  -volume 5"},
        ResultCase{"volume_010_kept", {kChangeVolume}, {"010"}, " -volume 010"},
        ResultCase{"volume_20_kept", {kChangeVolume}, {"20"}, " -volume 20"},
        ResultCase{"volume_with_blank_as_typed", {kChangeVolume}, {"1 2"}, " -volume 1 2"},
        ResultCase{"empty_volume_entry_clears", {kChangeVolume, kChangeVolume}, {"7", ""}, ""},
        ResultCase{"off_then_on_restores",
                   {kStereoInverted, kChangeVolume, kSoundNo, kSoundYes},
                   {"5"},
                   " -stereo 2  -volume 5"},
        ResultCase{"inverted_then_on", {kStereoInverted, kStereoYes}, {}, ""},
        ResultCase{"inverted_then_off", {kStereoInverted, kStereoNo}, {}, " -stereo 0"},
        ResultCase{"right_button_alone", {{243, 70, kRight}, {291, 102, kRight}}, {}, ""},
        ResultCase{"middle_button_alone", {{243, 70, kMiddle}}, {}, ""},
        ResultCase{"left_and_right_together", {{243, 70, kLeft | kRight}}, {}, " -sound 0"},
        ResultCase{
            "header_marks_do_not_react", {{27, 20}, {171, 20}, {331, 20}, {507, 20}}, {}, ""},
        ResultCase{"outside_every_box", {{100, 100}, {0, 0}, {639, 479}}, {}, ""}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.what; });

// Each box of the table at its corners and just outside them, by what a click
// there leaves in the switches.
struct BoxCase {
  int box;  // in kSoundBoxes
  // Presses made first, so that a hit changes something. "Yes" is where the sound starts, so its
  // box is tested after "no": a hit gives no switch and a miss leaves " -sound 0".
  std::vector<Press> before;
  std::vector<std::string> lines;
  std::string whenHit;
  std::string whenMissed;
  friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << kSoundBoxes[c.box].item; }
};

class SoundHitBox : public SoundScreenTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(SoundHitBox, BoundsAreInclusive) {
  const BoxCase& c = GetParam();
  const testing::ScreenBox& box = kSoundBoxes[c.box];
  // The four corners. Both ends of the ranges belong to the box, so a comparison that left one out
  // would fail at two of them.
  const std::vector<std::pair<int, int>> inside = {
      {box.x1, box.y1}, {box.x2, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}};
  // One pixel beyond each side, with the other coordinate still inside, so that every one of the
  // four bounds is the sole reason for a miss.
  const std::vector<std::pair<int, int>> outside = {
      {box.x1 - 1, box.y1}, {box.x2 + 1, box.y2}, {box.x1, box.y1 - 1}, {box.x2, box.y2 + 1}};
  for (const auto& [points, expected] :
       {std::pair{inside, c.whenHit}, std::pair{outside, c.whenMissed}}) {
    for (const auto& [x, y] : points) {
      // A new console and state for every point, because the volume stays in the state between
      // visits and an earlier hit would show in a later miss.
      HeadlessConsole fresh;
      ProgramState freshState(fresh);
      for (const Press& p : c.before) fresh.queuePointer({p.buttons, p.x, p.y}, p.polls);
      fresh.queuePointer({kLeft, x, y});
      fresh.queuePointer({kLeft, kContinue.x, kContinue.y});
      // When the volume box is missed no prompt opens, and the line simply stays in the queue.
      for (const std::string& line : c.lines) fresh.typeLine(line);
      runSoundScreen(fresh, freshState);
      EXPECT_EQ(freshState.settings.soundArgs, expected) << "at " << x << "," << y;
    }
  }
}

// The six boxes that change a switch. "■CONTINUAR", the seventh, changes none, so its bounds are
// tested apart, by whether the screen ends.
INSTANTIATE_TEST_SUITE_P(Cases, SoundHitBox,
                         ::testing::Values(BoxCase{0, {kSoundNo}, {}, "", " -sound 0"},
                                           BoxCase{1, {}, {}, " -sound 0", ""},
                                           BoxCase{2, {kStereoNo}, {}, "", " -stereo 0"},
                                           BoxCase{3, {}, {}, " -stereo 0", ""},
                                           BoxCase{4, {}, {}, " -stereo 2 ", ""},
                                           BoxCase{5, {}, {"7"}, " -volume 7", ""}));

// "■CONTINUAR" leaves the screen from every corner of its box, and not from
// just outside it.
TEST(SoundScreenBoxes, ContinueHasItsOwnBounds) {
  testing::expectOwnBounds(runSoundScreen, kSoundBoxes[6], "");
}

TEST_F(SoundScreenTest, DrawsTheLayout) {
  // With no reading queued the screen draws once and stops at its first poll, so this is the
  // layout before any choice.
  visitUntilScriptEnds({});
  const Raster& raster = console.raster();
  EXPECT_TRUE(cellsShow(raster, 2, 22, "■CONFIGURAR SOM", 1));
  // The label and its blanks take 23 cells, which puts the mark at column 25. With cells 8 pixels
  // wide and 16 high, that cell covers x 192 to 199 and y 64 to 79, and the box of 193 to 198 by
  // 68 to 74 lies inside it: the mark reacts, not the word after it.
  EXPECT_TRUE(cellsShow(raster, 5, 2, "Ativar som ?           ■SIM  ", 15));
  EXPECT_TRUE(cellsShow(raster, 5, 31, "■NAO", 8));
  EXPECT_TRUE(cellsShow(raster, 7, 2, "Som STEREO ?           ■SIM  ", 15));
  EXPECT_TRUE(cellsShow(raster, 7, 31, "■NAO", 8));
  EXPECT_TRUE(cellsShow(raster, 7, 37, "■INVERTIDO", 8));
  EXPECT_TRUE(cellsShow(raster, 9, 2, "Volume                 ■ALTERAR", 15));
  EXPECT_TRUE(cellsShow(raster, 11, 25, "■CONTINUAR", 14));
  for (int row : {4, 6, 8, 10, 12, 13}) EXPECT_TRUE(cellsBlank(raster, row, 1, 80));
}

// A press and the colours its row must show afterwards, 15 for the mark chosen and 8 for the
// others.
struct MarkCase {
  const char* what;
  Press press;
  int row;
  std::vector<int> colours;  // of the marks of that row, left to right
  friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.what; }
};

class SoundMarks : public SoundScreenTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SoundMarks, ChoiceShowsBright) {
  // Start from the other choice so that every mark has to change.
  const Press other = GetParam().row == 5 ? kSoundNo : kStereoInverted;
  visitUntilScriptEnds({other, GetParam().press});
  const std::vector<std::pair<int, const char*>> marks = {
      {25, "■SIM"}, {31, "■NAO"}, {37, "■INVERTIDO"}};
  // The number of colours decides how many marks are looked at: two on the sound row, three on the
  // stereo row.
  for (std::size_t i = 0; i < GetParam().colours.size(); ++i) {
    EXPECT_TRUE(cellsShow(console.raster(), GetParam().row, marks[i].first, marks[i].second,
                          GetParam().colours[i]));
  }
}

// For "sound_no" and "stereo_inverted" the first press of the test already is the choice expected,
// so the change is from the "yes" both rows start with. Their two further polls show that a button
// held on a mark leaves it chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundMarks,
    ::testing::Values(MarkCase{"sound_yes", kSoundYes, 5, {15, 8}},
                      MarkCase{"sound_no", {kSoundNo.x, kSoundNo.y, kLeft, 2}, 5, {8, 15}},
                      MarkCase{"stereo_yes", kStereoYes, 7, {15, 8, 8}},
                      MarkCase{"stereo_no", kStereoNo, 7, {8, 15, 8}},
                      MarkCase{"stereo_inverted",
                               {kStereoInverted.x, kStereoInverted.y, kLeft, 2},
                               7,
                               {8, 8, 15}}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return info.param.what; });

TEST_F(SoundScreenTest, VolumePromptOpensOnRowThirteen) {
  // No line is queued, so the visit stops inside the prompt and the raster shows it still open.
  visitUntilScriptEnds({kChangeVolume});
  // Form B: "? " after the prompt text.
  EXPECT_TRUE(cellsShow(console.raster(), 13, 2, "Volume do som (0-15) ? ", 2));
}

TEST_F(SoundScreenTest, VolumePromptIsBlankedAndTheVolumeShown) {
  visitUntilScriptEnds({kChangeVolume}, {"7"});
  // The volume is kept in the state as the text typed, apart from soundArgs, which is why it can
  // outlast the visit.
  EXPECT_EQ(state.volumeSetting, "7");
  EXPECT_TRUE(cellsBlank(console.raster(), 13, 1, 80));
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(7)", 2));
}

TEST_F(SoundScreenTest, ALongVolumeEntryIsBlankedWhole) {
  visitUntilScriptEnds({kChangeVolume}, {"1234567890123456"});
  EXPECT_TRUE(cellsBlank(console.raster(), 13, 1, 80));
}

TEST_F(SoundScreenTest, VolumeOfAnEarlierVisitIsShownAndUsed) {
  // With the sound off the volume does not reach the switches, but it is still stored, and the
  // later visits build on that.
  EXPECT_EQ(argsAfter({kSoundNo, kChangeVolume}, {"7"}), " -sound 0");

  // The choices start over, the volume stays; it shows from the first pass on.
  press({0, 0, 0});
  EXPECT_THROW(runSoundScreen(recorder, state), ScriptExhausted);
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(7)", 2));
  EXPECT_TRUE(cellsShow(console.raster(), 5, 25, "■SIM", 15));
  EXPECT_TRUE(cellsShow(console.raster(), 5, 31, "■NAO", 8));

  // Another visit with no choice gives the volume alone: the "no" of the first visit is gone and
  // the "7" is not.
  EXPECT_EQ(argsAfter({}), " -volume 7");
}

TEST_F(SoundScreenTest, FirstVisitShowsNoVolume) {
  visitUntilScriptEnds({{0, 0, 0}});
  EXPECT_TRUE(cellsShow(console.raster(), 9, 2, "Volume                 ", 15));
}

TEST_F(SoundScreenTest, NewVolumeReplacesTheOldOneOnScreen) {
  visitUntilScriptEnds({kChangeVolume, kChangeVolume}, {"12", "5"});
  // "(12)" reached column 13 and "(5)" ends at column 12, so a value drawn over the old one
  // without blanking would leave a bracket behind.
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(5)", 2));
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 13, 24));

  visitUntilScriptEnds({kChangeVolume}, {""});
  EXPECT_EQ(state.volumeSetting, "");
  // "Volume" ends at column 7; from column 8 up to the mark nothing may remain, not even empty
  // brackets.
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 8, 24));
}

TEST_F(SoundScreenTest, LongVolumeThatCoveredTheMarkGivesItBack) {
  // In full, the 16 digits and their brackets would run from column 10 to column 27, over the mark
  // at column 25.
  visitUntilScriptEnds({kChangeVolume, kChangeVolume}, {"1234567890123456", "5"});
  EXPECT_TRUE(cellsShow(console.raster(), 9, 2, "Volume", 15));
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(5)", 2));
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 13, 24));
  EXPECT_TRUE(cellsShow(console.raster(), 9, 25, "■ALTERAR", 15));
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 33, 80));
}

// A volume as long as a line may be would run, from row 9 on, over "■ALTERAR"
// and "■CONTINUAR" on every pass of the loop and leave no way out in sight.
// Shown, it keeps to the cells before "■ALTERAR"; it is used whole.
TEST_F(SoundScreenTest, LongVolumeKeepsTheMarksInSight) {
  const std::string longVolume(255, '7');
  visitUntilScriptEnds({kChangeVolume}, {longVolume});
  // The value shown has 14 cells: two brackets, nine digits and three dots. From column 10 it ends
  // at column 23, which leaves column 24 blank before the mark.
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(777777777...)", 2));
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 24, 24));
  EXPECT_TRUE(cellsShow(console.raster(), 9, 25, "■ALTERAR", 15));
  EXPECT_TRUE(cellsShow(console.raster(), 11, 25, "■CONTINUAR", 14));
  EXPECT_TRUE(cellsBlank(console.raster(), 10, 1, 80));
  EXPECT_TRUE(cellsBlank(console.raster(), 12, 1, 80));

  // A shorter one after it leaves nothing of the long one standing.
  visitUntilScriptEnds({kChangeVolume, kChangeVolume}, {longVolume, "5"});
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(5)", 2));
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 13, 24));
  EXPECT_TRUE(cellsShow(console.raster(), 11, 25, "■CONTINUAR", 14));

  // The shortening is for the display alone; the switch carries the 255 digits.
  EXPECT_EQ(argsAfter({kChangeVolume}, {longVolume}), " -volume " + longVolume);
}

TEST_F(SoundScreenTest, HeldButtonOpensThePromptAgainAfterEnter) {
  // Two polls with the button down make two prompts: the first takes "3", the second opens at once
  // and takes "4", which is the value kept. A screen that waited for the button to come up would
  // give 3.
  EXPECT_EQ(argsAfter({{kChangeVolume.x, kChangeVolume.y, kLeft, 2}}, {"3", "4"}), " -volume 4");
  // Nothing left over means that the prompts swallowed no reading and that "■CONTINUAR" was the
  // last one taken.
  EXPECT_EQ(console.pointerReadingsLeft(), 0u);
}

TEST_F(SoundScreenTest, HeldButtonWithoutASecondLineWaitsAtThePrompt) {
  // The second poll opens the prompt again with no line left. The "3" was stored when the first
  // prompt ended, so it stands while the second waits.
  visitUntilScriptEnds({{kChangeVolume.x, kChangeVolume.y, kLeft, 2}}, {"3"});
  EXPECT_EQ(state.volumeSetting, "3");
}

TEST_F(SoundScreenTest, GoldenFirstDrawn) {
  // The reading without a button takes the screen through a whole pass of its loop before the
  // picture is compared.
  visitUntilScriptEnds({{0, 0, 0}});
  testing::expectMatchesGolden(console.raster(), "sound_screen");
}

TEST_F(SoundScreenTest, GoldenAfterChoices) {
  // Joins a stereo choice and a volume, so the picture holds changed marks and a value in
  // brackets, with the prompt row blank again.
  visitUntilScriptEnds({kStereoInverted, kChangeVolume}, {"12"});
  testing::expectMatchesGolden(console.raster(), "sound_choices");
}

}  // namespace
}  // namespace vanto
