// The ROM screen: the listing command, the texts it draws, the ".*" rule and the
// path change that runs the screen again.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/keys.hpp"
#include "platform/text/cp850.hpp"
#include "screens/screens.hpp"
#include "support/call_recorder.hpp"
#include "support/cell_reader.hpp"
#include "support/golden.hpp"
#include "support/key_script.hpp"
#include "support/scoped_environment.hpp"
#include "support/screen_fixture.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

using testing::cellsBlank;
using testing::cellsShow;

// A headless console whose listing command only records what it was asked to
// run, and where the cursor and colour stood when it ran.
class RomScreenTest : public testing::ScreenFixture {
 protected:
  // Hands the ROM screen to the base fixture and puts a recording handler in the place of the
  // listing command. The handler captures `this` and reads `listing` at the moment the screen runs
  // its command, so a test may fill `listing` at any time before it runs the screen.
  RomScreenTest() : ScreenFixture(runRomScreen) {
    console.setShellHandler([this](const std::string& command) {
      commands.push_back(command);
      // The cursor and the colour are taken before the listing is printed, because printLine moves
      // the cursor. Taken afterwards, the position would depend on the length of `listing` and no
      // longer tell where the screen had placed the command's output.
      shellCursor = {console.cursorRow(), console.cursorColumn()};
      shellColour = console.foreground();
      // The tests write the listing in UTF-8, while the console takes one CP850 byte for a cell;
      // without the conversion an accented letter would fill two cells.
      for (const std::string& line : listing) console.printLine(cp850::fromUtf8(line));
    });
  }

  void givenPathFile(const std::string& romPath) {
    writeFile("path.cfg", "\"" + romPath + "\"\r\n");
  }

  // Runs the ROM screen and its path change as the screen loop does, until they
  // hand over to the main menu.
  Screen runUntilMainMenu() {
    // The typed lines drive the loop. A "?" at the ROM prompt leads to the path change, which
    // takes the next line and returns to the ROM screen; a name ends the loop. With too few lines
    // queued, the prompt that finds none throws ScriptExhausted out of this method. Any other
    // screen also ends the loop and is returned, so that callers can compare it with the main
    // menu.
    Screen next = Screen::RomScreen;
    while (next == Screen::RomScreen || next == Screen::ChangeRomPath) {
      next = next == Screen::RomScreen ? runRomScreen(recorder, state)
                                       : changeRomPath(recorder, state);
    }
    return next;
  }

  // Row 5 names the directory path.cfg could not be written in, whole when the
  // row holds it, else by its start and its end.
  void expectNoteNamesTheDirectory(const std::string& directory) const {
    // The text is UTF-8, as the expected texts of these tests are; `directory` is taken as plain
    // ASCII, one byte for a cell, or the width sum below would be off.
    const std::string intro = "Não foi possível gravar path.cfg em ";
    const std::string whole = intro + directory + ":";
    // From column 2 a row holds 79 cells. The intro takes 36 of them and the colon one, so a
    // directory of up to 42 characters is expected whole, and one of 43 in the shortened form.
    if (whole.size() - 2 <= 79) {  // "ã" and "í" take two bytes here, one cell each
      EXPECT_TRUE(cellsShow(console.raster(), 5, 2, whole, 12));
      return;
    }
    std::string row = cp850::toUtf8(testing::screenText(console.raster(), 5, 2, 79));
    // The blanks after the text go, so that ends_with meets the colon. For a row of blanks
    // find_last_not_of gives npos, and npos + 1 wraps to 0, which empties the string instead of
    // failing.
    row.erase(row.find_last_not_of(' ') + 1);
    // The exact cut is left open: the first 12 and the last 12 characters of the directory must be
    // there, with "..." somewhere in the row. Taking 12 from the size cannot wrap, as this branch
    // is reached only with more than 42 characters.
    EXPECT_TRUE(row.starts_with(intro + directory.substr(0, 12))) << row;
    EXPECT_TRUE(row.ends_with(directory.substr(directory.size() - 12) + ":")) << row;
    EXPECT_NE(row.find("..."), std::string::npos) << row;
  }

  // The commands in the order they ran, one for each visit to the ROM screen; front() is the
  // listing of the first visit and back() that of the latest.
  std::vector<std::string> commands;
  std::vector<std::string> listing;
  // Row and column, in that order, counted from 1. A later command overwrites it, and the 0, 0 it
  // starts with is no position on the screen, so a command that did not run cannot pass for one
  // that ran at 8, 2.
  std::pair<int, int> shellCursor{0, 0};
  // Starts at -1, which is no colour, for the same reason.
  int shellColour = -1;
};

// One typed name and the name the screen must keep for it.
struct NameCase {
  // Becomes the last part of the test's name, so GoogleTest asks for letters, digits and
  // underscores here, and for a different text in each case of a table.
  const char* what;
  std::string typed;
  std::string romName;
  // GoogleTest finds this friend by the type of its argument and prints the case by its label;
  // without it a failure would show the raw bytes of the struct.
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }
};

// Within this namespace `testing` means the project's own helpers, so GoogleTest's names need the
// leading `::`. The class joins the screen fixture with the parameter, which gives the cases a new
// console and state apiece.
class RomNameRule : public RomScreenTest, public ::testing::WithParamInterface<NameCase> {};

// Runs a single visit and checks what it leaves in the settings: the name with its ending decided,
// the directory as path.cfg gave it, and colour 7 for whatever is printed next.
TEST_P(RomNameRule, TypedNameBecomesRomName) {
  givenPathFile("C:\\ROMS\\");
  console.typeLine(GetParam().typed);
  EXPECT_EQ(runRomScreen(recorder, state), Screen::MainMenu);
  EXPECT_EQ(state.settings.romName, GetParam().romName);
  EXPECT_EQ(state.settings.romPath, "C:\\ROMS\\");
  EXPECT_EQ(console.foreground(), 7);
}

