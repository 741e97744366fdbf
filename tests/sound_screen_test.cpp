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
#include "support/call_recorder.hpp"
#include "support/cell_reader.hpp"
#include "support/golden.hpp"

namespace vanto {
namespace {

using testing::cellsBlank;
using testing::cellsShow;

// Runs the sound screen against queued pointer readings and typed lines, then checks the switches
// left in the state, the recorded console calls and the cells on the raster. A script either ends
// on the continue box, which returns to the main menu, or runs out, which throws ScriptExhausted
// and leaves the waiting screen to be looked at. Readings and lines must therefore be queued
// before the screen is run. The tables of cases cover the switches, box bounds, mark colours and
// redraw order, and the single tests after them deal mainly with the volume prompt and repeated
// visits.
constexpr int kLeft = 1;
constexpr int kRight = 2;
// Each button is a bit of its own, so a reading can hold several: kLeft | kRight is 3 and still
// counts as a left press.
constexpr int kMiddle = 4;

// With the defaults, {100, 100} is one left click. A larger polls repeats the same reading, which
// is how a held button is played.
struct Press {
  int x;
  int y;
  int buttons = kLeft;
  int polls = 1;
};

// A point inside each box.
constexpr Press kSoundYes{195, 70};
// With cells 8 pixels wide, x picks the column of the mark: 195 is in column 25 (192 to 199), 243
// in column 31 and 291 in column 37.
constexpr Press kSoundNo{243, 70};
constexpr Press kStereoYes{195, 102};
constexpr Press kStereoNo{243, 102};
constexpr Press kStereoInverted{291, 102};
constexpr Press kChangeVolume{195, 134};
constexpr Press kContinue{195, 168};

class SoundScreenTest : public ::testing::Test {
 protected:
  SoundScreenTest() : state(console) {}

  // A pointer reading takes the buttons first, while Press has them after the position.
  void press(const Press& p) { console.queuePointer({p.buttons, p.x, p.y}, p.polls); }
  void pressAll(const std::vector<Press>& presses) {
    for (const Press& p : presses) press(p);
  }
  // Lines wait in a queue apart from the pointer readings and are used only when a prompt asks for
  // one, so their order counts but not their place among the presses.
  void typeLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) console.typeLine(line);
  }

  // One visit that ends with "■CONTINUAR"; answers soundArgs.
  std::string visit(const std::vector<Press>& presses, const std::vector<std::string>& lines = {}) {
    pressAll(presses);
    typeLines(lines);
    // Queued last, so that all the presses are read before the screen is left.
    press(kContinue);
    EXPECT_EQ(runSoundScreen(recorder, state), Screen::MainMenu);
    return state.settings.soundArgs;
  }

  // A visit whose pointer script runs out after `presses`: the screen as the
  // user sees it while it waits.
  void visitUntilScriptEnds(const std::vector<Press>& presses,
                            const std::vector<std::string>& lines = {}) {
    pressAll(presses);
    typeLines(lines);
    // The exception is caught here, so the test can go on to examine the console, the recorder and
    // the state as they stood when the script ended.
    EXPECT_THROW(runSoundScreen(recorder, state), ScriptExhausted);
  }

  // The console must be declared first: members are built in this order, and the recorder and the
  // state are both constructed from it. The screen draws through the recorder, so calls are logged
  // while their effect shows up on this console.
  HeadlessConsole console;
  testing::CallRecorder recorder{console};
  ProgramState state;
};

struct ResultCase {
  const char* what;
  std::vector<Press> presses;
  std::vector<std::string> lines;
  std::string soundArgs;
  // GoogleTest finds this by argument lookup and prints the case name in failures instead of the
  // bytes of the struct.
  friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.what; }
};

class SoundArgsResult : public SoundScreenTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(SoundArgsResult, ChoicesGiveTheSwitches) {
  EXPECT_EQ(visit(GetParam().presses, GetParam().lines), GetParam().soundArgs);
  // The screen leaves colour 15 behind whatever was clicked, even after a volume prompt, which
  // draws in colour 2.
  EXPECT_EQ(console.foreground(), 15);
}

