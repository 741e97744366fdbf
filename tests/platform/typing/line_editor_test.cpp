// The line editor on its own: each editing key, the echo cells a key changes,
// the history of a prompt, Tab completion and the clipboard's text.

#include "platform/typing/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.hpp"
#include "platform/text/cp850.hpp"
#include "support/key_script.hpp"

namespace vanto {
namespace {

using testing::keysOf;

// Each key of the script goes to the editor in turn, a named one such as "<Left>" as a single key.
// The changes that pressKey returns are dropped here; EchoChanges looks at them.
void press(LineEditor& editor, std::string_view script) {
  for (char32_t key : keysOf(script)) editor.pressKey(key);
}

// The line with "|" where the cursor is, and the text as UTF-8.
std::string shown(const LineEditor& editor) {
  // The mark goes in before the conversion, because the cursor counts code page bytes, one to a
  // character. After "ação" the cursor is 4, while the UTF-8 text has 6 bytes, so a mark set
  // afterwards would land inside the word.
  std::string text = editor.text();
  text.insert(editor.cursor(), "|");
  return cp850::toUtf8(text);
}

struct EditCase {
  // Becomes part of the test's name, so it must be unique within its suite and hold only letters
  // and digits.
  const char* name;
  const char* keys;
  const char* expected;  // the line, "|" at the cursor
};

class EditingKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditingKeys, LeaveTheLineAndCursor) {
  LineEditor editor;
  press(editor, GetParam().keys);
  EXPECT_EQ(shown(editor), GetParam().expected) << GetParam().keys;
}

// In OverwritePastTheEndAppends, X replaces the "b" and brings the cursor to the end, where Y and
// Z have nothing to replace and lengthen the line. The control characters' literal is split before
// its "b", which would otherwise be read as another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    LineEditor, EditingKeys,
    ::testing::Values(EditCase{"Typing", "abc", "abc|"},
                      EditCase{"LeftThenTypeInserts", "abc<Left>X", "abX|c"},
                      EditCase{"LeftStopsAtTheStart", "a<Left><Left><Left>b", "b|a"},
                      EditCase{"RightStopsAtTheEnd", "ab<Left><Right><Right><Right>c", "abc|"},
                      EditCase{"HomeGoesToTheStart", "abc<Home>X", "X|abc"},
                      EditCase{"EndGoesToTheEnd", "abc<Home><Right><End>X", "abcX|"},
                      EditCase{"DeleteTakesTheCharacterAtTheCursor", "abc<Home><Right><Del>",
                               "a|c"},
                      EditCase{"DeleteAtTheEndDoesNothing", "abc<Del>", "abc|"},
                      EditCase{"BackspaceTakesTheCharacterBefore", "abc<Left><BS>", "a|c"},
                      EditCase{"BackspaceAtTheStartDoesNothing", "abc<Home><BS>", "|abc"},
                      EditCase{"InsertSwitchesToOverwrite", "abcd<Home><Ins>XY", "XY|cd"},
                      EditCase{"OverwritePastTheEndAppends", "ab<Left><Ins>XYZ", "aXYZ|"},
                      EditCase{"InsertAgainSwitchesBack", "abc<Home><Ins><Ins>X", "X|abc"},
                      EditCase{"EscapeClearsTheLine", "abc<Left><Esc>", "|"},
                      EditCase{"TypingAfterEscapeStartsAfresh", "abc<Esc>d", "d|"},
                      EditCase{"AccentedLettersOfTheCodePage", "ação", "ação|"},
                      EditCase{"ACharacterTheCodePageLacksIsNotTaken", "a€b", "ab|"},
                      EditCase{"ControlCharactersAreNotTaken",
                               "a\x01\x7f"
                               "b",
                               "ab|"},
                      EditCase{"AKeyWithoutAMeaningHereIsIgnored", "ab<F1>c", "abc|"},
                      EditCase{"EnterLeavesTheLineAsItIs", "ab<Left><Enter>", "a|b"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a completer Tab leaves the line alone, and Escape only clears it, so none of the keys
// before Enter may end the input.
TEST(LineEditor, EnterCompletesTheLineAndOtherKeysDoNot) {
  LineEditor editor;
  press(editor, "ab<Left><Home><Esc><Ins><Tab>");
  EXPECT_FALSE(editor.entered());
  press(editor, "<Enter>");
  EXPECT_TRUE(editor.entered());
}

TEST(LineEditor, InsertIsTheModeAtTheStartAndTheKeyShowsTheOther) {
  LineEditor editor;
  EXPECT_FALSE(editor.overwriting());
  press(editor, "<Ins>");
  EXPECT_TRUE(editor.overwriting());
  press(editor, "<Ins>");
  EXPECT_FALSE(editor.overwriting());
}

TEST(LineEditor, ALineHoldsAtMostTheLongestLine) {
  LineEditor editor;
  press(editor, std::string(LineEditor::kLongestLine + 10, 'a'));
  EXPECT_EQ(editor.text().size(), LineEditor::kLongestLine);
  // A full line can still be overwritten, and shortened.
  press(editor, "<Home><Ins>b<Ins>c<BS><BS>");
  // From a full line of "a": "b" overwrites the first cell, then "c" is refused because inserting
  // would need one cell more. The first Backspace removes the "b", and the second finds the cursor
  // at the start and does nothing, so the line is one short.
  EXPECT_EQ(editor.text().substr(0, 2), "aa");
  EXPECT_EQ(editor.text().size(), LineEditor::kLongestLine - 1);
  press(editor, "<Home><Ins>bc");
  // The editor was back in insert mode, so this Insert turns overwriting on and both letters
  // replace cells. With inserting, "b" would fill the last free cell and "c" would be refused,
  // giving "baa".
  EXPECT_EQ(editor.text().substr(0, 3), "bca");
}

// The expected change counts cells from 0 and leaves out its end: {2, 3} is the third cell alone.
// {0, 0} means that nothing has to be drawn again.
struct EchoCase {
  const char* name;
  const char* before;  // keys pressed first
  const char* key;     // the key whose change is looked at
  EchoChange expected;
};

class EchoChanges : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoChanges, NameTheCellsToDrawAgain) {
  LineEditor editor;
  press(editor, GetParam().before);
  const std::vector<char32_t> key = keysOf(GetParam().key);
  // Only one change is compared, so the script must stand for exactly one key. The assertion also
  // keeps key[0] from reading an empty vector.
  ASSERT_EQ(key.size(), 1u);
  EchoChange change = editor.pressKey(key[0]);
  EXPECT_EQ(change.from, GetParam().expected.from);
  EXPECT_EQ(change.to, GetParam().expected.to);
}

// The range covers the cells of the old line as well as the new. Inserting X at 1 in "abcd" moves
// the rest, so cells 1 to 4 change, giving {1, 5}. Deleting there leaves "acd", but cell 3 still
// shows the old "d" and must be blanked, hence {1, 4}.
INSTANTIATE_TEST_SUITE_P(
    LineEditor, EchoChanges,
    ::testing::Values(
        EchoCase{"TypingAtTheEnd", "ab", "c", {2, 3}},
        EchoCase{"InsertingShiftsTheRest", "abcd<Home><Right>", "X", {1, 5}},
        EchoCase{"OverwritingOneCell", "abcd<Home><Right><Ins>", "X", {1, 2}},
        EchoCase{"BackspaceAtTheEnd", "abc", "<BS>", {2, 3}},
        EchoCase{"DeleteInTheMiddleBlanksTheLastCell", "abcd<Home><Right>", "<Del>", {1, 4}},
        EchoCase{"EscapeBlanksTheWholeEcho", "abc<Left>", "<Esc>", {0, 3}},
        EchoCase{"CursorKeysChangeNoCell", "abc", "<Left>", {0, 0}},
        EchoCase{"EscapeOnAnEmptyLine", "", "<Esc>", {0, 0}},
        EchoCase{"ARefusedCharacter", "ab", "€", {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// One change covers the whole paste. Inserting XY at 1 makes "aXYbcd", six cells, so {1, 6}.
// Overwriting from 3 with five digits replaces "bcd" and appends two more, so the change ends at
// 8.
TEST(LineEditor, PastedTextIsTypedAtTheCursorInTheCurrentMode) {
  LineEditor editor;
  press(editor, "abcd<Home><Right>");
  EXPECT_EQ(editor.typeText("XY"), (EchoChange{1, 6}));
  EXPECT_EQ(shown(editor), "aXY|bcd");
  press(editor, "<Ins>");
  EXPECT_EQ(editor.typeText("12345"), (EchoChange{3, 8}));
  EXPECT_EQ(shown(editor), "aXY12345|");
  // Text beyond the limit is dropped, and what fits stays.
  LineEditor full;
  full.typeText(std::string(LineEditor::kLongestLine + 1, 'z'));
  EXPECT_EQ(full.text().size(), LineEditor::kLongestLine);
}

// ---- history ----

struct HistoryCase {
  const char* name;
  const char* keys;
  const char* expected;
};

class History : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(History, BringsBackEarlierEntries) {
  // The history is given oldest first, so the first Up shows "third".
  LineEditor editor({"first", "second", "third"});
  press(editor, GetParam().keys);
  EXPECT_EQ(shown(editor), GetParam().expected) << GetParam().keys;
}

// The typed line counts as the entry after the latest, and the editor keeps it while older ones
// are shown. Coming back to it puts the cursor at its end: "dra" left with the cursor before the
// "a" returns as "dra|". Down without an Up before it leaves the cursor where it was, "a|b".
INSTANTIATE_TEST_SUITE_P(
    LineEditor, History,
    ::testing::Values(HistoryCase{"UpShowsTheLatest", "<Up>", "third|"},
                      HistoryCase{"UpAgainGoesFurtherBack", "<Up><Up>", "second|"},
                      HistoryCase{"UpStopsAtTheOldest", "<Up><Up><Up><Up><Up>", "first|"},
                      HistoryCase{"DownGoesForward", "<Up><Up><Up><Down>", "second|"},
                      HistoryCase{"DownPastTheLatestBringsBackTheTypedLine",
                                  "dra<Left><Up><Up><Down><Down>", "dra|"},
                      HistoryCase{"DownOnTheTypedLineDoesNothing", "ab<Left><Down>", "a|b"},
                      HistoryCase{"ARecalledEntryCanBeEdited", "<Up><Home><Del>T", "T|hird"},
                      HistoryCase{"EscapeClearsARecalledEntry", "<Up><Esc>x", "x|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditor, WithoutHistoryUpAndDownDoNothing) {
  LineEditor editor;
  press(editor, "ab<Up><Down><Up>");
  EXPECT_EQ(shown(editor), "ab|");
}

// Both ways the range spans the longer of the two lines. "longer line" has 11 characters; going
// back to "ab" must also blank the 9 cells after it, or the recalled text would stay on the
// screen.
TEST(LineEditor, RecallingRedrawsTheEchoItChanges) {
  LineEditor editor({"longer line"});
  press(editor, "ab");
  EXPECT_EQ(editor.pressKey(keys::kUp), (EchoChange{0, 11}));
  EXPECT_EQ(editor.pressKey(keys::kDown), (EchoChange{0, 11}));
}

// Only a repeat of the latest entry is skipped; "a" is taken again once "b" has come between.
TEST(LineEditor, RememberKeepsNonEmptyNewEntriesUpToTheLimit) {
  std::vector<std::string> history;
  LineEditor::remember(history, "");
  EXPECT_TRUE(history.empty());
  LineEditor::remember(history, "a");
  LineEditor::remember(history, "a");
  LineEditor::remember(history, "b");
  LineEditor::remember(history, "a");
  EXPECT_EQ(history, (std::vector<std::string>{"a", "b", "a"}));
  // The loop adds five entries more than the limit. The oldest fall out first: the three letters,
  // then 0 to 4, which leaves "5" at the front.
  for (std::size_t i = 0; i < LineEditor::kHistoryEntries + 5; ++i) {
    LineEditor::remember(history, std::to_string(i));
  }
  ASSERT_EQ(history.size(), LineEditor::kHistoryEntries);
  EXPECT_EQ(history.front(), "5");
  EXPECT_EQ(history.back(), std::to_string(LineEditor::kHistoryEntries + 4));
}

// ---- Tab completion ----

// Offers the names that begin with the typed line, without regard to case, as
// the completers of the prompts do.
LineEditor::Completer namesCompleter(std::vector<std::string> names,
                                     std::vector<std::string>* asked = nullptr) {
  // The completer owns its names but only borrows the list behind asked, which must outlive the
  // editor that holds the completer.
  return [names = std::move(names), asked](const std::string& line) {
    if (asked) asked->push_back(line);
    std::vector<std::string> matches;
    for (const std::string& name : names) {
      // The length is checked first so that name[i] stays in range below. An empty line fits every
      // name, which is how Tab on an empty prompt offers them all.
      bool fits = name.size() >= line.size();
      for (std::size_t i = 0; fits && i < line.size(); ++i) {
        // tolower is undefined for negative values other than EOF, and a plain char above 0x7F may
        // be negative, hence the casts.
        fits = std::tolower(static_cast<unsigned char>(name[i])) ==
               std::tolower(static_cast<unsigned char>(line[i]));
      }
      if (fits) matches.push_back(name);
    }
    return matches;
  };
}

struct CompletionCase {
  const char* name;
  std::vector<std::string> names;
  const char* keys;
  const char* expected;
};

class TabCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(TabCompletion, CompletesTheLine) {
  LineEditor editor({}, namesCompleter(GetParam().names));
  press(editor, GetParam().keys);
  EXPECT_EQ(shown(editor), GetParam().expected) << GetParam().keys;
}

// The longest common beginning is "Tetris ", with its blank. The matches come in turn in this
// order, since the completer keeps it.
const std::vector<std::string> kTetrises = {"Tetris (World).gb", "Tetris (World) (Rev 1).gb",
                                            "Tetris DX.gbc"};

// The first Tab extends the line to the common beginning, and later ones step through the matches,
// going round at the end. Where there is nothing to extend, as with Alpha and Beta on an empty
// line, the first Tab already shows the first match. Any edit starts afresh from the line as it
// stands: "Tetris " with a "D" typed after it fits only "Tetris DX.gbc".
INSTANTIATE_TEST_SUITE_P(
    LineEditor, TabCompletion,
    ::testing::Values(
        CompletionCase{"OneMatchIsTakenWhole",
                       {"Checker Game (World) (Rev 1).gb", "Zelda.gb"},
                       "check<Tab>",
                       "Checker Game (World) (Rev 1).gb|"},
        CompletionCase{"OneMatchStaysOnTab", {"Zelda.gb"}, "z<Tab><Tab><Tab>", "Zelda.gb|"},
        CompletionCase{"TheCommonPrefixFirst", kTetrises, "tet<Tab>", "Tetris |"},
        CompletionCase{"ThenEachMatchInTurn", kTetrises, "tet<Tab><Tab>", "Tetris (World).gb|"},
        CompletionCase{"TheSecondMatch", kTetrises, "tet<Tab><Tab><Tab>",
                       "Tetris (World) (Rev 1).gb|"},
        CompletionCase{"TheLastMatch", kTetrises, "tet<Tab><Tab><Tab><Tab>", "Tetris DX.gbc|"},
        CompletionCase{"AfterTheLastTheFirstAgain", kTetrises, "tet<Tab><Tab><Tab><Tab><Tab>",
                       "Tetris (World).gb|"},
        CompletionCase{"NoCommonPrefixGoesStraightToTheMatches",
                       {"Alpha.gb", "Beta.gb"},
                       "<Tab>",
                       "Alpha.gb|"},
        CompletionCase{
            "NoCommonPrefixSecondTab", {"Alpha.gb", "Beta.gb"}, "<Tab><Tab>", "Beta.gb|"},
        CompletionCase{"NoMatchLeavesTheLine", {"Alpha.gb"}, "zz<Left><Tab>", "z|z"},
        CompletionCase{"AnotherKeyEndsTheTurns", kTetrises, "tet<Tab><Tab>x<Tab>",
                       "Tetris (World).gbx|"},
        CompletionCase{"TheCursorNeedNotBeAtTheEnd", {"Zelda.gb"}, "ze<Home><Tab>", "Zelda.gb|"},
        CompletionCase{"EditingAfterACompletion", kTetrises, "tet<Tab>D<Tab>", "Tetris DX.gbc|"}),
    [](const auto& info) { return std::string(info.param.name); });

// The three Tabs show the common beginning, the first match and the second, all from the one
// answer to "te". Backspace ends the turns and takes the final "b", so the next Tab asks with the
// shortened name.
TEST(LineEditor, TheCompleterIsAskedWithTheTypedLineOnlyOnTheFirstTab) {
  std::vector<std::string> asked;
  LineEditor editor({}, namesCompleter(kTetrises, &asked));
  press(editor, "te<Tab><Tab><Tab>");
  EXPECT_EQ(asked, (std::vector<std::string>{"te"}));
  press(editor, "<BS><Tab>");
  EXPECT_EQ(asked, (std::vector<std::string>{"te", "Tetris (World) (Rev 1).g"}));
}

TEST(LineEditor, WithoutACompleterTabDoesNothing) {
  LineEditor editor;
  // Tab is not typed as a character either, so there is no cell to draw.
  EXPECT_TRUE(editor.pressKey(keys::kTab).empty());
  press(editor, "ab<Tab>");
  EXPECT_EQ(shown(editor), "ab|");
}

TEST(LineEditor, ACompletionLongerThanALineIsCut) {
  LineEditor editor({}, namesCompleter({std::string(LineEditor::kLongestLine + 20, 'n')}));
  press(editor, "n<Tab>");
  EXPECT_EQ(editor.text().size(), LineEditor::kLongestLine);
}

// ---- the clipboard's text ----

struct ClipboardCase {
  const char* name;
  std::string utf8;
  std::string expected;  // UTF-8 of the code page 850 line
};

class Clipboard : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(Clipboard, BecomesOneCodePageLine) {
  // The expected text is converted too, because clipboardLine returns code page bytes and not
  // UTF-8.
  EXPECT_EQ(clipboardLine(GetParam().utf8), cp850::fromUtf8(GetParam().expected));
}

// Unlike a typed character, which is refused when the code page lacks it, one in the clipboard's
// text becomes "?". The same holds for a tab and for each bad byte: FF and the C3 without its
// continuation give one each, and the "b" after them is kept. The first line end of either kind
// cuts the text, so one at the start leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    LineEditor, Clipboard,
    ::testing::Values(ClipboardCase{"PlainText", "Tetris (World).gb", "Tetris (World).gb"},
                      ClipboardCase{"LettersOfTheCodePage", "Ação Über", "Ação Über"},
                      ClipboardCase{"ACharacterItCannotHold", "a€b✓", "a?b?"},
                      ClipboardCase{"NothingAfterANewLine", "first\nsecond", "first"},
                      ClipboardCase{"NothingAfterACarriageReturn", "first\r\nsecond", "first"},
                      ClipboardCase{"ALineEndFirst", "\nsecond", ""},
                      ClipboardCase{"ATab", "a\tb", "a?b"},
                      ClipboardCase{"BytesThatAreNoUtf8",
                                    "a\xff\xc3"
                                    "b",
                                    "a??b"},
                      ClipboardCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditor, AClipboardLineIsNoLongerThanALine) {
  EXPECT_EQ(clipboardLine(std::string(1000, 'x')).size(), LineEditor::kLongestLine);
}

}  // namespace
}  // namespace vanto
