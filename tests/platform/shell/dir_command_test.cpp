#include "platform/shell/dir_command.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/command_words.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/host_text.hpp"
#include "platform/text/name_pattern.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

class CapturedOutput : public ShellOutput {
 public:
  void write(const std::string& cp850Text) override { text += cp850Text; }
  std::string text;
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// "/tmp/x/y" written as a DOS path: "C:\tmp\x\y".
std::string dosForm(const fs::path& path) {
  std::string text = "C:" + path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

class DirCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    roms_ = root_ / "roms";
    fs::create_directories(roms_);
    makeFile(roms_ / "TETRIS.GB", 1000);
    makeFile(roms_ / "Zelda.gbc", 234);
    makeFile(roms_ / "x.gbx", 0);
    makeFile(roms_ / "readme.txt", 50);
    makeFile(roms_ / "a b.gb", 1);
    makeFile(roms_ / "bad\xff.gb", 2);             // not valid UTF-8
    makeFile(roms_ / "A\xC3\xA7\xC3\xA3o.gb", 3);  // "Ação": code page 850 holds it
    makeFile(roms_ / "\xE4\xB8\xAD.gb", 4);        // a character it cannot hold
    makeFile(roms_ / ".hidden.gb", 5);
    fs::create_directories(roms_ / "saves.gb");  // a folder whose name matches
    fs::create_directories(root_ / "empty");
  }
  static void makeFile(const fs::path& path, std::size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  }

  std::string run(const std::string& arguments) {
    CapturedOutput out;
    runDirCommand(splitCommandWords(arguments), out);
    return out.text;
  }

  testing::TempFolder temp_;
  fs::path root_;
  fs::path roms_;
};

const std::string kNotFound = cp850::fromUtf8("Arquivo não encontrado\n");

TEST_F(DirCommandTest, ListsMatchingFilesByName) {
  const std::string folder = dosForm(roms_) + "\\";
  EXPECT_EQ(run(folder + "*.gb* /on"), " Pasta de " + folder +
                                           "\n"
                                           "\n"
                                           "a b.gb\n" +
                                           cp850::fromUtf8("Ação.gb\n") +
                                           "bad?.gb\n"
                                           "TETRIS.GB\n"
                                           "x.gbx\n"
                                           "Zelda.gbc\n"
                                           "?.gb\n"
                                           "\n"
                                           "       7 arquivo(s)          1.244 bytes\n");
}

TEST_F(DirCommandTest, WideListingSetsNamesInColumns) {
  const std::string folder = dosForm(roms_) + "\\";
  // The longest name has 9 cells, so each column is 11 wide and 7 fit in 80.
  EXPECT_EQ(run(folder + "*.gb* /on /w"), " Pasta de " + folder + "\n\n" + "a b.gb     " +
                                              cp850::fromUtf8("Ação.gb    ") +
                                              "bad?.gb    TETRIS.GB  x.gbx      Zelda.gbc  ?.gb\n"
                                              "\n"
                                              "       7 arquivo(s)          1.244 bytes\n");
}

TEST_F(DirCommandTest, WideRowsBreakWhenTheColumnsAreFull) {
  for (int i = 0; i < 12; ++i)
    makeFile(root_ / "empty" / ("long-name-" + std::to_string(10 + i) + ".gb"), 1);
  const auto shown = lines(run(dosForm(root_ / "empty") + "\\*.gb /w /on"));
  // 15-cell names make 17-cell columns: four to a row (five would need 85 cells).
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[2], "long-name-10.gb  long-name-11.gb  long-name-12.gb  long-name-13.gb");
  EXPECT_EQ(shown[4], "long-name-18.gb  long-name-19.gb  long-name-20.gb  long-name-21.gb");
  EXPECT_EQ(shown[6], "      12 arquivo(s)             12 bytes");
}