// A name that ends in ".gb" or ".gbc" in lower case is kept, and the others get ".*" added: "x.gb"
// stays, while "TETRIS.GB" turns into "TETRIS.GB.*". The edges are ".gb", which is nothing but the
// suffix, "gb", which is shorter than it, and the empty entry, which leaves ".*". A "?" counts as
// the request for a path change when it stands alone, so "a?" is an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomNameRule,
    ::testing::Values(NameCase{"plain_name", "MELDAX", "MELDAX.*"},
                      NameCase{"upper_case_gbc_not_recognised", "POKEMON.GBC", "POKEMON.GBC.*"},
                      NameCase{"upper_case_gb_not_recognised", "TETRIS.GB", "TETRIS.GB.*"},
                      NameCase{"gb_kept", "x.gb", "x.gb"}, NameCase{"gbc_kept", "x.gbc", "x.gbc"},
                      NameCase{"bare_gb_suffix", ".gb", ".gb"},
                      NameCase{"shorter_than_suffix", "gb", "gb.*"},
                      NameCase{"empty_entry", "", ".*"},
                      NameCase{"other_extension", "x.gbx", "x.gbx.*"},
                      NameCase{"question_mark_inside", "a?", "a?.*"},
                      NameCase{"blank_in_name", "MEU JOGO", "MEU JOGO.*"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.what; });

struct ListingCase {
  const char* what;
  // nullopt means that there is no path.cfg, which differs from a file whose line is empty. Both
  // list the current directory, but the path row shows them differently.
  std::optional<std::string> pathFileBytes;
  std::string command;
  friend void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.what; }
};

