// The advanced options screen driven through the headless console: what the
// clicks and typed values leave in the option switches and on the screen.

#include <gtest/gtest.h>

#include <algorithm>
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

// Drives the options screen with scripted pointer polls and typed lines, then checks the switch
// string it leaves in the settings and the text and colours left on the raster. Input is queued
// first and consumed only when visit() runs the screen, so the order of the queueing calls is the
// order the user acts in. A script that ends with finish() leaves for the main menu; one without
// it runs dry while the screen is still up, which visit() reports as nullopt. One box table serves
// both the presses and the bounds check.
constexpr int kYesColumn = 51;  // also "■Alterar"
constexpr int kNoColumn = 59;

// Every box of the screen as a rectangle of pixels, bounds included: the one
// table that the presses and the bounds check use.
constexpr testing::ScreenBox kOptionsBoxes[] = {
    {"7 Alterar", 401, 406, 100, 106}, {"8 Alterar", 401, 406, 116, 122},
    {"9 Alterar", 401, 406, 132, 138}, {"10 Alterar", 401, 406, 148, 154},
    {"11 SIM", 401, 406, 164, 170},    {"11 NAO", 465, 470, 164, 170},
    {"12 SIM", 401, 406, 180, 186},    {"12 NAO", 465, 470, 180, 186},
    {"13 SIM", 401, 406, 196, 202},    {"13 NAO", 465, 470, 196, 202},
    {"14 SIM", 401, 406, 212, 218},    {"14 NAO", 465, 470, 212, 218},
    {"15 SIM", 401, 406, 228, 234},    {"15 NAO", 465, 470, 228, 234},
    {"16 SIM", 401, 406, 244, 250},    {"16 NAO", 465, 470, 244, 250},
    {"17 SIM", 401, 406, 260, 266},    {"17 NAO", 465, 470, 260, 266},
    {"18 SIM", 401, 406, 276, 282},    {"18 NAO", 465, 470, 276, 282},
    {"CONCLUIDO", 49, 54, 340, 346},
};

// Probes two opposite corners and four points one pixel outside for each box, with a fresh console
// and state per probe, so no press can affect the next. The typed "1" answers the prompt that an
// Alterar box opens.
TEST(OptionsScreenBoxes, EveryBoxHasItsOwnBounds) {
  for (const testing::ScreenBox& box : kOptionsBoxes) {
    testing::expectOwnBounds(runOptionsScreen, box, "1");
  }
}

// The box of the mark at cell (row, column), from the table.
const testing::ScreenBox& boxAt(int row, int column) {
  // Turns a 1-based cell into a pixel inside its mark: row 7, column 51 gives x = 404 and y = 103,
  // within 401-406 and 100-106. Column 59 gives 468 and column 7 gives 52, so the No marks and
  // CONCLUIDO resolve the same way.
  const int x = 8 * column - 4;
  const int y = 16 * row - 9;
  for (const testing::ScreenBox& box : kOptionsBoxes) {
    if (x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2) return box;
  }
  // ADD_FAILURE marks the test failed without leaving the function, which must still return a
  // reference; the first box serves only to let the run continue.
  ADD_FAILURE() << "no box at row " << row << ", column " << column;
  return kOptionsBoxes[0];
}

class OptionsScreenTest : public testing::ScreenFixture {
 protected:
  OptionsScreenTest() : ScreenFixture(runOptionsScreen) {}

  void pressMark(int row, int column, int polls = 1, int buttons = kLeftButton) {
    press(boxAt(row, column), polls, buttons);
  }
  // Queues the press that opens the row's prompt and the line that answers it. An empty `typed`
  // still queues an entry, which clears the row's value.
  void enterValue(int row, const std::string& typed) {
    pressMark(row, kYesColumn);
    typeLine(typed);
  }
  void answerYes(int row) { pressMark(row, kYesColumn); }
  void answerNo(int row) { pressMark(row, kNoColumn); }
  // Presses CONCLUIDO at row 22, column 7; needed wherever a test expects the screen to leave and
  // store its switches.
  void finish() { pressMark(22, 7); }
};

// One click or one typed value on one row, and the switches it leaves.
struct RowCase {
  const char* what;
  int row;
  int column;
  const char* typed;  // nullptr on the yes/no rows
  // Compared exactly, blanks included: a value switch has only a leading blank, a yes/no switch
  // has one on both sides. Two yes/no switches in a row are therefore separated by two blanks.
  const char* optionArgs;
};

