// Typed lines in the console: each editing key's effect on the line and on its
// echo, the cursor the window is told of, a prompt's history, paste from the
// clipboard and Tab completion from the folders a screen offers.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/headless/headless_console.hpp"
#include "platform/keys.hpp"
#include "platform/text/cp850.hpp"
#include "platform/typing/line_editor.hpp"
#include "support/cell_reader.hpp"
#include "support/key_script.hpp"
#include "support/temp_folder.hpp"
#include "support/typed_line.hpp"

namespace vanto {
namespace {

using testing::keysOf;
using testing::screenText;
using testing::TypedLine;

// Drives a headless console's line input with scripted keys and checks both the returned line and
// the cells it leaves on the raster. Keys are only queued at first; inputLine consumes them, so a
// script must be complete before the call, and one without Enter ends in ScriptExhausted with the
// edit frozen midway. History, clipboard, text colour and raster live in the console, which is new
// for each test, while several entries within one test build on each other. The last fixture adds
// a folder of files, and there completion must be offered again before each line.
class LineEditing : public ::testing::Test {
 protected:
  void SetUp() override { console.setGraphicsMode(); }

  void press(std::string_view script) {
    for (char32_t key : keysOf(script)) console.queueKey(key);
  }
  // Types `script`, then Enter, at a prompt at row 4, column 2.
  std::string enter(std::string_view script, const std::string& prompt = "P ") {
    // The fixed position matters beyond the echo: history belongs to a prompt's text, form and
    // opening position, so repeated calls with the same prompt share one history only because they
    // open at the same cell.
    console.locate(4, 2);
    press(script);
    console.queueKey(keys::kEnter);
    return console.inputLine(prompt, PromptForm::A);
  }
  std::string row(int r, int column = 1, int length = 80) const {
    return screenText(console.raster(), r, column, length);
  }