class RomListing : public RomScreenTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(RomListing, ListsTheRomsOfTheDirectory) {
  if (GetParam().pathFileBytes) writeFile("path.cfg", *GetParam().pathFileBytes);
  console.typeLine("MELDAX");
  runRomScreen(recorder, state);
  // Stops the test here when no command ran, as commands[0] below would then read past the end of
  // the vector.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], GetParam().command);
  // The listing has to start on row 8, column 2, in colour 7, which keeps its first line clear of
  // the prompt on row 4 and the path on row 6.
  EXPECT_EQ(shellCursor, (std::pair{8, 2}));
  EXPECT_EQ(shellColour, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomListing,
    ::testing::Values(
        ListingCase{"directory", "\"C:\\ROMS\\\"\r\n", "dir C:\\ROMS\\*.gb* /on /w |more"},
        ListingCase{"empty_line_lists_current_directory", "\r\n", "dir *.gb* /on /w |more"},
        ListingCase{"no_file_lists_current_directory", std::nullopt, "dir *.gb* /on /w |more"},
        ListingCase{"no_final_backslash_used_unchanged", "C:\\ROMS\r\n",
                    "dir C:\\ROMS*.gb* /on /w |more"},
        ListingCase{"blank_quotes_the_path_word", "\"C:\\MEUS JOGOS\\\"\r\n",
                    "dir \"C:\\MEUS JOGOS\\*.gb*\" /on /w |more"},
        ListingCase{"host_directory", "\"/home/ana/roms/\"\r\n",
                    "dir /home/ana/roms/*.gb* /on /w |more"}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.what; });

// Reads the cells and their colours after a whole visit, where the tests of the call order look at
// how the screen got there.
TEST_F(RomScreenTest, DrawsTheCurrentPathAndThePrompt) {
  givenPathFile("C:\\ROMS\\");
  listing = {"LINHA DA LISTAGEM"};
  console.typeLine("MELDAX");
  runRomScreen(recorder, state);

  const Raster& raster = console.raster();
  EXPECT_TRUE(cellsShow(raster, 6, 2, "O path atual eh C:\\ROMS\\ para mudar, coloque '?'", 2));
  // Form A: the prompt alone, the entry right after it.
  EXPECT_TRUE(cellsShow(raster, 4, 2, "Nome da rom (EX: MELDAX ou POKEMON.GBC) MELDAX", 7));
  // The prompt takes 40 cells and the name 6, so from column 2 they end at column 47 and the rest
  // of the row has to be blank.
  EXPECT_TRUE(cellsBlank(raster, 4, 48, 80));
  EXPECT_TRUE(cellsShow(raster, 8, 2, "LINHA DA LISTAGEM", 7));
  EXPECT_TRUE(cellsShow(raster, 2, 4, "■ESCOLHER ROM", 1));
}

// The message is made of a part ending in a blank, the directory, and a part starting with one, so
// an empty directory leaves the two blanks side by side. This holds for a path.cfg with an empty
// line; with no file at all the row names the current directory.
TEST_F(RomScreenTest, EmptyPathLeavesTwoBlanksInTheMessage) {
  writeFile("path.cfg", "\r\n");
  console.typeLine("MELDAX");
  runRomScreen(recorder, state);
  EXPECT_TRUE(cellsShow(console.raster(), 6, 2, "O path atual eh  para mudar, coloque '?'", 2));
}

// The order matters because the steps draw on one screen and share one cursor and colour. The file
// is read and closed before the first drawing, and the listing runs before the path row and the
// prompt are drawn, so whatever the listing does to the cursor is undone by the locate that
// follows.
TEST_F(RomScreenTest, CallsComeInTheirOrder) {
  givenPathFile("C:\\ROMS\\");
  console.typeLine("MELDAX");
  runRomScreen(recorder, state);

  const std::vector<testing::RecordedCall>& calls = recorder.calls();
  ASSERT_GE(calls.size(), 4u);
  // Comparing three calls exactly also shows that the file is closed after one line, whatever
  // follows that line.
  EXPECT_EQ(std::vector(calls.begin(), calls.begin() + 3),
            (std::vector<testing::RecordedCall>{
                {"openRead", "path.cfg"}, {"readLine", ""}, {"close", ""}}));
  EXPECT_EQ(calls[3].name, "clearScreen") << "the header clears the screen first";

  // Looks for the listing by name, so the header between clearScreen and the listing may change
  // its calls without breaking this test.
  const auto shell =
      std::find_if(calls.begin(), calls.end(),
                   [](const testing::RecordedCall& call) { return call.name == "runShell"; });
  ASSERT_NE(shell, calls.end());
  // The copy below starts two calls before the listing; without this check an early listing would
  // put its start before the beginning of the vector.
  ASSERT_GE(shell - calls.begin(), 2);
  const std::vector<testing::RecordedCall> tail(shell - 2, calls.end());
  // From here to the end of the visit the calls are fixed one by one. Row 4 is blanked before the
  // prompt goes there, and the completion is offered before inputLine, because inputLine does not
  // return until the line is entered. The "A" recorded with the prompt marks the form without "?
  // ", and the "B" of the path prompt the form with it.
  EXPECT_EQ(tail, (std::vector<testing::RecordedCall>{
                      {"setTextColor", "7"},
                      {"locate", "8,2"},
                      {"runShell", "dir C:\\ROMS\\*.gb* /on /w |more"},
                      {"locate", "6,2"},
                      {"setTextColor", "2"},
                      {"printText", "O path atual eh "},
                      {"printText", "C:\\ROMS\\"},
                      {"printLine", " para mudar, coloque '?'"},
                      {"setTextColor", "7"},
                      {"locate", "4,2"},
                      {"printLine", std::string(64, ' ')},
                      {"locate", "4,2"},
                      {"offerCompletion", "files,C:\\ROMS\\,*.gb* *.zip *.7z *.gz"},
                      {"inputLine", "Nome da rom (EX: MELDAX ou POKEMON.GBC) ,A"},
                      {"setTextColor", "7"},
                  }));
}

TEST_F(RomScreenTest, PathChangeCallsComeInTheirOrder) {
  givenPathFile("C:\\ROMS\\");
  console.typeLine("D:");
  recorder.clearCalls();
  changeRomPath(recorder, state);
  EXPECT_EQ(recorder.calls(), (std::vector<testing::RecordedCall>{
                                  {"locate", "6,2"},
                                  {"setTextColor", "0"},
                                  {"printLine", std::string(65, ' ')},
                                  {"locate", "6,2"},
                                  {"setTextColor", "7"},
                                  {"offerCompletion", "folders,,"},
                                  {"inputLine", "Path: (Ex: C:\\ROMS\\) ,B"},
                                  {"openWrite", "path.cfg"},
                                  {"writeQuoted", "D:\\"},
                                  {"close", ""},
                              }));
}

// A name pasted too long runs from row 4 over the note and the path row; taken
// back with Escape, it leaves them as they were, so the way to change the
// directory stays in sight.
TEST_F(RomScreenTest, ANameTakenBackLeavesThePathRowAndTheNote) {
  // The 5003 characters pass the limit of 4096, so this visit has a note on row 5 as well as a
  // path on rows 6 and 7, and the pasted text has something to cover.
  writeFile("path.cfg", "C:\\" + std::string(5000, 'A') + "\r\n");
  console.setClipboardText(std::string(255, 'x'));
  // The keys are taken in the order they are queued: the paste fills the entry, Escape takes it
  // back, and the typed line is then the whole name. The 40 cells of the prompt and the 255 pasted
  // ones make 295, which is 79 on row 4, 80 on rows 5 and 6, and 56 on row 7.
  console.queueKey(keys::kPaste);
  console.queueKey(keys::kEscape);
  console.typeLine("MELDAX");
  EXPECT_EQ(runRomScreen(recorder, state), Screen::MainMenu);
  EXPECT_EQ(state.settings.romName, "MELDAX.*");
  const Raster& raster = console.raster();
  EXPECT_TRUE(cellsShow(raster, 5, 2, "path.cfg: a primeira linha passa de 4096 bytes", 12));
  // The shortened message is 16 + 3 + 55 + 3 + 58 + 24 = 159 cells long, exactly the 79 from
  // column 2 of row 6 and the 80 of row 7, so it stops short of the listing on row 8.
  EXPECT_TRUE(cellsShow(raster, 6, 2,
                        "O path atual eh C:\\" + std::string(55, 'A') + "..." +
                            std::string(58, 'A') + " para mudar, coloque '?'",
                        2));
}

TEST_F(RomScreenTest, PathPromptLeavesNoTailOfALongPathMessage) {
  // 16 + 47 + 24 characters from column 2: the message runs onto row 7.
  givenPathFile("/home/ana/Documentos/roms/jogos de game boy a/");
  console.typeLine("?");
  // The one queued line is used up by the ROM prompt, so the path prompt throws while it waits.
  // What it had drawn stays on the raster, and that is the screen checked below.
  EXPECT_THROW(runUntilMainMenu(), ScriptExhausted);
  const Raster& raster = console.raster();
  EXPECT_TRUE(cellsShow(raster, 6, 2, "Path: (Ex: C:\\ROMS\\) ? ", 7));
  // The prompt with its "? " is 23 cells long and ends at column 24. Row 7 has to be blank too,
  // since the old message had run onto it.
  EXPECT_TRUE(cellsBlank(raster, 6, 25, 80));
  EXPECT_TRUE(cellsBlank(raster, 7, 1, 80));
}

TEST_F(RomScreenTest, PathChangeRunsTheScreenAgainWithTheStoredDirectory) {
  givenPathFile("C:\\ROMS\\");
  console.typeLine("?");
  console.typeLine("D:\\JOGOS");
  console.typeLine("MELDAX");

  EXPECT_EQ(runUntilMainMenu(), Screen::MainMenu);
  EXPECT_EQ(commands, (std::vector<std::string>{"dir C:\\ROMS\\*.gb* /on /w |more",
                                                "dir D:\\JOGOS\\*.gb* /on /w |more"}));
  EXPECT_EQ(state.settings.romPath, "D:\\JOGOS\\");
  EXPECT_EQ(state.settings.romName, "MELDAX.*");
  EXPECT_EQ(readFile("path.cfg"), "\"D:\\JOGOS\\\"\r\n");
  EXPECT_TRUE(cellsShow(console.raster(), 6, 2, "O path atual eh D:\\JOGOS\\ para mudar", 2));
}

TEST_F(RomScreenTest, PathChangeCanBeRepeated) {
  givenPathFile("C:\\ROMS\\");
  for (const char* line : {"?", "A:", "?", "", "POKEMON.gbc"}) console.typeLine(line);
  runUntilMainMenu();
  EXPECT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands.back(), "dir c:\\*.gb* /on /w |more");
  EXPECT_EQ(state.settings.romPath, "c:\\");
  EXPECT_EQ(state.settings.romName, "POKEMON.gbc");
}