TEST_F(DirCommandTest, PatternsAndFoldersPickTheirFiles) {
  struct Case {
    std::string arguments;
    std::set<std::string> names;  // empty: not found
  };
  const std::string folder = dosForm(roms_) + "\\";
  const std::vector<Case> cases = {
      {folder + "*.GB", {"a b.gb", cp850::fromUtf8("Ação.gb"), "bad?.gb", "TETRIS.GB", "?.gb"}},
      {folder + "?????.GBC", {"Zelda.gbc"}},
      {folder + "t*", {"TETRIS.GB"}},
      {folder + "*.txt", {"readme.txt"}},
      {folder + ".*", {".hidden.gb"}},
      {folder + "saves.gb", {}},
      {folder + "*.zip", {}},
      // The folder itself, with or without the final "\", lists every file.
      {dosForm(roms_),
       {"a b.gb", cp850::fromUtf8("Ação.gb"), "bad?.gb", "TETRIS.GB", "x.gbx", "Zelda.gbc", "?.gb",
        "readme.txt"}},
      {folder,
       {"a b.gb", cp850::fromUtf8("Ação.gb"), "bad?.gb", "TETRIS.GB", "x.gbx", "Zelda.gbc", "?.gb",
        "readme.txt"}},
      // Host form works as well as the DOS form.
      {roms_.string() + "/*.gbc", {"Zelda.gbc"}},
      {dosForm(root_ / "empty") + "\\*.gb*", {}},
      {"\"" + folder + "a b*\"", {"a b.gb"}},
  };
  // A folder that does not exist is named, not taken for one without matches.
  EXPECT_EQ(run(dosForm(root_ / "missing") + "\\*.gb* /on"),
            cp850::fromUtf8("Pasta não encontrada: ") + dosForm(root_ / "missing") + "\\\n");
  EXPECT_EQ(run(dosForm(roms_) + "\\readme.txt\\*.gb*"),
            cp850::fromUtf8("Pasta não encontrada: ") + dosForm(roms_) + "\\readme.txt\\\n");
  for (const auto& c : cases) {
    const std::string output = run(c.arguments + " /on");
    if (c.names.empty()) {
      EXPECT_EQ(output, kNotFound) << c.arguments;
      continue;
    }
    const auto shown = lines(output);
    ASSERT_GE(shown.size(), 5u) << c.arguments;
    std::set<std::string> names(shown.begin() + 2, shown.end() - 2);
    EXPECT_EQ(names, c.names) << c.arguments;
  }
}

TEST_F(DirCommandTest, WithoutSortingListsTheSameFiles) {
  const auto sorted = lines(run(dosForm(roms_) + "\\*.gb* /on"));
  const auto unsorted = lines(run(dosForm(roms_) + "\\*.gb*"));
  ASSERT_EQ(sorted.size(), unsorted.size());
  EXPECT_EQ(std::multiset<std::string>(sorted.begin(), sorted.end()),
            std::multiset<std::string>(unsorted.begin(), unsorted.end()));
}

// The listing sorts by keys made once a name; its order must be the order of
// nameLessIgnoringCase itself, also where names share a long beginning, differ
// only in case, or hold letters of two, three and four bytes and bad bytes.
TEST_F(DirCommandTest, SortsInTheOrderOfNameLessIgnoringCase) {
  const std::vector<std::string> names = {
      "Pokemon - Edicao Amarela (BR).gb",
      "POKEMON - EDICAO AMARELA (BR) v2.gb",
      "pokemon - edicao amarela (br).gbc",
      "Pokemon - Edicao Amarel.gb",
      "Tetris.gb",
      "TETRIS.gb",
      "tetris.gb\x01",
      "Eclair.gb",
      "Fclair.gb",
      "\u00C9clair.gb",       // É
      "\u00E9clair.gbc",      // é
      "\xC5\x81odz.gb",       // Ł
      "\xC5\x82odz.gbc",      // ł
      "\xE4\xB8\xAD.gb",      // three bytes
      "\xF0\x9F\x8E\xAE.gb",  // four bytes
      "\xff.gb",              // a bad byte
      "\xfe\xff.gb",
      "zzzzzzzzzzzzzzzzzzzzzzzzz.gb",
      "ZZZZZZZZZZZZZZZZZZZZZZZZZ.gbc",
  };
  const fs::path folder = root_ / "sorted";
  fs::create_directories(folder);
  for (const std::string& name : names) makeFile(folder / name, 1);
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end(), nameLessIgnoringCase);
  std::vector<std::string> shown = lines(run(folder.string() + "/*.gb* /on"));
  ASSERT_EQ(shown.size(), names.size() + 4);
  shown = std::vector<std::string>(shown.begin() + 2, shown.end() - 2);
  std::vector<std::string> expectedShown;
  for (const std::string& name : expected) expectedShown.push_back(hostNameToOutputCells(name));
  EXPECT_EQ(shown, expectedShown);
}