  HeadlessConsole console;
};

TEST_F(LineEditing, TheCursorTheWindowShowsFollowsTheEditingKeys) {
  console.locate(4, 2);
  // No Enter follows, so the input ends in the exception while the line is still open, which keeps
  // the last cursor as the keys left it. The prompt takes columns 2 and 3, "abcd" columns 4 to 7,
  // and two Lefts bring the cursor from 8 back to 6.
  press("abcd<Left><Left>");
  EXPECT_THROW(console.inputLine("P ", PromptForm::A), ScriptExhausted);
  ASSERT_TRUE(console.lastTypingCursor());
  EXPECT_EQ(console.lastTypingCursor()->row, 4);
  EXPECT_EQ(console.lastTypingCursor()->column, 6);  // on the "c"
  EXPECT_FALSE(console.lastTypingCursor()->overwrite);
  EXPECT_FALSE(console.typingCursor());  // gone with the line

  console.locate(4, 2);
  // Home goes to column 4, the first cell after the prompt, not to the prompt's own column 2.
  press("ab<Home><Ins>");
  EXPECT_THROW(console.inputLine("P ", PromptForm::A), ScriptExhausted);
  EXPECT_EQ(console.lastTypingCursor()->column, 4);
  EXPECT_TRUE(console.lastTypingCursor()->overwrite);
}

// Typed lines: what comes back, and what the echo leaves on the screen, also
// where it crosses a row's end or runs past the last row.
class TypedLines : public LineEditing, public ::testing::WithParamInterface<testing::TypedLine> {};

// Each row of the table below runs as a test of its own on a fresh console, so no row sees the
// history or the scrolling of another.
TEST_P(TypedLines, GiveTheLineItsEchoAndTheCursor) {
  testing::expectTypedLine(console, GetParam());
}

// A line of the editing keys at the prompt "P " at row 4, column 2; `echo` is
// that row's 12 cells from column 2.
TypedLine atPromptP(const char* name, const char* keys, const char* line, const char* echo) {
  // The echo strings are padded to 12 cells on purpose: the trailing blanks show that cells of a
  // longer, earlier echo were wiped and not just left behind.
  return TypedLine(name, 4, 2, keys, line).withPrompt("P ").shows(4, 2, echo);
}

// Positions follow from 80 columns and 30 rows. From column 77 a row has 4 cells left, so
// "Xabcdef" splits into "Xabc" and "def", and Enter leaves the cursor on row 8. From row 30,
// column 78, "abcd" wraps below the screen and scrolls once, putting "abc" on row 29; if the line
// still ends on row 30, Enter scrolls again and the echo ends up on rows 28 and 29. Shortened to
// "aZ" it ends on row 29, and Enter needs no second scroll.
INSTANTIATE_TEST_SUITE_P(
    Console, TypedLines,
    ::testing::Values(
        atPromptP("LeftThenTyping", "abc<Left><Left>X", "aXbc", "P aXbc      "),
        atPromptP("RightBackToTheEnd", "abc<Left><Left><Right><Right>X", "abcX", "P abcX      "),
        atPromptP("HomeThenTyping", "MELDAX<Home>Z", "ZMELDAX", "P ZMELDAX   "),
        atPromptP("EndAfterHome", "abc<Home><End>d", "abcd", "P abcd      "),
        atPromptP("DeleteWipesTheCellLeftOver", "abcd<Home><Del><Del>", "cd", "P cd        "),
        atPromptP("BackspaceInTheMiddle", "abcd<Left><BS>", "abd", "P abd       "),
        atPromptP("InsertThenOverwriting", "abcd<Home><Ins>XY", "XYcd", "P XYcd      "),
        atPromptP("EscapeWipesTheWholeEcho", "abcdef<Esc>gh", "gh", "P gh        "),
        atPromptP("EnterWithTheCursorInside", "abc<Home>", "abc", "P abc       "),
        atPromptP("AccentedLetters", "ação<Home><Del>", "ção", "P ção       "),
        TypedLine("InsertingPushesTheEchoOn", 6, 77, "abcdef<Home>X", "Xabcdef")
            .shows(6, 77, "Xabc")
            .shows(7, 1, "def ")
            .cursorAt(8, 1),
        // The new line starts from after the last character.
        TypedLine("DeletingPullsTheEchoBack", 6, 77, "abcdef<Home><Del><Del><Del>", "def")
            .shows(6, 77, "def ")
            .shows(7, 1, "   ")
            .cursorAt(7, 1),
        TypedLine("ALineThatEndsAtTheRowEndMovesOnOneRowOnly", 6, 77, "abcde<BS>", "abcd")
            .cursorAt(7, 1),
        // Enter after the line's end on row 30 scrolls once more.
        TypedLine("BelowTheLastRowItScrollsAndCanStillBeEdited", 30, 78, "abcd<Home><Del>X<End>e",
                  "Xbcde")
            .shows(28, 78, "Xbc")
            .shows(29, 1, "de "),
        // a..f fill columns 75-80, g and h wrap
        TypedLine("BackspaceAlsoAcrossAWrappedRow", 6, 75, "abcdefgh<BS><BS><BS>X", "abcdeX")
            .shows(6, 75, "abcdeX")
            .shows(7, 1, "   ")
            .cursorAt(7, 1),
        TypedLine("BackspaceStopsAtThePrompt", 3, 1, "<BS>a<BS><BS>b", "b")
            .withPrompt("P")
            .shows(3, 1, "Pb "),
        TypedLine("CharactersTheCodePageCannotHoldAreRefused", 1, 1, "a€b✓c", "abc")
            .shows(1, 1, "abc "),
        TypedLine("BlanksAreKept", 1, 1, "  ação Ü ", "  ação Ü "),
        TypedLine("AnEmptyLine", 1, 1, "", ""),
        TypedLine("ControlAndSpecialKeysAreNotEchoed", 1, 1, "<Esc><Tab><Up>q", "q")
            .shows(1, 1, "q "),
        // d goes below row 30: one scroll
        TypedLine("ALongEntryScrollsAndStillErasesBackAcrossTheWrap", 30, 78, "abcd<BS><BS><BS>Z",
                  "aZ")
            .shows(29, 78, "aZ ")
            .shows(30, 1, "  ")
            .cursorAt(30, 1)),
    testing::typedLineName);

TEST_F(LineEditing, APromptThatFillsItsRowStartsTheEchoOnTheNext) {
  // Six prompt characters from column 75 fill columns 75 to 80 exactly, so the typed text has no
  // cell left on row 5.
  console.locate(5, 75);
  // The echo reaches row 6 and is erased again, so the cursor must come back over the wrap to
  // where the prompt ended: 75 + 6 = 81, still counted on row 5.
  press("ab<BS><BS>");
  console.queueKey(keys::kEnter);
  EXPECT_EQ(console.inputLine("123456", PromptForm::A), "");
  EXPECT_EQ(console.lastTypingCursor()->row, 5);
  EXPECT_EQ(console.lastTypingCursor()->column, 81);  // the first cell of row 6
  EXPECT_EQ(row(6, 1, 2), "  ");
  EXPECT_EQ(console.cursorRow(), 6);  // one row down, as after printed text
  EXPECT_EQ(console.cursorColumn(), 1);

  console.locate(5, 75);
  press("xy<Left>");
  console.queueKey(keys::kEnter);
  EXPECT_EQ(console.inputLine("123456", PromptForm::A), "xy");
  EXPECT_EQ(row(6, 1, 3), "xy ");
  EXPECT_EQ(console.lastTypingCursor()->row, 6);
  EXPECT_EQ(console.lastTypingCursor()->column, 2);
  // Enter goes below the end of the echo, wherever the cursor stood in the line: the text is on
  // row 6, so output goes on at row 7.
  EXPECT_EQ(console.cursorRow(), 7);
}

struct TakenBackCase {
  const char* name;
  std::string keys;  // after a paste of 200 characters
  // Makes a failing case print its name; the keys of the backspace case alone would be 800
  // characters.
  friend void PrintTo(const TakenBackCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the console and enter() of the base fixture with a parameter that says how the pasted line
// is taken back.
class ALineTakenBack : public LineEditing, public ::testing::WithParamInterface<TakenBackCase> {};

// A line pasted at row 4 runs over rows 5 and 6 and into row 7; taken back, it
// gives back what those rows showed, in their own colours.
TEST_P(ALineTakenBack, GivesBackTheRowsItRanOver) {
  const std::string pathRow = "O path atual eh C:\\ROMS\\ para mudar, coloque '?'";
  console.setTextColor(2);
  console.locate(5, 2);
  console.printText(pathRow);
  console.setTextColor(12);
  console.locate(7, 2);
  console.printText("path.cfg: nota");
  console.setTextColor(7);
  // After the prompt, row 4 has 77 cells. The 200 characters take those, the 80 of row 5 and 43 of
  // row 6, so the coloured text on row 5 is fully covered before it has to come back.
  console.setClipboardText(std::string(200, 'a'));
  // The "x" typed last shows that the line is really empty and still usable: any character left
  // from the paste would come back in front of it.
  EXPECT_EQ(enter("<Paste>" + GetParam().keys + "x"), "x");

  const Raster& raster = console.raster();
  EXPECT_TRUE(testing::cellsShow(raster, 4, 2, "P x", 7));
  EXPECT_TRUE(testing::cellsBlank(raster, 4, 5, 80));
  EXPECT_TRUE(testing::cellsBlank(raster, 5, 1, 1));
  EXPECT_TRUE(testing::cellsShow(raster, 5, 2, pathRow, 2));
  // The path row is 48 characters long from column 2, so its first blank cell is column 50.
  EXPECT_TRUE(testing::cellsBlank(raster, 5, 2 + static_cast<int>(pathRow.size()), 80));
  EXPECT_TRUE(testing::cellsBlank(raster, 6, 1, 80));
  EXPECT_TRUE(testing::cellsShow(raster, 7, 2, "path.cfg: nota", 12));
}

// The count passed in must match the length of the paste in the test above; with fewer, some of
// the pasted characters would stay in the line.
std::string backspaces(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "<BS>";
  return keys;
}

// The third case shows that Escape clears the whole line, not just what lies left of the cursor.
// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Console, ALineTakenBack,
                         ::testing::Values(TakenBackCase{"Escape", "<Esc>"},
                                           TakenBackCase{"Backspace", backspaces(200)},
                                           TakenBackCase{"EscapeFromTheLineStart", "<Home><Esc>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditing, BackspaceGivesBackTheCellsOfTheRowBelowOneByOne) {
  console.setTextColor(2);
  console.locate(5, 1);
  console.printText("0123456789");
  console.setTextColor(7);
  // "P " from column 2 leaves row 4 77 cells; 6 more characters cover "012345".
  console.setClipboardText(std::string(83, 'a'));
  // Three of the 83 characters go, which leaves 77 on row 4 and 3 on row 5. Columns 4 to 6 of row
  // 5 must show "345" again in colour 2, while columns 1 to 3 stay covered.
  EXPECT_EQ(enter("<Paste><BS><BS><BS>"), std::string(80, 'a'));
  EXPECT_TRUE(testing::cellsShow(console.raster(), 5, 1, "aaa", 7));
  EXPECT_TRUE(testing::cellsShow(console.raster(), 5, 4, "3456789", 2));
}

// ---- history ----

TEST_F(LineEditing, UpAndDownBringBackTheEntriesOfTheSamePrompt) {
  EXPECT_EQ(enter("MELDAX"), "MELDAX");
  EXPECT_EQ(enter("TETRIS"), "TETRIS");
  EXPECT_EQ(enter("<Up>"), "TETRIS");
  // Three Ups reach the oldest entry whether or not the recalled TETRIS was stored a second time.
  EXPECT_EQ(enter("<Up><Up><Up>"), "MELDAX");
  EXPECT_EQ(row(4, 2, 12), "P MELDAX    ");
  // Down goes forward again.
  EXPECT_EQ(enter("<Up><Up><Down>"), "MELDAX");
  // The unfinished line is kept while history is browsed, and Down past the newest entry brings it
  // back.
  EXPECT_EQ(enter("new<Up><Down>"), "new");
}

TEST_F(LineEditing, EachPromptHasAHistoryOfItsOwn) {
  EXPECT_EQ(enter("MELDAX", "Nome "), "MELDAX");
  // An empty result means that Up found nothing and left the line as it was. Since empty entries
  // are not stored, these probes do not disturb the history of "Nome " checked further down.
  EXPECT_EQ(enter("<Up>", "Volume "), "");
  console.locate(4, 2);
  console.queueKey(keys::kUp);
  console.queueKey(keys::kEnter);
  EXPECT_EQ(console.inputLine("Nome ", PromptForm::B), "");  // the other form
  EXPECT_EQ(enter("<Up>", "Nome "), "MELDAX");
  // The same text opening elsewhere is another prompt.
  console.locate(9, 64);
  console.queueKey(keys::kUp);
  console.queueKey(keys::kEnter);
  EXPECT_EQ(console.inputLine("Nome ", PromptForm::A), "");
}

TEST_F(LineEditing, EmptyEntriesAreNotRemembered) {
  EXPECT_EQ(enter("one"), "one");
  EXPECT_EQ(enter(""), "");
  // Had the empty line been stored, it would be the newest entry and Up would give "".
  EXPECT_EQ(enter("<Up>"), "one");
}

// ---- paste ----

TEST_F(LineEditing, PasteTypesTheClipboardsFirstLineAtTheCursor) {
  console.setClipboardText("Tetris (World)\nsecond line");
  // The newline ends the paste but does not act as Enter: the "]" typed afterwards still joins the
  // line, and the second clipboard line is dropped.
  EXPECT_EQ(enter("[<Paste>]"), "[Tetris (World)]");
  EXPECT_EQ(row(4, 2, 20), "P [Tetris (World)]  ");
  console.setClipboardText("ab");
  EXPECT_EQ(enter("xyz<Home><Right><Paste>"), "xabyz");
}

TEST_F(LineEditing, PasteShowsWhatTheCodePageCannotHoldAsQuestionMarks) {
  console.setClipboardText("Pokémon – Edição ★\r\n");
  // Typed characters outside the code page are refused, but pasted ones keep their place as "?":
  // the dash and the star give one each. The line comes back in code page 850 bytes, so the
  // expected text is converted too.
  EXPECT_EQ(enter("<Paste>"), cp850::fromUtf8("Pokémon ? Edição ?"));
}

TEST_F(LineEditing, PasteInOverwriteReplacesAndAnEmptyClipboardDoesNothing) {
  console.setClipboardText("XY");
  EXPECT_EQ(enter("abcd<Home><Ins><Paste>"), "XYcd");
  console.setClipboardText("");
  EXPECT_EQ(enter("ab<Paste>"), "ab");
}

TEST_F(LineEditing, ALineTakesAtMostTheLongestLine) {
  // The paste must be longer than the limit for this to test anything: the line is cut there, and
  // the "abc" typed after it finds no room.
  console.setClipboardText(std::string(400, 'x'));
  EXPECT_EQ(enter("<Paste>abc").size(), LineEditor::kLongestLine);
}

// ---- Tab completion ----

class LineCompletionAtAPrompt : public vanto::testing::CurrentDirFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because the paths below are relative and must land in the folder
    // it makes current.
    CurrentDirFixture::SetUp();
    std::filesystem::create_directories("roms/Meus Jogos");
    for (const char* name : {"roms/Tetris (World).gb", "roms/Tetris (World) (Rev 1).gb",
                             "roms/Zelda.gbc", "roms/notes.txt"}) {
      // Empty files are enough, since completion looks only at names.
      writeFile(name, "");
    }
    console.setGraphicsMode();
  }
  std::string enter(std::string_view script, const std::string& prompt = "Nome ") {
    console.locate(4, 2);
    for (char32_t key : keysOf(script)) console.queueKey(key);
    console.queueKey(keys::kEnter);
    return console.inputLine(prompt, PromptForm::A);
  }

  HeadlessConsole console;
};

TEST_F(LineCompletionAtAPrompt, TabCompletesRomNamesOfTheOfferedFolder) {
  // The pattern takes both .gb and .gbc names and leaves out notes.txt.
  const LineCompletion roms{LineCompletion::Source::FileNames, "roms\\", {"*.gb*"}};
  console.offerCompletion(roms);
  // Letter case is ignored in matching, and a single match replaces what was typed with the file's
  // own spelling.
  EXPECT_EQ(enter("z<Tab>"), "Zelda.gbc");
  EXPECT_EQ(screenText(console.raster(), 4, 2, 16), "Nome Zelda.gbc  ");
  console.offerCompletion(roms);
  // With several matches the first Tab goes only as far as they agree: "Tetris (World).gb" and
  // "Tetris (World) (Rev 1).gb" share "Tetris (World)". Further Tabs step through the full names.
  EXPECT_EQ(enter("tet<Tab>"), "Tetris (World)");
  console.offerCompletion(roms);
  // In the order of the listing, where " (Rev 1)" comes before ".gb".
  EXPECT_EQ(enter("tet<Tab><Tab>"), "Tetris (World) (Rev 1).gb");
  console.offerCompletion(roms);
  EXPECT_EQ(enter("tet<Tab><Tab><Tab>"), "Tetris (World).gb");
  console.offerCompletion(roms);
  EXPECT_EQ(enter("no<Tab>"), "no");  // notes.txt is no ROM
}

TEST_F(LineCompletionAtAPrompt, AnOfferHoldsForOneLine) {
  console.offerCompletion({LineCompletion::Source::FileNames, "roms/", {"*.gb*"}});
  EXPECT_EQ(enter("z<Tab>"), "Zelda.gbc");
  // Without a new offer, Tab adds nothing to the line and types no character.
  EXPECT_EQ(enter("z<Tab>"), "z");
}

TEST_F(LineCompletionAtAPrompt, TabCompletesFolderNamesOfATypedPath) {
  console.offerCompletion({LineCompletion::Source::Folders, "", {}});
  // A completed folder ends in a separator, so the next Tab looks inside it: "ro" becomes "roms\",
  // and "me" is then matched against the folders in there.
  EXPECT_EQ(enter("ro<Tab>me<Tab>"), "roms\\Meus Jogos\\");
  console.offerCompletion({LineCompletion::Source::Folders, "", {}});
  // A path typed with forward slashes is completed with a forward slash, not with the backslash of
  // the case above.
  const std::string host = dir().string() + "/ro";
  EXPECT_EQ(enter(host + "<Tab>"), dir().string() + "/roms/");
}

}  // namespace
}  // namespace vanto