// The first visit has no file to read and lists the current directory; the change then makes
// path.cfg, in the same quoted form as when it replaces one.
TEST_F(RomScreenTest, MissingFileIsCreatedByThePathChange) {
  console.typeLine("?");
  console.typeLine("C:\\ROMS");
  console.typeLine("MELDAX");
  runUntilMainMenu();
  EXPECT_EQ(commands.front(), "dir *.gb* /on /w |more");
  EXPECT_EQ(readFile("path.cfg"), "\"C:\\ROMS\\\"\r\n");
  EXPECT_EQ(state.settings.romPath, "C:\\ROMS\\");
}

TEST_F(RomScreenTest, PathPromptReplacesTheMessageLine) {
  givenPathFile("C:\\ROMS\\");
  console.typeLine("?");
  console.typeLine("D:");
  // The two screens are called one at a time, so the raster can be read right after the path
  // prompt, before another visit clears it.
  EXPECT_EQ(runRomScreen(recorder, state), Screen::ChangeRomPath);
  EXPECT_EQ(changeRomPath(recorder, state), Screen::RomScreen);

  const Raster& raster = console.raster();
  // Form B: the prompt, then "? ", then the entry; the old message is gone.
  EXPECT_TRUE(cellsShow(raster, 6, 2, "Path: (Ex: C:\\ROMS\\) ? D:", 7));
  // The prompt takes 23 cells and "D:" two more, from column 2 to column 26. The backslash goes
  // into the stored path but is not shown in the entry.
  EXPECT_TRUE(cellsBlank(raster, 6, 27, 80));
}

TEST_F(RomScreenTest, AbandonedPathPromptLeavesTheOldFile) {
  givenPathFile("C:\\ROMS\\");
  console.typeLine("?");
  EXPECT_EQ(runRomScreen(recorder, state), Screen::ChangeRomPath);
  // The path prompt finds no line and throws before anything is written. The single entry in the
  // folder shows that no second file was left beside path.cfg, and the setting keeps the directory
  // read by the first visit.
  EXPECT_THROW(changeRomPath(recorder, state), ScriptExhausted);
  EXPECT_EQ(readFile("path.cfg"), "\"C:\\ROMS\\\"\r\n");
  EXPECT_EQ(entryCount(), 1u);
  EXPECT_EQ(state.settings.romPath, "C:\\ROMS\\");
}

// The name of the current directory is for the display: romPath stays empty and the listing has no
// directory in front of its pattern. Code that needs the directory must therefore read an empty
// romPath as the current one.
TEST_F(RomScreenTest, WithoutPathFileThePathRowNamesTheCurrentDirectory) {
  console.typeLine("MELDAX");
  runRomScreen(console, state);
  EXPECT_EQ(commands.front(), "dir *.gb* /on /w |more");
  EXPECT_EQ(state.settings.romPath, "");
  EXPECT_TRUE(cellsShow(console.raster(), 6, 2,
                        "O path atual eh " + dir().string() + " para mudar, coloque '?'", 2));
}

// The bytes of a path.cfg and the three things a visit makes of them: the command it runs, the
// path row and the note.
struct NoteCase {
  const char* what;
  std::string fileBytes;
  std::string listingCommand;
  std::string pathRow;  // UTF-8; "$PWD" stands for the current directory
  std::string note;     // UTF-8
  friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.what; }
};

class RomScreenNote : public RomScreenTest, public ::testing::WithParamInterface<NoteCase> {};