// Sound off drops all other switches but does not forget the choices, so turning it on again
// brings them back. The volume is compared as text: "10" is left out, while "010" is kept although
// it is the same number. " -stereo 2 " ends in a blank and " -volume 5" starts with one, hence the
// two blanks between them. What was typed goes in unchanged, without a check against the 0-15 of
// the prompt.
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

struct BoxCase {
  const char* what;
  int x1, x2, y1, y2;
  // Choices made ahead of the tested point. They are needed where a hit would only repeat the
  // starting state: sound is on at first, so "sound_yes" begins with kSoundNo, and a hit then
  // shows as "" and a miss as " -sound 0".
  std::vector<Press> before;
  std::vector<std::string> lines;
  std::string whenHit;
  std::string whenMissed;
  friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }
};

class SoundHitBox : public SoundScreenTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(SoundHitBox, BoundsAreInclusive) {
  const BoxCase& c = GetParam();
  // The four corners, each of which must still count as a hit.
  const std::vector<std::pair<int, int>> inside = {
      {c.x1, c.y1}, {c.x2, c.y1}, {c.x1, c.y2}, {c.x2, c.y2}};
  // One pixel beyond each side in turn, with the other coordinate still in range. For x 193 to 198
  // and y 68 to 74 these are (192, 68), (199, 74), (193, 67) and (198, 75).
  const std::vector<std::pair<int, int>> outside = {
      {c.x1 - 1, c.y1}, {c.x2 + 1, c.y2}, {c.x1, c.y1 - 1}, {c.x2, c.y2 + 1}};
  for (const auto& [points, expected] :
       {std::pair{inside, c.whenHit}, std::pair{outside, c.whenMissed}}) {
    for (const auto& [x, y] : points) {
      // Every point gets its own console and state. The volume outlives a visit, and a miss leaves
      // its typed line unused, so shared objects would carry one point's outcome into the next.
      HeadlessConsole fresh;
      ProgramState freshState(fresh);
      for (const Press& p : c.before) fresh.queuePointer({p.buttons, p.x, p.y}, p.polls);
      fresh.queuePointer({kLeft, x, y});
      fresh.queuePointer({kLeft, kContinue.x, kContinue.y});
      // Queued for misses too. A point outside the volume box opens no prompt, so the line is
      // never read and the result stays "".
      for (const std::string& line : c.lines) fresh.typeLine(line);
      runSoundScreen(fresh, freshState);
      EXPECT_EQ(freshState.settings.soundArgs, expected) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundHitBox,
    ::testing::Values(BoxCase{"sound_yes", 193, 198, 68, 74, {kSoundNo}, {}, "", " -sound 0"},
                      BoxCase{"sound_no", 241, 246, 68, 74, {}, {}, " -sound 0", ""},
                      BoxCase{"stereo_yes", 193, 198, 100, 106, {kStereoNo}, {}, "", " -stereo 0"},
                      BoxCase{"stereo_no", 241, 246, 100, 106, {}, {}, " -stereo 0", ""},
                      BoxCase{"stereo_inverted", 289, 294, 100, 106, {}, {}, " -stereo 2 ", ""},
                      BoxCase{"change_volume", 193, 198, 132, 138, {}, {"7"}, " -volume 7", ""}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.what; });

// Rows 164 to 172 make nine pixels, against seven for the other boxes (68 to 74, for example). The
// box needs its own test because hitting it ends the visit instead of changing a switch.
TEST_F(SoundScreenTest, ContinueBoxIsNinePixelsHigh) {
  for (const auto& [x, y] : {std::pair{193, 164}, {198, 164}, {193, 172}, {198, 172}}) {
    HeadlessConsole fresh;
    ProgramState freshState(fresh);
    fresh.queuePointer({kLeft, x, y});
    EXPECT_EQ(runSoundScreen(fresh, freshState), Screen::MainMenu) << "at " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{192, 164}, {199, 172}, {193, 163}, {198, 173}}) {
    HeadlessConsole fresh;
    ProgramState freshState(fresh);
    fresh.queuePointer({kLeft, x, y});
    // The only reading missed the box, so the screen asks for another one and the script has none.
    EXPECT_THROW(runSoundScreen(fresh, freshState), ScriptExhausted) << "at " << x << "," << y;
  }
}

TEST_F(SoundScreenTest, DrawsTheLayout) {
  // Without a single reading the run stops at the first poll, before any choice can redraw a mark.
  visitUntilScriptEnds({});
  const Raster& raster = console.raster();
  EXPECT_TRUE(cellsShow(raster, 2, 22, "■CONFIGURAR SOM", 1));
  // The caption is padded to 23 cells, which puts the mark at 2 + 23 = column 25. "■SIM" shares
  // the bright colour 15 because sound starts switched on, while the mark not chosen is drawn in
  // 8.
  EXPECT_TRUE(cellsShow(raster, 5, 2, "Ativar som ?           ■SIM  ", 15));
  EXPECT_TRUE(cellsShow(raster, 5, 31, "■NAO", 8));
  EXPECT_TRUE(cellsShow(raster, 7, 2, "Som STEREO ?           ■SIM  ", 15));
  EXPECT_TRUE(cellsShow(raster, 7, 31, "■NAO", 8));
  EXPECT_TRUE(cellsShow(raster, 7, 37, "■INVERTIDO", 8));
  EXPECT_TRUE(cellsShow(raster, 9, 2, "Volume                 ■ALTERAR", 15));
  EXPECT_TRUE(cellsShow(raster, 11, 25, "■CONTINUAR", 14));
  // Row 13 is where the volume prompt opens, so it has to be empty until then.
  for (int row : {4, 6, 8, 10, 12, 13}) EXPECT_TRUE(cellsBlank(raster, row, 1, 80));
}

struct MarkCase {
  const char* what;
  Press press;
  int row;
  // Its length also sets how many marks are checked: two on row 5, three on row 7.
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
  // The loop is bounded by the colours and not by the marks, as row 5 has no "■INVERTIDO".
  for (std::size_t i = 0; i < GetParam().colours.size(); ++i) {
    EXPECT_TRUE(cellsShow(console.raster(), GetParam().row, marks[i].first, marks[i].second,
                          GetParam().colours[i]));
  }
}

// "sound_no" and "stereo_inverted" start from the very choice they test, so it is read three times
// in all, once as the start and twice from the two polls. The mark must stay bright: a repeated
// choice does not toggle.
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

// The calls are those expected after the layout is complete, not from the start of the run.
struct RedrawCase {
  const char* what;
  Press press;
  std::vector<std::string> lines;
  std::vector<testing::RecordedCall> calls;  // texts in UTF-8
  friend void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.what; }
};

