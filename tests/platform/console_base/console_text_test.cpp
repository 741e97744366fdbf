// The text services of the raster console: cells, wrap, scroll, the column-80
// rule of printLine, and the prompts and colour of typed lines (what the keys do
// to a line is in console_line_editing_test.cpp).

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "support/cell_reader.hpp"

namespace vanto {
namespace {

using testing::cellColour;
using testing::screenText;

// Each test starts with a console of its own, already in graphics mode, which puts the cursor at
// 1,1 and the colour at 15. The tests print or type through the console and then judge the result
// by reading cells back out of the raster, together with the cursor position, so text that is
// accepted but drawn wrongly still fails.
class ConsoleText : public ::testing::Test {
 protected:
  void SetUp() override { console.setGraphicsMode(); }

  std::string row(int r, int column = 1, int length = 80) const {
    return screenText(console.raster(), r, column, length);
  }
  void expectCursor(int r, int c) const {
    EXPECT_EQ(console.cursorRow(), r);
    EXPECT_EQ(console.cursorColumn(), c);
  }

  HeadlessConsole console;
};

TEST_F(ConsoleText, PrintTextDrawsEachByteInTheForegroundOnBlack) {
  console.setTextColor(14);
  console.locate(3, 10);
  // fromUtf8 gives one byte per character, so the nine characters fill columns 10 to 18 and the
  // cursor stops at 19, although the UTF-8 literal is longer.
  console.printText(cp850::fromUtf8("Versão ■♦"));
  EXPECT_EQ(row(3, 10, 9), cp850::fromUtf8("Versão ■♦"));
  for (int c : {10, 15, 17, 18}) EXPECT_EQ(cellColour(console.raster(), 3, c), 14) << c;
  EXPECT_EQ(cellColour(console.raster(), 3, 16), 0);  // the blank
  expectCursor(3, 19);
}

TEST_F(ConsoleText, TextInColourZeroErasesTheCells) {
  console.locate(5, 1);
  console.printText("XXXX");
  console.setTextColor(0);
  console.locate(5, 2);
  console.printText("ab");
  // Columns 2 and 3 were redrawn in black on black and read back as blanks; columns 1 and 4 keep
  // their X.
  EXPECT_EQ(row(5, 1, 4), "X  X");
}

TEST_F(ConsoleText, TextWrapsAfterColumn80) {
  console.locate(2, 77);
  console.printText("abcdefg");
  EXPECT_EQ(row(2, 77, 4), "abcd");
  EXPECT_EQ(row(3, 1, 4), "efg ");
  expectCursor(3, 4);
}

TEST_F(ConsoleText, TextEndingInColumn80WaitsForTheNextCharacterToWrap) {
  console.locate(4, 79);
  console.printText("ab");
  // Column 81 lies off the grid and means that row 4 is full with the wrap still due. The next
  // character settles it by going to row 5, column 1.
  expectCursor(4, 81);
  console.printText("c");
  EXPECT_EQ(row(5, 1, 1), "c");
  expectCursor(5, 2);
}

// Each case prints `length` characters from row 10, `startColumn`, and gives the row where the
// cursor must be after the line end.
struct PrintLineCase {
  int startColumn;
  int length;
  int rowAfter;
};

class PrintLineRows : public ConsoleText, public ::testing::WithParamInterface<PrintLineCase> {};

// A text that ends exactly in column 80 moves the cursor one row, not two.
TEST_P(PrintLineRows, CursorGoesToColumn1OfTheRightRow) {
  const PrintLineCase& c = GetParam();
  console.locate(10, c.startColumn);
  console.printLine(std::string(static_cast<std::size_t>(c.length), 'x'));
  expectCursor(c.rowAfter, 1);
}

// The pairs sit on both sides of a full row. From column 71, 10 characters end in column 80 and
// the line end leads to row 11; the 11th wraps to row 11 first, so the line end leads to row 12.
// An empty text still moves one row.
INSTANTIATE_TEST_SUITE_P(ConsoleText, PrintLineRows,
                         ::testing::Values(PrintLineCase{1, 0, 11}, PrintLineCase{1, 79, 11},
                                           PrintLineCase{1, 80, 11}, PrintLineCase{1, 81, 12},
                                           PrintLineCase{71, 10, 11}, PrintLineCase{71, 11, 12},
                                           PrintLineCase{1, 160, 12}, PrintLineCase{1, 161, 13}));

TEST_F(ConsoleText, PrintLineOnTheLastRowScrollsEverythingUpOneTextRow) {
  console.locate(1, 1);
  console.printText("top");
  console.locate(2, 1);
  console.printText("second");
  console.drawLine(0, 479, 639, 479, 12);  // a drawing on the bottom row moves too
  console.locate(30, 1);
  console.printLine("bottom");
  EXPECT_EQ(row(1, 1, 6), "second");
  EXPECT_EQ(row(29, 1, 6), "bottom");
  // A text row is 16 pixels high, so the line drawn at y 479 is now at 463, and the uncovered
  // bottom row must be blank.
  EXPECT_EQ(console.raster().pixel(639, 463), 12);
  for (int x = 0; x < Raster::kWidth; ++x) ASSERT_EQ(console.raster().pixel(x, 479), 0) << x;
  EXPECT_EQ(row(30), std::string(80, ' '));
  expectCursor(30, 1);
}

TEST_F(ConsoleText, TheLastCellFillsWithoutScrollingUntilMoreTextComes) {
  console.locate(30, 80);
  // Filling the last cell leaves the wrap due, as on other rows. Only "Y" forces it, and with no
  // row 31 the screen scrolls, taking "Z" to row 29.
  console.printText("Z");
  EXPECT_EQ(row(30, 80, 1), "Z");
  console.printText("Y");
  EXPECT_EQ(row(29, 80, 1), "Z");
  EXPECT_EQ(row(30, 1, 2), "Y ");
  expectCursor(30, 2);
}

TEST_F(ConsoleText, ModeAndClearResetTheRasterAndCursor) {
  console.setTextColor(3);
  console.locate(7, 7);
  console.printText("abc");
  console.clearScreen();
  EXPECT_EQ(row(7, 7, 3), "   ");
  expectCursor(1, 1);
  EXPECT_EQ(console.foreground(), 3);  // clearScreen keeps the colour
  // The cursor leaves 1,1 first, so that the next check shows the mode call bringing it back.
  console.locate(4, 4);
  console.setGraphicsMode();
  expectCursor(1, 1);
  EXPECT_EQ(console.foreground(), 15);
}

TEST_F(ConsoleText, LocateKeepsTheCursorOnTheGrid) {
  console.locate(0, 0);
  expectCursor(1, 1);
  // Both values are held to the grid, so locate cannot produce the waiting column 81; printing up
  // to the edge does.
  console.locate(31, 81);
  expectCursor(30, 80);
}

// ---- typed lines ----

TEST_F(ConsoleText, FormAShowsThePromptAloneAndFormBAddsAQuestionMark) {
  console.locate(4, 2);
  // The answer has to be queued before inputLine asks for it. In form A the blank before the
  // answer comes from the prompt itself, while form B adds "? " even to an empty prompt.
  console.typeLine("MELDAX");
  EXPECT_EQ(console.inputLine("Nome ", PromptForm::A), "MELDAX");
  EXPECT_EQ(row(4, 2, 12), "Nome MELDAX ");
  expectCursor(5, 1);

  console.locate(8, 1);
  console.typeLine("50");
  EXPECT_EQ(console.inputLine("Volume", PromptForm::B), "50");
  EXPECT_EQ(row(8, 1, 11), "Volume? 50 ");
  expectCursor(9, 1);

  console.locate(9, 1);
  console.typeLine("7");
  EXPECT_EQ(console.inputLine("", PromptForm::B), "7");
  EXPECT_EQ(row(9, 1, 4), "? 7 ");
}

TEST_F(ConsoleText, EchoIsInTheCurrentColour) {
  console.setTextColor(2);
  console.typeLine("k");
  // With an empty prompt in form A nothing precedes the answer, so cell 1,1 holds the echoed "k".
  console.inputLine("", PromptForm::A);
  EXPECT_EQ(cellColour(console.raster(), 1, 1), 2);
}

TEST_F(ConsoleText, AnUnscriptedLineEndsTheTest) {
  // These keys hold no line end, so inputLine uses them up and throws instead of waiting for more.
  console.queueKeys("abc");
  EXPECT_THROW(console.inputLine("", PromptForm::A), ScriptExhausted);
}

}  // namespace
}  // namespace vanto