// A path.cfg that cannot be taken as it is gets a note on row 5, in light red,
// and the screen goes on.
TEST_P(RomScreenNote, TellsWhatWasWrongWithThePathFile) {
  const NoteCase& c = GetParam();
  writeFile("path.cfg", c.fileBytes);
  console.typeLine("MELDAX");
  EXPECT_EQ(runRomScreen(console, state), Screen::MainMenu);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], c.listingCommand);
  std::string pathRow = c.pathRow;
  // The folder of the test is not known when the table is built, so the mark is exchanged for it
  // here; 4 is the length of "$PWD". A row without the mark is compared as it stands.
  if (const std::size_t at = pathRow.find("$PWD"); at != std::string::npos) {
    pathRow.replace(at, 4, dir().string());
  }
  EXPECT_TRUE(cellsShow(console.raster(), 6, 2, pathRow, 2));
  EXPECT_TRUE(cellsShow(console.raster(), 5, 2, c.note, 12));
  // A path row or a note that ran too far down could scroll the screen; finding the prompt still
  // on row 4 shows that this did not happen.
  EXPECT_TRUE(cellsShow(console.raster(), 4, 2, "Nome da rom", 7)) << "the screen scrolled";
  // A visit reads path.cfg and must not rewrite it, even when the line could not be used as it
  // was.
  EXPECT_EQ(readFile("path.cfg"), c.fileBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomScreenNote,
    ::testing::Values(
        NoteCase{"nul_byte", std::string("\"C:\\RO\0MS\\\"\r\n", 12), "dir *.gb* /on /w |more",
                 "O path atual eh $PWD para mudar",
                 "path.cfg: a primeira linha tem um byte nulo; o caminho foi ignorado"},
        NoteCase{"line_past_the_limit", "C:\\" + std::string(5000, 'A') + "\r\n",
                 "dir C:\\" + std::string(4093, 'A') + "*.gb* /on /w |more",
                 // and the path row keeps to its two rows
                 "O path atual eh C:\\" + std::string(55, 'A') + "..." + std::string(58, 'A') +
                     " para mudar, coloque '?'",
                 "path.cfg: a primeira linha passa de 4096 bytes; o resto dela foi ignorado"}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return info.param.what; });

// "~" is replaced when it stands alone or when "/" or "\" follows it. "~ana" and a "~" further
// inside the path are kept as typed. The eleven lines make five changes and six visits, so the
// first command lists the current directory and the other five show one change apiece; the file
// holds the last.
TEST_F(RomScreenTest, ALeadingTildeAtThePathPromptStandsForTheHomeDirectory) {
  const testing::ScopedHome home("/home/ana");
  for (const char* line :
       {"?", "~/jogos", "?", "~", "?", "~\\gb", "?", "~ana", "?", "/srv/~/x", "x"}) {
    console.typeLine(line);
  }
  runUntilMainMenu();
  EXPECT_EQ(commands,
            (std::vector<std::string>{
                "dir *.gb* /on /w |more", "dir /home/ana/jogos\\*.gb* /on /w |more",
                "dir /home/ana\\*.gb* /on /w |more", "dir /home/ana\\gb\\*.gb* /on /w |more",
                "dir ~ana\\*.gb* /on /w |more", "dir /srv/~/x\\*.gb* /on /w |more"}));
  EXPECT_EQ(readFile("path.cfg"), "\"/srv/~/x\\\"\r\n");
}

// What is typed at the path prompt and the directory that must come of it.
struct PathEndCase {
  const char* what;
  std::string typed;
  std::string stored;
  friend void PrintTo(const PathEndCase& c, std::ostream* os) { *os << c.what; }
};

class RomPathEnd : public RomScreenTest, public ::testing::WithParamInterface<PathEndCase> {};

// A typed directory of any form ends in one "\\", as path.cfg has always stored
// it; the path row, the listing and path.cfg all show it so.
TEST_P(RomPathEnd, TheTypedDirectoryEndsInABackslash) {
  const testing::ScopedHome home("/home/ana");
  givenPathFile("C:\\ROMS\\");
  // Three lines for one change: "?" leaves the ROM prompt, the case answers the path prompt, and
  // "x" ends the second visit. The outer two are spelled out as std::string because the elements
  // of the braced list must share one type.
  for (const std::string& line : {std::string("?"), GetParam().typed, std::string("x")}) {
    console.typeLine(line);
  }
  runUntilMainMenu();
  EXPECT_EQ(state.settings.romPath, GetParam().stored);
  EXPECT_EQ(commands.back(), "dir " + GetParam().stored + "*.gb* /on /w |more");
  EXPECT_EQ(readFile("path.cfg"), "\"" + GetParam().stored + "\"\r\n");
  EXPECT_TRUE(
      cellsShow(console.raster(), 6, 2, "O path atual eh " + GetParam().stored + " para mudar", 2));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomPathEnd,
    ::testing::Values(PathEndCase{"host_form", "/home/ana/roms", "/home/ana/roms\\"},
                      PathEndCase{"host_form_ended", "/home/ana/roms/", "/home/ana/roms/\\"},
                      PathEndCase{"host_root", "/", "/\\"},
                      PathEndCase{"home_and_folder", "~/roms", "/home/ana/roms\\"},
                      PathEndCase{"home_alone", "~", "/home/ana\\"},
                      PathEndCase{"home_ended", "~/", "/home/ana/\\"},
                      PathEndCase{"dos_form", "C:\\ROMS", "C:\\ROMS\\"},
                      PathEndCase{"dos_form_ended", "C:\\ROMS\\", "C:\\ROMS\\"},
                      PathEndCase{"drive_alone", "D:", "D:\\"},
                      PathEndCase{"relative_folder", "roms", "roms\\"},
                      PathEndCase{"relative_with_slash", "roms/gb", "roms/gb\\"},
                      PathEndCase{"empty_entry", "", "c:\\"}),
    [](const ::testing::TestParamInfo<PathEndCase>& info) { return info.param.what; });