class SoundRedraw : public SoundScreenTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(SoundRedraw, ActionDrawsInItsOrder) {
  visitUntilScriptEnds({GetParam().press}, GetParam().lines);
  const std::vector<testing::RecordedCall>& calls = recorder.calls();
  // This text is the last thing the layout prints, so it separates the first drawing from what the
  // click causes.
  const testing::RecordedCall layoutEnd{"printLine", cp850::fromUtf8("■CONTINUAR")};
  const auto end = std::find(calls.begin(), calls.end(), layoutEnd);
  // Has to stop the test, since end + 1 below would step past the end of the list.
  ASSERT_NE(end, calls.end());
  std::vector<testing::RecordedCall> expected;
  for (const testing::RecordedCall& call : GetParam().calls) {
    expected.push_back({call.name, cp850::fromUtf8(call.args)});
  }
  // Whole lists are compared, so an extra call fails as well as a missing or misplaced one.
  EXPECT_EQ(std::vector<testing::RecordedCall>(end + 1, calls.end()), expected);
}

// Each choice redraws its whole group, "■NAO" before "■SIM", whether or not a mark changes colour.
// The prompt is wiped by printing its text again, padded with blanks, in colour 0. The volume
// follows in colour 2, in brackets at row 9, column 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundRedraw,
    ::testing::Values(RedrawCase{"sound_yes",
                                 kSoundYes,
                                 {},
                                 {{"locate", "5,31"},
                                  {"setTextColor", "8"},
                                  {"printLine", "■NAO"},
                                  {"locate", "5,25"},
                                  {"setTextColor", "15"},
                                  {"printLine", "■SIM"}}},
                      RedrawCase{"sound_no",
                                 kSoundNo,
                                 {},
                                 {{"locate", "5,31"},
                                  {"setTextColor", "15"},
                                  {"printLine", "■NAO"},
                                  {"locate", "5,25"},
                                  {"setTextColor", "8"},
                                  {"printLine", "■SIM"}}},
                      RedrawCase{"stereo_yes",
                                 kStereoYes,
                                 {},
                                 {{"locate", "7,31"},
                                  {"setTextColor", "8"},
                                  {"printLine", "■NAO"},
                                  {"locate", "7,25"},
                                  {"setTextColor", "15"},
                                  {"printLine", "■SIM"},
                                  {"locate", "7,37"},
                                  {"setTextColor", "8"},
                                  {"printLine", "■INVERTIDO"}}},
                      RedrawCase{"stereo_no",
                                 kStereoNo,
                                 {},
                                 {{"locate", "7,31"},
                                  {"setTextColor", "15"},
                                  {"printLine", "■NAO"},
                                  {"locate", "7,25"},
                                  {"setTextColor", "8"},
                                  {"printLine", "■SIM"},
                                  {"locate", "7,37"},
                                  {"setTextColor", "8"},
                                  {"printLine", "■INVERTIDO"}}},
                      RedrawCase{"stereo_inverted",
                                 kStereoInverted,
                                 {},
                                 {{"locate", "7,31"},
                                  {"setTextColor", "8"},
                                  {"printLine", "■NAO"},
                                  {"locate", "7,25"},
                                  {"setTextColor", "8"},
                                  {"printLine", "■SIM"},
                                  {"locate", "7,37"},
                                  {"setTextColor", "15"},
                                  {"printLine", "■INVERTIDO"}}},
                      RedrawCase{"volume_prompt",
                                 kChangeVolume,
                                 {"7"},
                                 {{"locate", "13,2"},
                                  {"setTextColor", "2"},
                                  {"inputLine", "Volume do som (0-15) ,B"},
                                  {"locate", "13,2"},
                                  {"setTextColor", "0"},
                                  {"printLine", "Volume do som (0-15)               "},
                                  {"setTextColor", "2"},
                                  {"locate", "9,10"},
                                  {"printLine", "(7)"}}}),
    [](const ::testing::TestParamInfo<RedrawCase>& info) { return info.param.what; });