class OptionsRowTest : public OptionsScreenTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(OptionsRowTest, RowGivesItsSwitch) {
  const RowCase& c = GetParam();
  pressMark(c.row, c.column);
  // nullptr and "" differ here: a yes/no row opens no prompt and queues no line, while the
  // emptyValue case does answer its prompt, with nothing.
  if (c.typed != nullptr) typeLine(c.typed);
  finish();

  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state.settings.optionArgs, c.optionArgs);
}

// Only the answer that departs from the default yields a switch: No on rows 11, 12, 16, 17 and 18,
// Yes on rows 13 to 15. The lambda turns `what` into the test name, so it must be unique and hold
// only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    EachRow, OptionsRowTest,
    ::testing::Values(
        RowCase{"vblankFrequency", 7, kYesColumn, "50", " -ifreq 50"},
        RowCase{"vblankPeriod", 8, kYesColumn, "70000", " -vp 70000"},
        RowCase{"refreshPeriod", 9, kYesColumn, "3", " -up 3"},
        RowCase{"gameGenieCode", 10, kYesColumn, "00A-17B-C49", " -cheat 00A-17B-C49"},
        RowCase{"emptyValue", 7, kYesColumn, "", ""},
        RowCase{"valueWithBlanks", 10, kYesColumn, "00A-17B  C49 ", " -cheat 00A-17B  C49 "},
        RowCase{"waitForRefreshNo", 11, kNoColumn, nullptr, " -nodelay "},
        RowCase{"waitForRefreshYes", 11, kYesColumn, nullptr, ""},
        RowCase{"checkRomCrcNo", 12, kNoColumn, nullptr, " -nocrc "},
        RowCase{"checkRomCrcYes", 12, kYesColumn, nullptr, ""},
        RowCase{"bgCaptureModeYes", 13, kYesColumn, nullptr, " -csw "},
        RowCase{"bgCaptureModeNo", 13, kNoColumn, nullptr, ""},
        RowCase{"twoPlayersSgbYes", 14, kYesColumn, nullptr, " -2p "},
        RowCase{"twoPlayersSgbNo", 14, kNoColumn, nullptr, ""},
        RowCase{"twoPlayersJoystickYes", 15, kYesColumn, nullptr, " -2pk "},
        RowCase{"twoPlayersJoystickNo", 15, kNoColumn, nullptr, ""},
        RowCase{"useJoystickNo", 16, kNoColumn, nullptr, " -nojoy "},
        RowCase{"useJoystickYes", 16, kYesColumn, nullptr, ""},
        RowCase{"useSuperGameBoyNo", 17, kNoColumn, nullptr, " -nosgb "},
        RowCase{"useSuperGameBoyYes", 17, kYesColumn, nullptr, ""},
        RowCase{"useGameBoyColorNo", 18, kNoColumn, nullptr, " -nocgb "},
        RowCase{"useGameBoyColorYes", 18, kYesColumn, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(OptionsScreenTest, UntouchedRowsGiveNothing) {
  finish();
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state.settings.optionArgs, "");
}

// Row 11 ends on No and row 13 on Yes, so both give their switch; row 16 returns to Yes, its
// default, and must leave no trace of the No in between.
TEST_F(OptionsScreenTest, TheLastAnswerOfARowCounts) {
  answerYes(11);
  answerNo(11);
  answerNo(13);
  answerYes(13);
  answerYes(16);
  answerNo(16);
  answerYes(16);
  finish();
  visit();
  EXPECT_EQ(state.settings.optionArgs, " -nodelay  -csw ");
}

// Clicks run from row 18 up to row 7 while the expected string runs from row 7 down, so appending
// switches as they are clicked would fail.
TEST_F(OptionsScreenTest, AllTwelveRowsInRowOrderWhateverTheClickOrder) {
  answerNo(18);
  answerNo(17);
  answerNo(16);
  answerYes(15);
  answerYes(14);
  answerYes(13);
  answerNo(12);
  answerNo(11);
  enterValue(10, "ABC-DEF");
  enterValue(9, "2");
  enterValue(8, "69000");
  enterValue(7, "59");
  finish();
  visit();
  EXPECT_EQ(state.settings.optionArgs,
            " -ifreq 59 -vp 69000 -up 2 -cheat ABC-DEF"
            " -nodelay  -nocrc  -csw  -2p  -2pk  -nojoy  -nosgb  -nocgb ");
}

TEST_F(OptionsScreenTest, AnEmptyEntryTakesAValueBack) {
  enterValue(7, "60");
  enterValue(7, "");
  enterValue(8, "1");
  enterValue(8, "2");
  finish();
  visit();
  EXPECT_EQ(state.settings.optionArgs, " -vp 2");
}

TEST_F(OptionsScreenTest, EveryVisitStartsAfresh) {
  enterValue(9, "7");
  answerNo(12);
  finish();
  visit();
  // Establishes that the first visit really stored something; otherwise the empty result of the
  // second would prove nothing.
  ASSERT_EQ(state.settings.optionArgs, " -up 7 -nocrc ");

  finish();
  visit();
  EXPECT_EQ(state.settings.optionArgs, "");
  // Columns 64 to 80 are where a row shows its prompt and value; 17 blanks mean nothing of the
  // earlier "7" is drawn.
  EXPECT_EQ(shownAt(9, 64, 17), std::string(17, ' '));
  EXPECT_EQ(colourAt(12, kYesColumn), 7);
  EXPECT_EQ(colourAt(12, kNoColumn), 7);
}

TEST_F(OptionsScreenTest, AnswerShowsInYellowTheOtherInGrey) {
  answerYes(13);
  answerNo(17);
  EXPECT_EQ(visit(), std::nullopt);
  EXPECT_EQ(colourAt(13, kYesColumn), 14);
  EXPECT_EQ(colourAt(13, kNoColumn), 7);
  EXPECT_EQ(colourAt(17, kYesColumn), 7);
  EXPECT_EQ(colourAt(17, kNoColumn), 14);
  // The raster reads back as code page 850 bytes, hence the conversion. The second mark sits 8
  // cells after the first, at column 59, matching kNoColumn.
  EXPECT_EQ(shownAt(13, 51, 12), cp850::fromUtf8("■SIM    ■NAO"));
}

TEST_F(OptionsScreenTest, RowsAsDrawn) {
  EXPECT_EQ(visit(), std::nullopt);
  EXPECT_EQ(shownAt(5, 1, 33), cp850::fromUtf8("Configurações avançadas(Padrões):"));
  EXPECT_EQ(shownAt(8, 1, 58),
            cp850::fromUtf8(" Periodo de interrupção do VBLANK (69905 Ciclos)  ■Alterar"));
  // The label takes 27 cells and the 23 blanks fill it to column 50, which puts the Yes mark at
  // column 51.
  EXPECT_EQ(shownAt(15, 1, 62),
            cp850::fromUtf8(" 2 Jogadores, 1 no Joystick" + std::string(23, ' ') + "■SIM    ■NAO"));
  EXPECT_EQ(colourAt(15, 2), 7);
  EXPECT_EQ(shownAt(22, 1, 17), cp850::fromUtf8("      ■ CONCLUIDO"));
  EXPECT_EQ(colourAt(22, 7), 15);
}

TEST_F(OptionsScreenTest, PromptAndValueStayOnTheRow) {
  enterValue(7, "60");
  enterValue(8, "70000");
  enterValue(9, "5");
  EXPECT_EQ(visit(), std::nullopt);
  EXPECT_EQ(shownAt(7, 64, 7), "Hz ? 60");
  EXPECT_EQ(colourAt(7, 64), 2);
  EXPECT_EQ(shownAt(8, 64, 14), "Ciclos ? 70000");
  EXPECT_EQ(shownAt(9, 64, 3), "? 5");
  EXPECT_EQ(recorder.countCalls("inputLine"), 3u);
  for (const char* prompt : {"Hz ,B", "Ciclos ,B", ",B"}) {
    EXPECT_NE(std::find(recorder.calls().begin(), recorder.calls().end(),
                        testing::RecordedCall{"inputLine", prompt}),
              recorder.calls().end())
        << prompt;
  }
}

TEST_F(OptionsScreenTest, AShorterEntryLeavesNothingOfTheLongerOne) {
  enterValue(8, "123456");
  enterValue(8, "7");
  EXPECT_EQ(visit(), std::nullopt);
  // "Ciclos ? 7" takes 10 cells and the 7 blanks reach column 80, covering every cell the longer
  // value had used.
  EXPECT_EQ(shownAt(8, 64, 17), "Ciclos ? 7" + std::string(7, ' '));
}

// A value too long for its row runs on from column 1 of the rows below; once it is
// entered those rows show their own labels and answers again, and the whole value
// still reaches the switches.
TEST_F(OptionsScreenTest, ALongValueLeavesTheRowsBelowReadable) {
  answerNo(11);
  enterValue(8, "123456789012345");           // 7 characters past column 80
  enterValue(10, "00A-17B-C49+01B-2AC-E6A");  // 8 past it, over row 11's label
  finish();
  EXPECT_EQ(visit(), Screen::MainMenu);
  // Stops at column 63 because the prompt and value area begins at 64; row 11 below can be
  // compared over its full width.
  EXPECT_EQ(shownAt(9, 1, 63), cp850::fromUtf8(" Periodo de interrupção do REFRESH (0)" +
                                               std::string(12, ' ') + "■Alterar     "));
  EXPECT_EQ(shownAt(11, 1, 80), cp850::fromUtf8(" Espera do REFRESH" + std::string(32, ' ') +
                                                "■SIM    ■NAO" + std::string(18, ' ')));
  // Redrawing the row must bring back the answer given before the overflow, not just the label: No
  // stays yellow and Yes grey.
  EXPECT_EQ(colourAt(11, kYesColumn), 7);
  EXPECT_EQ(colourAt(11, kNoColumn), 14);
  // The prompt takes 9 cells from column 64, leaving room for 8 of the 15 digits on the row.
  EXPECT_EQ(shownAt(8, 64, 17), "Ciclos ? 12345678");
  EXPECT_EQ(state.settings.optionArgs,
            " -vp 123456789012345 -cheat 00A-17B-C49+01B-2AC-E6A -nodelay ");
}

TEST_F(OptionsScreenTest, HeldButtonOpensThePromptAgainAfterEnter) {
  pressMark(10, kYesColumn, 2);
  typeLine("AAA");
  EXPECT_EQ(visit(), std::nullopt);  // the second poll asked for a second line

  // Both polls now find a line: the first stores "AAA", the second reopens the prompt and "BBB"
  // replaces it.
  pressMark(10, kYesColumn, 2);
  typeLine("AAA");
  typeLine("BBB");
  finish();
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state.settings.optionArgs, " -cheat BBB");
}

