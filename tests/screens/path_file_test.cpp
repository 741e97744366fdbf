// "path.cfg": what each first line reads back as, and the exact bytes the path
// change leaves for each typed directory.

#include "screens/path_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/text/cp850.hpp"
#include "screens/screens.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

using testing::CurrentDirFixture;

struct ReadCase {
  const char* what;
  std::optional<std::string> fileBytes;  // nothing: no file at all
  std::optional<std::string> romPath;    // nothing: the file names no directory
  std::string problem = "";              // UTF-8
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }
};

const std::string kLongDirectory = "/" + std::string(kLineLimit - 1, 'd');

class PathFileRead : public CurrentDirFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PathFileRead, FirstLineGivesTheRomPath) {
  const ReadCase& c = GetParam();
  if (c.fileBytes) writeFile("path.cfg", *c.fileBytes);
  HeadlessConsole console;
  const RomPathFile file = readRomPath(console);
  EXPECT_EQ(file.romPath, c.romPath);
  EXPECT_EQ(file.problem, cp850::fromUtf8(c.problem));
  // Reading never touches the file.
  if (c.fileBytes) {
    EXPECT_EQ(readFile("path.cfg"), *c.fileBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathFileRead,
    ::testing::Values(
        ReadCase{"quoted", "\"C:\\ROMS\\\"\r\n", "C:\\ROMS\\"},
        ReadCase{"unquoted", "C:\\ROMS\\\r\n", "C:\\ROMS\\"},
        ReadCase{"quote_at_start_only", "\"C:\\ROMS\\\r\n", "\"C:\\ROMS\\"},
        ReadCase{"quote_at_end_only", "C:\\ROMS\\\"\r\n", "C:\\ROMS\\\""},
        ReadCase{"lone_quote", "\"\r\n", ""}, ReadCase{"two_quotes", "\"\"\r\n", ""},
        ReadCase{"quote_inside_kept", "\"A\"B\\\"\r\n", "A\"B\\"},
        ReadCase{"empty_first_line", "\r\n\"C:\\ROMS\\\"\r\n", ""},
        ReadCase{"empty_file", "", std::nullopt}, ReadCase{"no_file", std::nullopt, std::nullopt},
        ReadCase{"second_line_ignored", "\"A:\\\"\r\n\"B:\\\"\r\n", "A:\\"},
        ReadCase{"lf_only", "\"C:\\ROMS\\\"\nC:\\OTHER\\\n", "C:\\ROMS\\"},
        ReadCase{"no_line_end", "\"C:\\ROMS\\\"", "C:\\ROMS\\"},
        ReadCase{"without_final_backslash", "\"C:\\ROMS\"\r\n", "C:\\ROMS"},
        ReadCase{"blank_in_directory", "\"C:\\MEUS JOGOS\\\"\r\n", "C:\\MEUS JOGOS\\"},
        // Code page 850 bytes come back as they are: 0x85 is a-grave, 0x87 c-cedilla.
        ReadCase{"code_page_850", "\"C:\\JOGOS\\\x85\x87\\\"\r\n", "C:\\JOGOS\\\x85\x87\\"},
        // A NUL cuts a name short for the host: the line names no directory.
        ReadCase{"nul_byte", std::string("\"C:\\RO\0MS\\\"\r\n", 12), std::nullopt,
                 "path.cfg: a primeira linha tem um byte nulo; o caminho foi ignorado"},
        ReadCase{"line_at_the_limit", kLongDirectory + "\r\n", kLongDirectory},
        ReadCase{"line_past_the_limit_is_cut", kLongDirectory + "/past/the/limit\\\r\n",
                 kLongDirectory,
                 "path.cfg: a primeira linha passa de 4096 bytes; o resto dela foi ignorado"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.what; });

struct WriteCase {
  const char* what;
  std::string typed;  // UTF-8, as the user types it
  std::string romPath;
  std::string fileBytes;
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }
};

class PathFileWrite : public CurrentDirFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(PathFileWrite, PathChangeStoresOneQuotedLine) {
  const WriteCase& c = GetParam();
  writeFile("path.cfg", "\"OLD:\\\"\r\n");
  HeadlessConsole console;
  ProgramState state(console);
  console.typeLine(c.typed);

  EXPECT_EQ(changeRomPath(console, state), Screen::RomScreen);
  EXPECT_EQ(state.settings.romPath, c.romPath);
  EXPECT_EQ(readFile("path.cfg"), c.fileBytes);
  EXPECT_EQ(entryCount(), 1u) << "the file was not replaced in place";
  EXPECT_EQ(readRomPath(console).romPath, c.romPath);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathFileWrite,
    ::testing::Values(
        WriteCase{"empty_entry_is_drive_c", "", "c:\\",
                  std::string("\x22\x63\x3A\x5C\x22\x0D\x0A", 7)},
        WriteCase{"final_backslash_added", "C:\\ROMS", "C:\\ROMS\\",
                  std::string("\x22\x43\x3A\x5C\x52\x4F\x4D\x53\x5C\x22\x0D\x0A", 12)},
        WriteCase{"final_backslash_kept", "C:\\ROMS\\", "C:\\ROMS\\",
                  std::string("\x22\x43\x3A\x5C\x52\x4F\x4D\x53\x5C\x22\x0D\x0A", 12)},
        WriteCase{"drive_only", "D:", "D:\\", "\"D:\\\"\r\n"},
        WriteCase{"blank_in_directory", "C:\\MEUS JOGOS", "C:\\MEUS JOGOS\\",
                  "\"C:\\MEUS JOGOS\\\"\r\n"},
        // The host form is ended the same way, by a backslash.
        WriteCase{"host_form", "/home/ana/roms", "/home/ana/roms\\", "\"/home/ana/roms\\\"\r\n"},
        WriteCase{"host_form_ended_by_slash", "/home/ana/roms/", "/home/ana/roms/\\",
                  "\"/home/ana/roms/\\\"\r\n"},
        WriteCase{"code_page_850", "C:\\JOGOS\\AÇÃO", "C:\\JOGOS\\A\x80\xC7O\\",
                  "\"C:\\JOGOS\\A\x80\xC7O\\\"\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.what; });

class PathChange : public CurrentDirFixture {};

TEST_F(PathChange, CreatesAMissingFile) {
  HeadlessConsole console;
  ProgramState state(console);
  console.typeLine("C:\\ROMS");
  changeRomPath(console, state);
  EXPECT_EQ(readFile("path.cfg"), "\"C:\\ROMS\\\"\r\n");
}

// A NUL byte or a line end in the directory would split or cut path.cfg's one
// line: the write is refused before the file is opened, and the file is kept.
TEST_F(PathChange, ADirectoryWithACodeTheLineCannotCarryIsRefused) {
  writeFile("path.cfg", "\"C:\\ROMS\\\"\r\n");
  HeadlessConsole console;
  for (const char code : {'\0', '\n', '\r'}) {
    SCOPED_TRACE(static_cast<int>(code));
    try {
      writeRomPath(console, std::string("C:\\A") + code + "B\\");
      FAIL() << "stored";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.message, "path.cfg não foi gravado: o caminho tem o código " +
                                   std::to_string(static_cast<int>(code)) +
                                   ", que o arquivo não guarda");
    }
    EXPECT_EQ(readFile("path.cfg"), "\"C:\\ROMS\\\"\r\n");
    EXPECT_EQ(entryCount(), 1u);
  }
}

// The path.cfg that a run by root leaves (owned by root, mode 0600) cannot be
// read by the user: the screen is told why, and "?" keeps the file and uses the
// typed directory. The user is "nobody", in a child, when the test runs as root.
TEST_F(PathChange, APathFileTheUserMayNotReadIsToldAndKept) {
  constexpr uid_t kNobody = 65534;
  writeFile("path.cfg", "\"C:\\ROMS\\\"\r\n");
  ASSERT_EQ(::chmod("path.cfg", 0600), 0);
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user takes root to make";
  ASSERT_EQ(::chown(dir().c_str(), kNobody, kNobody), 0);
  const std::string directory = dir().string();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    HeadlessConsole console;
    const RomPathFile file = readRomPath(console);
    if (file.romPath || file.problem != cp850::fromUtf8("Não foi possível ler path.cfg em " +
                                                        directory + ": Acesso negado")) {
      ::_exit(3);
    }
    ProgramState state(console);
    console.typeLine("D:\\JOGOS");
    changeRomPath(console, state);
    if (state.rom.unsavedPath != "D:\\JOGOS\\") ::_exit(4);
    if (state.rom.unsavedMessage !=
        cp850::fromUtf8("Não foi possível gravar path.cfg em " + directory + ": Acesso negado")) {
      ::_exit(5);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(readFile("path.cfg"), "\"C:\\ROMS\\\"\r\n");
  EXPECT_EQ(entryCount(), 1u);
}

}  // namespace
}  // namespace vanto