// A directory too long for row 5 keeps its start and its end there, and the
// reason stays whole below the path row.
TEST_F(RomScreenTest, ALongDirectoryInTheNoteKeepsTheReasonWhole) {
  // The folder name of 70 letters alone passes the 42 characters that fit in the note, so
  // expectNoteNamesTheDirectory takes its branch for a shortened directory wherever the temporary
  // folder is.
  const std::filesystem::path deep = dir() / std::string(70, 'd') / "fim";
  std::filesystem::create_directories(deep);
  // path.cfg is opened by its bare name, so the test has to move into the deep folder before it
  // writes the file there.
  std::filesystem::current_path(deep);
  givenPathFile("C:\\ROMS\\");
  ASSERT_EQ(::chmod("path.cfg", 0444), 0);
  for (const char* line : {"?", "D:\\JOGOS", "MELDAX"}) console.typeLine(line);
  EXPECT_EQ(runUntilMainMenu(), Screen::MainMenu);
  expectNoteNamesTheDirectory(deep.string());
  EXPECT_TRUE(cellsShow(console.raster(), 6, 2, "O path atual eh D:\\JOGOS\\ para mudar", 2));
  // The note goes around the path row: the directory is on row 5 and the reason on row 7, with row
  // 6 between them.
  EXPECT_TRUE(cellsShow(console.raster(), 7, 2, "O arquivo está protegido contra gravação", 12));
  EXPECT_TRUE(cellsShow(console.raster(), 4, 2, "Nome da rom", 7)) << "the screen scrolled";
}

// The path change into a path.cfg that cannot be written: the message names the
// directory and the reason, the old file stays, and the typed directory is
// listed and used for the rest of the run, until a later change is stored.
TEST_F(RomScreenTest, APathFileThatCannotBeWrittenIsKeptAndTheTypedDirectoryUsed) {
  givenPathFile("C:\\ROMS\\");
  ASSERT_EQ(::chmod("path.cfg", 0444), 0);
  for (const char* line : {"?", "D:\\JOGOS", "MELDAX"}) console.typeLine(line);
  EXPECT_EQ(runUntilMainMenu(), Screen::MainMenu);

  EXPECT_EQ(readFile("path.cfg"), "\"C:\\ROMS\\\"\r\n");
  // A single entry shows that the failed write left nothing beside the old file.
  EXPECT_EQ(entryCount(), 1u);
  EXPECT_EQ(commands.back(), "dir D:\\JOGOS\\*.gb* /on /w |more");
  EXPECT_EQ(state.settings.romPath + state.settings.romName, "D:\\JOGOS\\MELDAX.*");
  const Raster& raster = console.raster();
  EXPECT_TRUE(cellsShow(raster, 6, 2, "O path atual eh D:\\JOGOS\\ para mudar", 2));
  // The note goes on below the path row.
  expectNoteNamesTheDirectory(dir().string());
  EXPECT_TRUE(cellsShow(raster, 7, 2, "O arquivo está protegido contra gravação", 12));

  // The next visit still uses the typed directory.
  console.typeLine("TETRIS");
  runUntilMainMenu();
  EXPECT_EQ(commands.back(), "dir D:\\JOGOS\\*.gb* /on /w |more");

  // Once the file may be written again, a change is stored and the file read again.
  ASSERT_EQ(::chmod("path.cfg", 0644), 0);
  for (const char* line : {"?", "E:", "ZELDA"}) console.typeLine(line);
  runUntilMainMenu();
  EXPECT_EQ(readFile("path.cfg"), "\"E:\\\"\r\n");
  console.typeLine("ZELDA");
  runUntilMainMenu();
  EXPECT_EQ(commands.back(), "dir E:\\*.gb* /on /w |more");
  EXPECT_TRUE(cellsBlank(console.raster(), 5, 1, 80));
}

// Rows 5 and 7, where a note about path.cfg goes, as one text.
std::string noteText(const Raster& raster) {
  // Joins the two rows with one blank, so a note can be compared without regard to where it was
  // broken. Row 6 is passed over because it holds the path. A row of blanks is emptied by npos + 1
  // wrapping to 0 and adds nothing, so a note on row 5 alone gets no blank at its end.
  std::string text;
  for (int row : {5, 7}) {
    std::string cells = cp850::toUtf8(testing::screenText(raster, row, 2, 79));
    cells.erase(cells.find_last_not_of(' ') + 1);
    if (!cells.empty()) text += (text.empty() ? "" : " ") + cells;
  }
  return text;
}

struct OddFileCase {
  const char* what;
  // Plain function pointers are enough here, as the lambdas of the table capture nothing. They use
  // bare names and so depend on the test's current directory.
  void (*make)();      // makes path.cfg in the current directory
  bool (*isIntact)();  // whether it is still what make() made
  const char* reason;  // UTF-8
  friend void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.what; }
};

class RomScreenOddPathFile : public RomScreenTest,
                             public ::testing::WithParamInterface<OddFileCase> {};