TEST_F(SoundScreenTest, VolumePromptOpensOnRowThirteen) {
  // No line is typed, so the run stops inside the prompt, before it can be wiped.
  visitUntilScriptEnds({kChangeVolume});
  // Form B: "? " after the prompt text.
  EXPECT_TRUE(cellsShow(console.raster(), 13, 2, "Volume do som (0-15) ? ", 2));
}

TEST_F(SoundScreenTest, VolumePromptIsBlankedAndTheVolumeShown) {
  visitUntilScriptEnds({kChangeVolume}, {"7"});
  EXPECT_EQ(state.volumeSetting, "7");
  EXPECT_TRUE(cellsBlank(console.raster(), 13, 1, 80));
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(7)", 2));
}

// The prompt covers columns 2 to 24, so the 16 typed characters run from 25 to 40. The blanking
// has to follow the length of the entry.
TEST_F(SoundScreenTest, ALongVolumeEntryIsBlankedWhole) {
  visitUntilScriptEnds({kChangeVolume}, {"1234567890123456"});
  EXPECT_TRUE(cellsBlank(console.raster(), 13, 1, 80));
}

TEST_F(SoundScreenTest, VolumeOfAnEarlierVisitIsShownAndUsed) {
  // The volume does not appear in the switches while sound is off, but it is still stored in the
  // state for later visits.
  EXPECT_EQ(visit({kSoundNo, kChangeVolume}, {"7"}), " -sound 0");

  // The choices start over, the volume stays; it shows from the first pass on.
  press({0, 0, 0});
  EXPECT_THROW(runSoundScreen(recorder, state), ScriptExhausted);
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(7)", 2));
  // Sound was switched off on the last visit, and the marks show it on again.
  EXPECT_TRUE(cellsShow(console.raster(), 5, 25, "■SIM", 15));
  EXPECT_TRUE(cellsShow(console.raster(), 5, 31, "■NAO", 8));

  // Neither the volume nor the sound is touched on this visit, so the switch can only come from
  // the stored volume.
  EXPECT_EQ(visit({}), " -volume 7");
}