TEST_F(DirCommandTest, EmptyFolderPartIsTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(roms_);
  const std::string output = run("*.gbc /on");
  const std::string all = run("/w");
  fs::current_path(before);
  EXPECT_EQ(output, " Pasta de " + roms_.string() + "\n\nZelda.gbc\n\n" +
                        "       1 arquivo(s)            234 bytes\n");
  EXPECT_NE(all.find("readme.txt"), std::string::npos);
}

TEST_F(DirCommandTest, FolderWithABlankInItsName) {
  const fs::path spaced = root_ / "my roms";
  fs::create_directories(spaced);
  makeFile(spaced / "MELDAX.GB", 12);
  const std::string word = dosForm(spaced) + "\\*.gb*";
  EXPECT_EQ(run("\"" + word + "\" /on /w"), " Pasta de " + dosForm(spaced) +
                                                "\\\n\nMELDAX.GB\n\n"
                                                "       1 arquivo(s)             12 bytes\n");
}

TEST_F(DirCommandTest, EachPathWordIsListedInTurn) {
  const auto shown = lines(run(dosForm(roms_) + "\\*.gbc " + dosForm(root_ / "empty") + "\\*"));
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[2], "Zelda.gbc");
  EXPECT_EQ(shown[5], "");
  EXPECT_EQ(shown[6] + "\n", kNotFound);
}

// A name holding a line end, or the glyph the screen draws for one, keeps to its
// own row: the listing's rows are the pager's and the console's rows too.
TEST_F(DirCommandTest, ANameThatHoldsALineEndStaysOnOneRow) {
  struct Case {
    const char* what;
    std::string hostName;
    std::string shown;  // code page 850
  };
  const std::vector<Case> cases = {
      {"the glyph of code 10",
       "a\xE2\x97\x99"
       "b.gb",
       "a?b.gb"},
      {"a line feed", "c\nd.gb", "c?d.gb"},
      {"a carriage return", "e\rf.gb", "e?f.gb"},
      {"an escape", "g\x1Bh.gb", "g?h.gb"},
      // Code 13's glyph is drawn as itself; only code 10 ends a row.
      {"the glyph of code 13",
       "i\xE2\x99\xAA"
       "j.gb",
       "i\rj.gb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = root_ / "odd";
    fs::remove_all(folder);
    fs::create_directories(folder);
    makeFile(folder / c.hostName, 1);
    for (const char* form : {" /on", " /on /w"}) {
      const auto shown = lines(run(folder.string() + "/*.gb" + form));
      ASSERT_EQ(shown.size(), 5u) << form;
      EXPECT_EQ(shown[2], c.shown) << form;
    }
  }
}

// The listing as a user without special rights gets it. Run as root (a container,
// a build machine), rights on folders are not checked at all, so the listing is
// made in a child process that has become the unprivileged "nobody".
std::string runWithoutRights(const std::string& arguments) {
  if (geteuid() != 0) {
    CapturedOutput out;
    runDirCommand(splitCommandWords(arguments), out);
    return out.text;
  }
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    CapturedOutput out;
    if (setgid(65534) == 0 && setuid(65534) == 0) {
      runDirCommand(splitCommandWords(arguments), out);
    } else {
      out.text = "cannot become nobody";
    }
    const ssize_t written = write(ends[1], out.text.data(), out.text.size());
    _exit(written == static_cast<ssize_t>(out.text.size()) ? 0 : 1);
  }
  close(ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, count);
  close(ends[0]);
  waitpid(child, nullptr, 0);
  return text;
}