// A path.cfg that is no regular file is told on rows 5 and 7 and the current
// directory is listed; "?" then says it cannot be replaced, writes nothing over
// it, and lists and uses the typed directory for the run.
TEST_P(RomScreenOddPathFile, IsToldAndNeverWrittenOver) {
  const OddFileCase& c = GetParam();
  // The object has to exist before the first visit, which is when path.cfg is read.
  c.make();
  console.typeLine("?");
  ASSERT_EQ(runRomScreen(recorder, state), Screen::ChangeRomPath);
  EXPECT_EQ(commands.front(), "dir *.gb* /on /w |more");
  // The current directory, by its start where the note leaves the path row one row.
  EXPECT_TRUE(
      cellsShow(console.raster(), 6, 2, "O path atual eh " + dir().string().substr(0, 12), 2));
  // The directory in the middle can be shortened or lie across the break, so only the start of the
  // note and the reason at its end are compared. The "/" shows that the directory is given from
  // the root.
  std::string note = noteText(console.raster());
  EXPECT_TRUE(note.starts_with("Não foi possível ler path.cfg em /")) << note;
  EXPECT_TRUE(note.ends_with(std::string(": ") + c.reason)) << note;

  // The "?" has already been used above, so these two lines answer the path prompt and the ROM
  // prompt of the next visit.
  for (const char* line : {"D:\\JOGOS", "MELDAX"}) console.typeLine(line);
  ASSERT_EQ(changeRomPath(recorder, state), Screen::RomScreen);
  EXPECT_EQ(runUntilMainMenu(), Screen::MainMenu);
  EXPECT_EQ(commands.back(), "dir D:\\JOGOS\\*.gb* /on /w |more");
  EXPECT_EQ(state.settings.romPath + state.settings.romName, "D:\\JOGOS\\MELDAX.*");
  note = noteText(console.raster());
  EXPECT_TRUE(note.starts_with("Não foi possível gravar path.cfg em /")) << note;
  EXPECT_TRUE(note.ends_with(std::string(": ") + c.reason)) << note;
  EXPECT_TRUE(c.isIntact());
  // The loop is made of two links and the other cases of one entry; any more would be something
  // the failed change left behind. The label is turned into a std::string because == on two char
  // pointers would compare addresses.
  EXPECT_EQ(entryCount(), std::string(c.what) == "link_loop" ? 2u : 1u);
}

// Opening a FIFO to read normally waits for a writer, and /dev/zero gives bytes without end and
// without a line end, so a screen that simply read path.cfg would hang on either. The links are
// examined with read_symlink, which looks at the link and does not follow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RomScreenOddPathFile,
    ::testing::Values(
        OddFileCase{"fifo", [] { ::mkfifo("path.cfg", 0644); },
                    [] { return std::filesystem::is_fifo("path.cfg"); }, "Não é um arquivo comum"},
        OddFileCase{"link_to_dev_zero",
                    [] { std::filesystem::create_symlink("/dev/zero", "path.cfg"); },
                    [] { return std::filesystem::read_symlink("path.cfg") == "/dev/zero"; },
                    "Não é um arquivo comum"},
        OddFileCase{"directory", [] { std::filesystem::create_directory("path.cfg"); },
                    [] { return std::filesystem::is_directory("path.cfg"); },
                    "É uma pasta, não um arquivo"},
        OddFileCase{"link_loop",
                    [] {
                      // A link may name something that does not exist yet, which lets the first be
                      // made before the second. After both, following either leads back to itself.
                      std::filesystem::create_symlink("other.cfg", "path.cfg");
                      std::filesystem::create_symlink("path.cfg", "other.cfg");
                    },
                    [] { return std::filesystem::read_symlink("path.cfg") == "other.cfg"; },
                    "Links simbólicos demais no caminho"}),
    [](const ::testing::TestParamInfo<OddFileCase>& info) { return info.param.what; });

struct UnstorableCase {
  const char* what;
  // Codes 10 and 13 have glyphs on the screen, "◙" and "♪", and those are what the case types.
  // cp850::fromUtf8 turns them into the single bytes that would break the line in path.cfg.
  std::string typed;  // UTF-8: the screen's glyph of the code
  int code;
  friend void PrintTo(const UnstorableCase& c, std::ostream* os) { *os << c.what; }
};

class RomScreenUnstorablePath : public RomScreenTest,
                                public ::testing::WithParamInterface<UnstorableCase> {};

// A directory holding a code that path.cfg's one line cannot carry would split
// the line: it is not stored, path.cfg keeps its line, the note says why, and
// the directory is listed and used for the run.
TEST_P(RomScreenUnstorablePath, IsNotStoredAndPathFileIsKept) {
  const UnstorableCase& c = GetParam();
  givenPathFile("C:\\ROMS\\");
  for (const std::string& line : {std::string("?"), c.typed, std::string("x")}) {
    console.typeLine(line);
  }
  EXPECT_EQ(runUntilMainMenu(), Screen::MainMenu);
  EXPECT_EQ(readFile("path.cfg"), "\"C:\\ROMS\\\"\r\n");
  EXPECT_EQ(entryCount(), 1u);
  // The directory is used with the odd byte in it: for the first case C:\ROMS\a, the byte 10, b,
  // and the backslash added as for any typed directory.
  const std::string stored = cp850::fromUtf8(c.typed) + "\\";
  EXPECT_EQ(state.settings.romPath, stored);
  EXPECT_EQ(commands.back(), "dir " + stored + "*.gb* /on /w |more");
  EXPECT_EQ(noteText(console.raster()), "path.cfg não foi gravado: o caminho tem o código " +
                                            std::to_string(c.code) + ", que o arquivo não guarda");
}

INSTANTIATE_TEST_SUITE_P(Cases, RomScreenUnstorablePath,
                         ::testing::Values(UnstorableCase{"line_feed", "C:\\ROMS\\a◙b", 10},
                                           UnstorableCase{"carriage_return", "/home/ana/♪", 13}),
                         [](const ::testing::TestParamInfo<UnstorableCase>& info) {
                           return info.param.what;
                         });

// Tab at the ROM-name prompt completes the ROM names of the listed directory, and
// at the path prompt the directory names of the path typed so far.
class RomScreenTab : public RomScreenTest {
 protected:
  // The base SetUp goes first, so that what it prepares is in place before the files are made. The
  // two Tetris names share a long beginning, and the text file starts like a ROM but must not be
  // offered as one.
  void SetUp() override {
    RomScreenTest::SetUp();
    std::filesystem::create_directories("roms/Meus Jogos");
    for (const char* name : {"roms/Tetris (World).gb", "roms/Tetris (World) (Rev 1).gb",
                             "roms/Zelda.gbc", "roms/zelda notes.txt"}) {
      writeFile(name, "");
    }
  }
  // Sends single keys, so that a <Tab> in the script reaches the prompt as a key, and ends with
  // Enter. The prompt is not running yet, so the keys wait in the queue.
  void typeKeys(std::string_view script) {
    for (char32_t key : testing::keysOf(script)) console.queueKey(key);
    console.queueKey(keys::kEnter);
  }
};