// With no volume stored the cells up to the mark stay blank; not even an empty pair of brackets is
// drawn.
TEST_F(SoundScreenTest, FirstVisitShowsNoVolume) {
  visitUntilScriptEnds({{0, 0, 0}});
  EXPECT_TRUE(cellsShow(console.raster(), 9, 2, "Volume                 ", 15));
}

TEST_F(SoundScreenTest, NewVolumeReplacesTheOldOneOnScreen) {
  visitUntilScriptEnds({kChangeVolume, kChangeVolume}, {"12", "5"});
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(5)", 2));
  // "(12)" ends at column 13 and "(5)" at column 12, so without clearing, the old closing bracket
  // would remain at 13.
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 13, 24));

  visitUntilScriptEnds({kChangeVolume}, {""});
  EXPECT_EQ(state.volumeSetting, "");
  // An empty entry removes the brackets too. The check begins at column 8, right behind "Volume".
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 8, 24));
}

TEST_F(SoundScreenTest, LongVolumeThatCoveredTheMarkGivesItBack) {
  // In brackets the first entry is 18 cells long and runs from column 10 to 27, over the mark that
  // starts at 25.
  visitUntilScriptEnds({kChangeVolume, kChangeVolume}, {"1234567890123456", "5"});
  EXPECT_TRUE(cellsShow(console.raster(), 9, 2, "Volume", 15));
  EXPECT_TRUE(cellsShow(console.raster(), 9, 10, "(5)", 2));
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 13, 24));
  // The mark has to be printed again, since clearing the old volume alone would leave a hole in
  // it.
  EXPECT_TRUE(cellsShow(console.raster(), 9, 25, "■ALTERAR", 15));
  // "■ALTERAR" ends at column 32, and nothing may be left behind it.
  EXPECT_TRUE(cellsBlank(console.raster(), 9, 33, 80));
}

TEST_F(SoundScreenTest, HeldButtonOpensThePromptAgainAfterEnter) {
  EXPECT_EQ(visit({{kChangeVolume.x, kChangeVolume.y, kLeft, 2}}, {"3", "4"}), " -volume 4");
  // Both polls of the held button and the final press were read, so the second prompt came from
  // the second poll and no reading was skipped.
  EXPECT_EQ(console.pointerReadingsLeft(), 0u);
}

TEST_F(SoundScreenTest, HeldButtonWithoutASecondLineWaitsAtThePrompt) {
  visitUntilScriptEnds({{kChangeVolume.x, kChangeVolume.y, kLeft, 2}}, {"3"});
  // The first entry is stored as soon as its prompt ends, and waiting at the second prompt does
  // not undo it.
  EXPECT_EQ(state.volumeSetting, "3");
}

TEST_F(SoundScreenTest, GoldenFirstDrawn) {
  // One pass with no button, so the picture includes whatever the loop draws before a choice is
  // made.
  visitUntilScriptEnds({{0, 0, 0}});
  testing::expectMatchesGolden(console.raster(), "sound_screen");
}

TEST_F(SoundScreenTest, GoldenAfterChoices) {
  // The prompt was answered, so the picture shows the volume and the changed stereo marks with the
  // prompt row already wiped.
  visitUntilScriptEnds({kStereoInverted, kChangeVolume}, {"12"});
  testing::expectMatchesGolden(console.raster(), "sound_choices");
}

}  // namespace
}  // namespace vanto