TEST_F(OptionsScreenTest, RightButtonAloneDoesNothing) {
  pressMark(11, kNoColumn, 1, kRightButton);
  pressMark(7, kYesColumn, 1, kRightButton);
  pressMark(22, 7, 1, kRightButton);
  // nullopt also shows that the right button on CONCLUIDO did not leave the screen; the left press
  // queued next does.
  EXPECT_EQ(visit(), std::nullopt);
  finish();
  visit();
  EXPECT_EQ(state.settings.optionArgs, "");
  EXPECT_EQ(colourAt(11, kNoColumn), 7);
}

TEST_F(OptionsScreenTest, HeaderMarksDoNotReact) {
  // Gives pixels directly, since these header marks are not in the table and boxAt would report a
  // failure. y = 23 is the mark height of row 2, by the same formula.
  for (int column : {4, 22, 42, 64}) press(8 * column - 4, 23);
  EXPECT_EQ(visit(), std::nullopt);
}

TEST_F(OptionsScreenTest, LooksAsFirstDrawn) {
  EXPECT_EQ(visit(), std::nullopt);
  testing::expectMatchesGolden(console.raster(), "options_first_drawn");
}

// Mixes entered values with answers of both kinds. Row 16's Yes adds no switch, so here the
// picture is what covers it.
TEST_F(OptionsScreenTest, LooksAfterSomeChoices) {
  enterValue(7, "59");
  enterValue(10, "ABC-DEF");
  answerNo(12);
  answerYes(13);
  answerYes(16);
  EXPECT_EQ(visit(), std::nullopt);
  testing::expectMatchesGolden(console.raster(), "options_after_choices");
}

}  // namespace
}  // namespace vanto