TEST_F(RomScreenTab, CompletesTheRomNamesOfTheListedDirectory) {
  givenPathFile("roms\\");
  // "zel" finds "Zelda.gbc" whatever the case of its letters. The completed name brings its own
  // suffix, so no ".*" is added.
  typeKeys("zel<Tab>");
  runRomScreen(console, state);
  EXPECT_EQ(state.settings.romName, "Zelda.gbc");

  // The name with "(Rev 1)" comes first because the names differ after "(World)", where a blank
  // sorts before a dot.
  typeKeys("tet<Tab><Tab>");  // the common part, then the first ROM by name
  runRomScreen(console, state);
  EXPECT_EQ(state.settings.romName, "Tetris (World) (Rev 1).gb");
}

TEST_F(RomScreenTab, CompletesDirectoryNamesAtThePathPrompt) {
  givenPathFile("C:\\ROMS\\");
  console.typeLine("?");
  // The first Tab completes "ro" to the folder with its backslash, so "Me" goes on inside it and
  // the second Tab looks there. The blank in the result then puts quotes around the word of the
  // listing.
  typeKeys("ro<Tab>Me<Tab>");
  console.typeLine("ZELDA");
  EXPECT_EQ(runUntilMainMenu(), Screen::MainMenu);
  EXPECT_EQ(readFile("path.cfg"), "\"roms\\Meus Jogos\\\"\r\n");
  EXPECT_EQ(commands.back(), "dir \"roms\\Meus Jogos\\*.gb*\" /on /w |more");
}

// The real interpreter, not the recording one: a directory with a blank in its
// name lists only its ROM files.
class RomScreenListing : public testing::CurrentDirFixture {};

TEST_F(RomScreenListing, DirectoryWithABlankListsItsRoms) {
  std::filesystem::create_directory("meus jogos");
  writeFile("meus jogos/Tetris.GB", "rom");
  writeFile("meus jogos/zelda.gbc", "rom");
  writeFile("meus jogos/notas.txt", "text");
  writeFile("path.cfg", "\"meus jogos\\\"\r\n");
  // No shell handler is set on this console, so the command runs against the files made above.
  HeadlessConsole console;
  ProgramState state(console);
  console.typeLine("TETRIS");
  EXPECT_EQ(runRomScreen(console, state), Screen::MainMenu);

  std::string shown;
  // Joins the rows from 8, where the listing starts, to the last one, so the names are found
  // wherever the listing puts them. The text stays in the screen's code page, which is why the
  // accented text sought below is converted first.
  for (int row = 8; row <= 30; ++row) shown += testing::screenText(console.raster(), row, 1, 80);
  EXPECT_NE(shown.find("Tetris.GB"), std::string::npos) << shown;
  EXPECT_NE(shown.find("zelda.gbc"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("notas.txt"), std::string::npos) << shown;
  EXPECT_EQ(shown.find(cp850::fromUtf8("não encontrado")), std::string::npos) << shown;
  EXPECT_EQ(state.settings.romPath + state.settings.romName, "meus jogos\\TETRIS.*");
}

TEST_F(RomScreenListing, ADirectoryTypedThatDoesNotExistIsNamedAsMissing) {
  writeFile("path.cfg", "\"C:\\ROMS\\\"\r\n");
  HeadlessConsole console;
  ProgramState state(console);
  console.typeLine("?");
  console.typeLine("jogos\\velhos");
  console.typeLine("TETRIS");
  Screen next = Screen::RomScreen;
  // The loop is written out here because this fixture has none of RomScreenTest's helpers. The
  // three lines must bring it to the main menu.
  while (next != Screen::MainMenu) {
    next = next == Screen::RomScreen ? runRomScreen(console, state) : changeRomPath(console, state);
  }
  // The message takes the place of the listing, at row 8, column 2, and names the directory as
  // stored, with its added backslash.
  EXPECT_TRUE(
      testing::cellsShow(console.raster(), 8, 2, "Pasta não encontrada: jogos\\velhos\\", 7));
}

TEST_F(RomScreenTest, GoldenScreen) {
  givenPathFile("C:\\ROMS\\");
  // Fills the rows below the header as a real listing would, so the golden picture also shows that
  // the prompt and path rows do not collide with it.
  listing = {" Pasta de C:\\ROMS\\", "", "MELDAX.GB        TETRIS.GB        ZELDA.GBC", "",
             "       3 arquivo(s)         393216 bytes"};
  console.typeLine("MELDAX");
  runRomScreen(recorder, state);
  testing::expectMatchesGolden(console.raster(), "rom_screen");
}

// The picture is taken straight after the path change, with the first visit's listing still
// standing below the prompt.
TEST_F(RomScreenTest, GoldenPathChange) {
  givenPathFile("C:\\ROMS\\");
  listing = {" Pasta de C:\\ROMS\\", "", "Arquivo não encontrado"};
  console.typeLine("?");
  console.typeLine("D:\\JOGOS\\");
  runRomScreen(recorder, state);
  changeRomPath(recorder, state);
  testing::expectMatchesGolden(console.raster(), "rom_path_change");
}

}  // namespace
}  // namespace vanto