TEST_F(DirCommandTest, AFolderThatMayNotBeReadIsDeniedNotMissing) {
  struct Case {
    const char* what;
    fs::perms rights;
  };
  const std::vector<Case> cases = {
      {"no rights at all", fs::perms::none},
      {"searchable but not readable", fs::perms::owner_exec | fs::perms::others_exec},
      // Its names can be read, but not what they are: the files stay hidden.
      {"readable but not searchable", fs::perms::owner_read | fs::perms::others_read},
  };
  const std::string denied = cp850::fromUtf8("Acesso negado\n");
  fs::permissions(root_, fs::perms::all);
  for (const auto& c : cases) {
    fs::permissions(roms_, c.rights);
    EXPECT_EQ(runWithoutRights(dosForm(roms_) + "\\*.gb* /on /w"), denied) << c.what;
  }
  fs::permissions(roms_, fs::perms::all);
  // A missing folder, and one with no match, are still told as such.
  EXPECT_EQ(runWithoutRights(dosForm(root_ / "missing") + "\\*.gb*"),
            cp850::fromUtf8("Pasta não encontrada: ") + dosForm(root_ / "missing") + "\\\n");
  EXPECT_EQ(runWithoutRights(dosForm(roms_) + "\\*.zip"), kNotFound);
}

TEST(DirPattern, MatchesWithoutRegardToCase) {
  struct Case {
    std::string pattern;  // code page 850
    std::string name;     // host UTF-8
    bool matches;
  };
  const std::vector<Case> cases = {
      {"*.gb*", "tetris.GB", true},
      {"*.gb*", "Zelda.gbc", true},
      {"*.gb*", "x.gbx", true},
      {"*.gb*", "readme.txt", false},
      {"*.gb*", "gb", false},
      {"*.gb", "x.gbc", false},
      {"?.gb", "a.gb", true},
      {"?.gb", "ab.gb", false},
      {"?.gb", ".gb", false},
      {"?.gb", "\xff.gb", true},
      {"\xff.gb", "\xff.gb", false},  // a bad byte is matched only by a wildcard
      {"*", "", true},
      {"", "", true},
      {"", "x", false},
      {"*a*b*", "xAyBz", true},
      {"*a*b", "xAyBz", false},
      {"**x", "abcx", true},
      {cp850::fromUtf8("ÇÃO*"), "ção.gb", true},
      {cp850::fromUtf8("É?"), "éé", true},
      {"MELDAX.*", "meldax.gbc", true},
      {"MELDAX.*", "meldax", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchesNamePattern(c.pattern, c.name), c.matches)
        << "[" << c.pattern << "] against [" << c.name << "]";
  }
}

TEST(DirPattern, SortsByNameWithoutRegardToCase) {
  std::vector<std::string> names = {"b.gb", "A.gb", "a.gb", "C.gb", "\xc3\x89.gb", "e.gb"};
  std::sort(names.begin(), names.end(), nameLessIgnoringCase);
  EXPECT_EQ(names,
            (std::vector<std::string>{"A.gb", "a.gb", "b.gb", "C.gb", "e.gb", "\xc3\x89.gb"}));
}

TEST(DirPattern, GroupsDigitsInThrees) {
  EXPECT_EQ(groupedNumber(0), "0");
  EXPECT_EQ(groupedNumber(999), "999");
  EXPECT_EQ(groupedNumber(1000), "1.000");
  EXPECT_EQ(groupedNumber(1234567), "1.234.567");
  EXPECT_EQ(groupedNumber(12345678901ULL), "12.345.678.901");
}

}  // namespace
}  // namespace vanto
