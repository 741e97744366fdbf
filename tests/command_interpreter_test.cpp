#include "platform/shell/command_interpreter.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_console.hpp"
#include "platform/shell/child_runner.hpp"
#include "platform/shell/output_pager.hpp"
#include "platform/text/cp850.hpp"
#include "support/cell_reader.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 30;
constexpr int kColumns = 80;

// A text screen like the console's: 80x30 cells, wrapping after column 80 (a
// character past it goes to the next row), scrolling at the bottom. It notes
// every row that scrolls away or is blanked before anyone could have read it: a
// row is read when the screen waits for a key, or is left on the screen at the
// end. Its keys are a script; a space when the script has run out.
class FakeShellHost : public ShellHost {
 public:
  explicit FakeShellHost(int startRow = 1, int startColumn = 1, bool canBlankRows = true)
      : row_(startRow), column_(startColumn), canBlankRows_(canBlankRows) {
    for (auto& line : screen_) line = Line{};
  }

  void shellPrint(const std::string& text) override {
    calls.push_back("print");
    printed += text;
    for (char c : text) {
      if (c == '\n') {
        newLine();
        continue;
      }
      if (column_ > kColumns) newLine();
      Line& line = screen_[row_ - 1];
      line.text.resize(std::max<std::size_t>(line.text.size(), column_), ' ');
      line.text[column_ - 1] = c;
      line.read = false;
      ++column_;
    }
  }
  int shellCursorRow() const override { return row_; }
  int shellCursorColumn() const override { return column_; }
  void shellBlankRows(int fromRow) override {
    if (!canBlankRows_) return ShellHost::shellBlankRows(fromRow);
    for (int row = fromRow; row <= kRows; ++row) {
      Line& line = screen_[row - 1];
      if (!line.read) {
        blankedUnread_.push_back(trimmed(line.text));
      } else if (row <= row_) {
        gone.push_back(trimmed(line.text));
      }
      line = Line{};
    }
    row_ = fromRow;
    column_ = 1;
  }
  char32_t shellWaitKey() override {
    calls.push_back("waitKey");
    if (programDepth > 0) ++keyWaitsWhileHeldBack;
    pauses.push_back(rows());
    for (auto& line : screen_) line.read = true;
    if (keys.empty()) return U' ';
    const char32_t key = keys.front();
    keys.pop_front();
    return key;
  }
  void shellKeepKey(char32_t key) override { kept.push_back(key); }
  void shellDropPagingKeys() override { ++keyDrops; }
  // Rows that scrolled away unread, and rows blanked unread that the screen does
  // not show again by the end.
  int unreadRowsLost() const {
    int lost = scrolledUnread_;
    const auto shown = rows();
    for (const auto& text : blankedUnread_) {
      if (std::find(shown.begin(), shown.end(), text) == shown.end()) ++lost;
    }
    return lost;
  }
  // Text already on a row, above where the output starts (a header, a prompt).
  void setRow(int row, const std::string& text) { screen_[row - 1].text = text; }
  void childStarting() override {
    calls.push_back("starting");
    ++programDepth;
  }
  void childRunning() override { ++running; }
  void childEnded() override {
    calls.push_back("ended");
    if (programDepth > 0) --programDepth;
  }

  // Every row of text ever shown, in order, gone (scrolled away or blanked) or
  // still on screen.
  std::vector<std::string> allRows() const {
    std::vector<std::string> all = gone;
    for (const auto& line : screen_) all.push_back(trimmed(line.text));
    while (!all.empty() && all.back().empty()) all.pop_back();
    return all;
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const auto& line : screen_) out.push_back(trimmed(line.text));
    return out;
  }
  std::string text() const {
    std::string joined;
    for (const auto& row : allRows()) joined += row + "\n";
    return joined;
  }

  std::vector<std::string> calls;
  std::string printed;                           // everything printed, as it was given
  std::vector<std::vector<std::string>> pauses;  // the screen at each key wait
  std::vector<std::string> gone;
  int rowsScrolled = 0;
  std::deque<char32_t> keys;
  std::vector<char32_t> kept;  // keys the pager kept for what is typed next
  int keyDrops = 0;            // times it let go of the keys pressed ahead
  int running = 0;
  // Like the window, which holds keys back while a program runs.
  int programDepth = 0;
  int keyWaitsWhileHeldBack = 0;

 private:
  struct Line {
    std::string text;
    bool read = true;
  };
  static std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  void newLine() {
    column_ = 1;
    if (row_ < kRows) {
      ++row_;
      return;
    }
    if (!screen_[0].read) ++scrolledUnread_;
    ++rowsScrolled;
    gone.push_back(trimmed(screen_[0].text));
    std::rotate(screen_.begin(), screen_.begin() + 1, screen_.end());
    screen_.back() = Line{};
  }

  std::array<Line, kRows> screen_;
  int scrolledUnread_ = 0;
  std::vector<std::string> blankedUnread_;
  int row_;
  int column_;
  bool canBlankRows_;
};

std::string standIn() {
  return std::string(VANTO_BINARY_DIR) + "/test-helpers/shell_stand_in";
}

std::string notFound() {
  return cp850::fromUtf8("Comando ou nome de arquivo inválido");
}

using testing::ScopedEnvironment;
using testing::TempFolder;

TEST(CommandInterpreter, ProgramOutputLandsOnTheScreen) {
  struct Case {
    std::string arguments;  // after the stand-in's name
    std::string shown;      // the screen's rows, code page 850
  };
  const std::vector<Case> cases = {
      {"--out hello%0Aworld%0A", "hello\nworld\n"},
      {"--out one --err two%0A --out three", "onetwo\nthree\n"},
      {"--out dos%0D%0Aends%0D%0A", "dos\nends\n"},
      {"--out a%09b%0A12345678%09c", "a       b\n12345678        c\n"},
      {"--out caf%C3%A9%0A", cp850::fromUtf8("café\n")},
      // A sequence split across two writes is joined.
      {"--out caf%C3 --sleep 30 --out %A9", cp850::fromUtf8("café\n")},
      // Invalid UTF-8 and characters code page 850 cannot hold show as "?".
      {"--out x%FFy%C3z%0A", "x?y?z\n"},
      {"--out %E2%82%AC%E4%B8%AD.", "??.\n"},
      {"--out %1B[1;31mred%1B[0m", "red\n"},
      {"--out 12345678901234567890123456789012345678901234567890123456789012345678901234567890"
       "wrapped",
       "12345678901234567890123456789012345678901234567890123456789012345678901234567890\n"
       "wrapped\n"},
  };
  for (const auto& c : cases) {
    FakeShellHost host;
    runCommandLine(standIn() + " " + c.arguments, host);
    EXPECT_EQ(host.text(), c.shown) << c.arguments;
    EXPECT_EQ(host.calls.front(), "starting") << c.arguments;
    EXPECT_EQ(host.calls.back(), "ended") << c.arguments;
  }
}

TEST(CommandInterpreter, KeepsTheWindowAliveWhileTheProgramRuns) {
  FakeShellHost host;
  runCommandLine(standIn() + " --out first --sleep 200 --out %0Asecond", host);
  EXPECT_EQ(host.text(), "first\nsecond\n");
  // Polled every few milliseconds through a 200 ms wait.
  EXPECT_GT(host.running, 5);
}

TEST(CommandInterpreter, ArgumentsArriveAsWords) {
  struct Case {
    std::string arguments;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"| > < & a|b", "[|]\n[>]\n[<]\n[&]\n[a|b]\n"},
      {"\"a b\" \"\" c", "[a b]\n[]\n[c]\n"},
      {"$HOME `x` $(y) ; *", "[$HOME]\n[`x`]\n[$(y)]\n[;]\n[*]\n"},
      {"C:\\ROMS\\MELDAX.* -stereo 2", "[/ROMS/MELDAX.*]\n[-stereo]\n[2]\n"},
      // A code page 850 word reaches the program as UTF-8 and comes back.
      {"A\x87\xC6o", "[A\x87\xC6o]\n"},
      {"x | more", "[x]\n"},
  };
  for (const auto& c : cases) {
    FakeShellHost host;
    runCommandLine(standIn() + " --args " + c.arguments, host);
    EXPECT_EQ(host.text(), c.shown) << c.arguments;
  }
}

TEST(CommandInterpreter, AProgramThatFailsStillHasItsOutputShown) {
  FakeShellHost host;
  runCommandLine(standIn() + " --err oops --exit 3", host);
  EXPECT_EQ(host.text(), "oops\n");
  EXPECT_EQ(host.calls.back(), "ended");
}

TEST(CommandInterpreter, AProgramThatCannotStartGivesTheMessage) {
  TempFolder temp;
  const fs::path notExecutable = temp.path() / "plain.txt";
  std::ofstream(notExecutable) << "echo no\n";
  const fs::path noInterpreter = temp.path() / "script";
  std::ofstream(noInterpreter) << "echo no shell runs this\n";
  fs::permissions(noInterpreter, fs::perms::owner_all);
  const std::vector<std::string> commands = {
      "no-such-program-here x y", "/no/such/folder/prog",
      notExecutable.string(),
      temp.path().string(),  // a folder
      noInterpreter.string(),     "\"\" x",
  };
  for (const auto& command : commands) {
    FakeShellHost host;
    runCommandLine(command, host);
    // Below it, what was looked for: a missing name, or one that was found.
    EXPECT_TRUE(host.printed.starts_with(notFound() + "\nProcurado: ") ||
                host.printed.starts_with(notFound() + "\nEncontrado em "))
        << command << ": " << host.printed;
    EXPECT_GE(std::count(host.printed.begin(), host.printed.end(), '\n'), 2) << command;
    EXPECT_TRUE(host.printed.ends_with("\n")) << command;
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "starting"),
              std::count(host.calls.begin(), host.calls.end(), "ended"))
        << command;
  }
}

// A missing emulator says which name was looked for, and where.
TEST(CommandInterpreter, AMissingProgramSaysWhereItWasLookedFor) {
  std::string ownFolders;
  for (const auto& folder : ownProgramFolders()) {
    ownFolders +=
        (ownFolders.empty() ? " e em " : ", ") + fs::path(folder).lexically_normal().string();
  }
  TempFolder temp;
  const fs::path script = temp.path() / "script";
  std::ofstream(script) << "echo no shell runs this\n";
  fs::permissions(script, fs::perms::owner_all);
  struct Case {
    std::string command;
    std::string below;
  };
  const std::vector<Case> cases = {
      {"nirk-not-here -sound 0", "Procurado: nirk-not-here, no PATH (/opt/a:/opt/b)" + ownFolders},
      {"/no/such/nirk", cp850::fromUtf8("Procurado: /no/such/nirk, só nesse caminho")},
      {script.string(),
       cp850::fromUtf8("Encontrado em " + script.string() + ", mas não pôde ser iniciado")},
  };
  ScopedEnvironment path("PATH", "/opt/a:/opt/b");
  for (const auto& c : cases) {
    FakeShellHost host;
    runCommandLine(c.command, host);
    // A line longer than the screen's 80 columns is broken at its blanks, the
    // blank dropped; only a word longer than a row (a deep build folder) is cut
    // inside, after a full row.
    ASSERT_TRUE(host.printed.starts_with(notFound() + "\n")) << c.command;
    std::string below = host.printed.substr(notFound().size() + 1);
    ASSERT_TRUE(below.ends_with("\n")) << c.command;
    std::size_t at = 0;
    for (std::size_t start = 0, end; (end = below.find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string row = below.substr(start, end - start);
      EXPECT_LE(row.size(), 80u) << c.command;
      ASSERT_EQ(c.below.substr(at, row.size()), row) << c.command;
      at += row.size();
      if (at < c.below.size() && c.below[at] == ' ') {
        ++at;
      } else if (at < c.below.size()) {
        EXPECT_EQ(row.size(), 80u) << c.command << ": a word parted before the row was full";
      }
    }
    EXPECT_EQ(at, c.below.size()) << c.command;
  }
  // Where PATH is long, the words before it stay whole on their row.
  ScopedEnvironment longPath("PATH",
                             "/opt/" + std::string(60, 'a') + ":/opt/" + std::string(60, 'b'));
  FakeShellHost host;
  runCommandLine("nirk-not-here", host);
  const auto rows = host.rows();
  EXPECT_EQ(rows[1], "Procurado: nirk-not-here, no PATH");
  EXPECT_EQ(rows[2], "(/opt/" + std::string(60, 'a') + ":/opt/" + std::string(8, 'b'));
}

TEST(CommandInterpreter, DoesNotWaitForAChildTheProgramLeftBehind) {
  FakeShellHost host;
  runCommandLine(standIn() + " --out before%0A --orphan --out after", host);
  const auto rows = host.allRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "before");
  EXPECT_EQ(rows[2], "after");
  ASSERT_EQ(rows[1].rfind("orphan ", 0), 0u);
}

// Whether a process still runs: one that has ended but is not reaped yet (its
// parent gone first) does not.
bool processRuns(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  const std::size_t nameEnd = stat.rfind(')');
  return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] != 'Z';
}

// The process number a run showed after "left ", or 0.
pid_t leftBehind(const std::string& shown) {
  const std::size_t at = shown.find("left ");
  return at == std::string::npos ? 0 : std::stoi(shown.substr(at + 5));
}

// A game that ends, even with status 0, takes with it whatever it left behind:
// in its group, in a group or a session of its own, and one that pays no
// attention to SIGTERM. Each was started by a child that has ended, so it comes
// back to the program, which reaps it.
// A nirk of its own, a shell script that starts `background` with "&", tells
// "WORD PID" of it once it runs as sleep (in a session of its own, where asked:
// setsid takes a moment to get there), then runs `end`.
std::string leavingScript(const std::string& background, const std::string& word, bool ownSession,
                          const std::string& end) {
  const std::string fields = ownSession ? "2,6" : "2";
  const std::string wanted = ownSession ? "(sleep) $!" : "(sleep)";
  return "#!/bin/sh\n" + background + " &\n" + "until [ \"$(cut -d' ' -f" + fields +
         " /proc/$!/stat)\" = \"" + wanted + "\" ]; do [ -e /proc/$! ] || exit 9; done\n" +
         "echo \"" + word + " $!\"\n" + end + "\n";
}

TEST(CommandInterpreter, AChildThatEndsTakesWhatItLeftBehind) {
  struct Case {
    const char* what;
    std::string script;   // a nirk of its own, or empty for the stand-in
    std::string command;  // the stand-in's switches
  };
  const std::vector<Case> cases = {
      {"in its group", leavingScript("sleep 1000", "left", false, "exit 0"), ""},
      {"in a session of its own", leavingScript("setsid sleep 1000", "left", true, "exit 0"), ""},
      {"in a group of its own", "", " --leave setpgrp --exit 0"},
      {"in a session of its own, deaf to SIGTERM",
       leavingScript("setsid sh -c \"trap '' TERM; exec sleep 1000\"", "left", true, "exit 0"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    std::string command = standIn() + c.command;
    if (!c.script.empty()) {
      const fs::path script = temp.path() / "nirk";
      std::ofstream(script) << c.script;
      fs::permissions(script, fs::perms::owner_all);
      command = script.string();
    }
    FakeShellHost host;
    runCommandLine(command, host);
    const pid_t left = leftBehind(host.text());
    ASSERT_GT(left, 0) << host.text();
    EXPECT_FALSE(processRuns(left)) << "what the game left behind outlived it";
    if (processRuns(left)) kill(left, SIGKILL);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a process came back and was not reaped";
    EXPECT_EQ(errno, ECHILD);
  }
}

// The program's own children from before the game are not the game's.
TEST(CommandInterpreter, TheProgramsOwnChildrenAreNotTheGames) {
  const pid_t own = fork();
  if (own == 0) {
    pause();
    _exit(0);
  }
  FakeShellHost host;
  runCommandLine(standIn() + " --leave group --exit 0", host);
  const pid_t left = leftBehind(host.text());
  EXPECT_FALSE(processRuns(left));
  EXPECT_TRUE(processRuns(own));
  kill(own, SIGKILL);
  EXPECT_EQ(waitpid(own, nullptr, 0), own);
}

TEST(CommandInterpreter, AConsoleThatUnwindsTakesTheProgramWithIt) {
  struct Unwinding : FakeShellHost {
    void childRunning() override {
      if (++running == 3) throw std::runtime_error("window closed");
    }
  } host;
  EXPECT_THROW(runCommandLine(standIn() + " --out started --sleep 60000", host),
               std::runtime_error);
  // The program was ended and reaped: no child of ours is left.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// An emulator asked to end can still write the game's save file; one that pays no
// attention is killed, so nothing outlives the console either way.
TEST(CommandInterpreter, AnUnwindingConsoleAsksTheProgramToEndFirst) {
  // The console unwinds only once the program has shown "started", that is once
  // it has set up its SIGTERM handling: a slow start (a loaded machine, the
  // sanitizer build) must not let the signal arrive before the handler exists.
  struct Unwinding : FakeShellHost {
    void childRunning() override {
      ++running;
      if (text().find("started") != std::string::npos || running > 4000) {
        throw std::runtime_error("window closed");
      }
    }
  };
  TempFolder temp;
  const std::string endedFile = (temp.path() / "asked-to-end").string();
  {
    Unwinding host;
    EXPECT_THROW(runCommandLine(
                     standIn() + " --on-term " + endedFile + " --out started --sleep 60000", host),
                 std::runtime_error);
    EXPECT_TRUE(fs::exists(endedFile)) << "the program was not given SIGTERM";
  }
  {
    Unwinding host;
    EXPECT_THROW(runCommandLine(standIn() + " --ignore-term --out started --sleep 60000", host),
                 std::runtime_error);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a program that ignores SIGTERM outlived us";
    EXPECT_EQ(errno, ECHILD);
  }
}

// A nirk written as a plain shell script starts the emulator without exec; the
// emulator must still end with the console. The script shows the emulator's
// process number, then waits for it.
TEST(CommandInterpreter, AnUnwindingConsoleEndsWhatTheProgramStarted) {
  struct Unwinding : FakeShellHost {
    void childRunning() override {
      ++running;
      if (text().find("started") != std::string::npos || running > 4000) {
        throw std::runtime_error("window closed");
      }
    }
  };
  struct Case {
    const char* what;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"asked to end", "#!/bin/sh\nsleep 600 &\necho \"started $!\"\nwait\n"},
      // It left the group, and the script that started it still runs.
      {"in a session of its own", leavingScript("setsid sleep 600", "started", true, "wait")},
      // Both ignore SIGTERM, so only the kill after the grace time ends them.
      {"killed after the grace time",
       "#!/bin/sh\ntrap '' TERM\nsleep 600 &\necho \"started $!\"\nwait\nwait\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    const fs::path script = temp.path() / "nirk";
    std::ofstream(script) << c.script;
    fs::permissions(script, fs::perms::owner_all);
    Unwinding host;
    EXPECT_THROW(runCommandLine(script.string(), host), std::runtime_error);
    const std::string shown = host.text();
    const std::size_t at = shown.find("started ");
    ASSERT_NE(at, std::string::npos) << shown;
    const pid_t emulator = std::stoi(shown.substr(at + 8));
    EXPECT_FALSE(processRuns(emulator)) << "the emulator outlived the console";
    if (processRuns(emulator)) kill(emulator, SIGKILL);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }
}

TEST(CommandInterpreter, AnEmptyCommandDoesNothing) {
  for (const std::string command : {"", "   ", "|more", " | more"}) {
    FakeShellHost host;
    runCommandLine(command, host);
    EXPECT_TRUE(host.calls.empty()) << "[" << command << "]";
  }
}

TEST(CommandInterpreter, FindsProgramsThroughPath) {
  ScopedEnvironment path("PATH",
                         "/no/such/folder::" + std::string(VANTO_BINARY_DIR) + "/test-helpers");
  FakeShellHost host;
  runCommandLine("shell_stand_in --out found", host);
  EXPECT_EQ(host.text(), "found\n");
}

TEST(ProgramSearch, PathComesBeforeTheProgramsOwnFolders) {
  TempFolder temp;
  for (const char* folder : {"path", "own", "other"}) fs::create_directories(temp.path() / folder);
  for (const char* file : {"path/tool", "own/tool", "own/helper", "other/plain"}) {
    std::ofstream(temp.path() / file) << "#!/bin/true\n";
    fs::permissions(temp.path() / file, fs::perms::owner_all);
  }
  std::ofstream(temp.path() / "path/unexecutable") << "x";
  fs::create_directories(temp.path() / "path/folder");
  const std::string pathFolder = (temp.path() / "path").string();
  const std::vector<std::string> own = {(temp.path() / "own").string()};
  struct Case {
    std::string name;
    std::optional<std::string> found;
  };
  const std::vector<Case> cases = {
      {"tool", pathFolder + "/tool"},
      {"helper", own[0] + "/helper"},
      {"plain", std::nullopt},
      {"unexecutable", std::nullopt},
      {"folder", std::nullopt},
      {"", std::nullopt},
      {(temp.path() / "other/plain").string(), (temp.path() / "other/plain").string()},
      // A name with a "/" is never searched for.
      {"own/helper", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findExecutable(c.name, pathFolder.c_str(), own), c.found) << c.name;
  }
}

TEST(ProgramSearch, OwnFoldersSitBesideTheExecutable) {
  const auto folders = ownProgramFolders();
  ASSERT_EQ(folders.size(), 2u);
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(fs::path(folders[0]), self.parent_path() / "bin");
  EXPECT_EQ(fs::path(folders[1]), self.parent_path() / ".." / "libexec" / "vanto");
}

// ---- the pager ----

class PagedListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "ROM%04d.GB", i);
      names_.push_back(name);
      std::ofstream(temp_.path() / name) << "x";
    }
  }
  TempFolder temp_;
  std::vector<std::string> names_;
};

// The ROM screen's listing: it starts at row 8, under the header and the prompt
// rows, which must stay as they are.
TEST_F(PagedListingTest, PagesInPlaceUnderTheRowsAbove) {
  FakeShellHost host(8, 2);
  for (int row = 1; row <= 7; ++row) host.setRow(row, "above " + std::to_string(row));
  runCommandLine("dir " + temp_.path().string() + "/*.gb* /on |more", host);
  EXPECT_EQ(host.unreadRowsLost(), 0);
  EXPECT_EQ(host.rowsScrolled, 0);
  // 2004 rows from row 8, 22 a page: every page fills rows 8 to 29.
  EXPECT_EQ(host.pauses.size(), 91u);
  for (const auto& screen : host.pauses) {
    EXPECT_EQ(screen[kRows - 1], "-- Mais --");
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(screen[row - 1], "above " + std::to_string(row));
  }
  // The listing started at column 2 of row 8; each later page at column 1 there.
  EXPECT_EQ(host.pauses[0][7], "  Pasta de " + temp_.path().string() + "/");
  EXPECT_EQ(host.pauses[0][9], "ROM0000.GB");
  EXPECT_EQ(host.pauses[0][28], "ROM0019.GB");
  EXPECT_EQ(host.pauses[1][7], "ROM0020.GB");
  EXPECT_EQ(host.pauses[1][28], "ROM0041.GB");
  // Every name was shown, in order, and the rows above are still there.
  std::vector<std::string> shown;
  for (const auto& row : host.allRows()) {
    if (row.rfind("ROM", 0) == 0) shown.push_back(row);
  }
  ASSERT_GE(shown.size(), names_.size());
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2000), names_);
  const auto last = host.rows();
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(last[row - 1], "above " + std::to_string(row));
  for (const auto& row : last) EXPECT_NE(row, "-- Mais --");
  // The last wait showed every name; the two rows left (a blank one and the
  // summary) come as the last page full, with the 20 names before them.
  EXPECT_EQ(host.pauses.back()[28], "ROM1999.GB");
  EXPECT_EQ(last[7], "ROM1980.GB");
  EXPECT_EQ(last[26], "ROM1999.GB");
  EXPECT_EQ(last[27], "");
  EXPECT_EQ(last[28], "   2.000 arquivo(s)          2.000 bytes");
  EXPECT_EQ(host.shellCursorRow(), kRows);
  EXPECT_EQ(host.keyDrops, 1);
}

// A last page short of rows is drawn again full, whatever its length, and a page
// that is full already, or output that never waited, is left as it is.
TEST(OutputPager, ShowsTheLastPageFull) {
  // From row 8 a page holds 22 rows: 23 lines wait once and leave one on the
  // last page; 44 fill the second page exactly.
  for (const int lines : {22, 23, 40, 44}) {
    SCOPED_TRACE(lines);
    FakeShellHost host(8, 2);
    OutputPager pager(host);
    for (int i = 0; i < lines; ++i) pager.write("line " + std::to_string(i) + "\n");
    pager.finish();
    EXPECT_EQ(host.pauses.size(), lines > 22 ? 1u : 0u);
    EXPECT_EQ(host.unreadRowsLost(), 0);
    const auto last = host.rows();
    if (lines == 22) {
      EXPECT_EQ(last[7], " line 0");
      EXPECT_EQ(host.keyDrops, 0) << "nothing waited, so no key was pressed ahead";
      continue;
    }
    // Rows 8 to 29 hold the last 22 lines, the cursor rests on row 30.
    for (int row = 8; row <= 29; ++row) {
      EXPECT_EQ(last[row - 1], "line " + std::to_string(lines - 30 + row)) << row;
    }
    EXPECT_EQ(host.shellCursorRow(), kRows);
  }
}

// A line with no end yet is the last row of the redrawn page, and the rows that
// wrapped count as the rows they take.
TEST(OutputPager, TheLastPageKeepsWrappedRowsAndAnUnendedLine) {
  FakeShellHost host(8, 1);
  OutputPager pager(host);
  for (int i = 0; i < 20; ++i) pager.write("line " + std::to_string(i) + "\n");
  pager.write(std::string(80, 'a') + std::string(10, 'b') + "\n");  // two rows
  pager.write("tail");
  pager.finish();
  ASSERT_EQ(host.pauses.size(), 1u);
  const auto last = host.rows();
  // 21 rows and the unended one fill rows 8 to 29.
  EXPECT_EQ(last[7], "line 1");
  EXPECT_EQ(last[25], "line 19");
  EXPECT_EQ(last[26], std::string(80, 'a'));
  EXPECT_EQ(last[27], std::string(10, 'b'));
  EXPECT_EQ(last[28], "tail");
  EXPECT_EQ(last[29], "");
  EXPECT_EQ(host.unreadRowsLost(), 0);
}

// Escape, or a key that types a character, at "-- Mais --" ends the listing
// there: the prompt is wiped and nothing more is shown. The typed character is
// kept for the prompt that follows, and the keys pressed ahead are let go of
// only after Escape. Space, Enter and the keys without a character go on.
TEST_F(PagedListingTest, EscapeOrATypedCharacterEndsTheListingAtThePrompt) {
  struct Case {
    char32_t key;
    std::size_t pauses;
    bool kept;
  };
  const std::vector<Case> cases = {
      {0x1B, 1, false},   {U'q', 1, true},    {U'Q', 1, true},     {U'x', 1, true},
      {U'?', 1, true},    {U'\xE7', 1, true}, {U'\r', 91, false},  {U' ', 91, false},
      {U'\t', 91, false}, {U'\b', 91, false}, {0xE050, 91, false},  // the down arrow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    FakeShellHost host(8, 2);
    host.keys = {c.key};
    runCommandLine("dir " + temp_.path().string() + "/*.gb* /on |more", host);
    EXPECT_EQ(host.pauses.size(), c.pauses);
    EXPECT_EQ(host.kept, c.kept ? std::vector<char32_t>{c.key} : std::vector<char32_t>{});
    EXPECT_EQ(host.keyDrops, c.kept ? 0 : 1);
    if (c.pauses > 1) continue;
    const auto screen = host.rows();
    EXPECT_EQ(screen[28], "ROM0019.GB");
    EXPECT_EQ(screen[kRows - 1], "");
    EXPECT_EQ(host.printed.find("ROM0020.GB"), std::string::npos);
    EXPECT_EQ(host.printed.find("arquivo(s)"), std::string::npos);
    // The cursor rests on the wiped prompt row, where the listing ended.
    EXPECT_EQ(host.shellCursorRow(), kRows);
    EXPECT_EQ(host.shellCursorColumn(), 1);
  }
}

TEST_F(PagedListingTest, TheKeyGetsThroughWhenTheWholeCommandCountsAsAProgram) {
  FakeShellHost host(8, 2);
  // The console's runShell brackets the command as a program run.
  host.childStarting();
  runCommandLine("dir " + temp_.path().string() + "/*.gb* /on /w |more", host);
  host.childEnded();
  EXPECT_EQ(host.pauses.size(), 15u);
  EXPECT_EQ(host.keyWaitsWhileHeldBack, 0);
  EXPECT_EQ(host.programDepth, 0);
  EXPECT_EQ(host.unreadRowsLost(), 0);
}

TEST_F(PagedListingTest, WideListingPagesToo) {
  FakeShellHost host(8, 2);
  runCommandLine("DIR " + temp_.path().string() + "/*.gb* /ON /W | MORE", host);
  EXPECT_EQ(host.unreadRowsLost(), 0);
  std::vector<std::string> shown;
  for (const auto& row : host.allRows()) {
    for (std::size_t at = row.find("ROM"); at != std::string::npos; at = row.find("ROM", at + 1)) {
      shown.push_back(row.substr(at, 10));
    }
  }
  // In order; the last page, drawn again full, shows some of them twice.
  std::set<std::string> seen;
  std::vector<std::string> inOrder;
  for (const auto& name : shown) {
    if (seen.insert(name).second) inOrder.push_back(name);
  }
  EXPECT_EQ(inOrder, names_);
  // Six 12-cell columns to a row: 334 rows of names and 4 more, 22 a page.
  EXPECT_EQ(host.pauses.size(), 15u);
}

TEST_F(PagedListingTest, WithoutThePagerNothingWaits) {
  FakeShellHost host(8, 2);
  runCommandLine("dir " + temp_.path().string() + "/*.gb* /on", host);
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_GT(host.unreadRowsLost(), 0);
}

TEST(OutputPager, WaitsOnlyWhenMoreFollowsAFullScreen) {
  struct Case {
    int startRow;
    int rows;
    std::size_t pauses;
  };
  const std::vector<Case> cases = {
      {1, 29, 0},  // fills rows 1 to 29: the cursor rests on row 30, nothing waits
      {1, 30, 1},      {1, 29 + 29, 1},     {1, 29 + 29 + 1, 2}, {8, 22, 0}, {8, 23, 1},
      {8, 22 + 22, 1}, {8, 22 + 22 + 1, 2}, {30, 1, 0},          {30, 2, 1},
  };
  for (const auto& c : cases) {
    FakeShellHost host(c.startRow);
    OutputPager pager(host);
    for (int i = 0; i < c.rows; ++i) pager.write("line " + std::to_string(i) + "\n");
    EXPECT_EQ(host.pauses.size(), c.pauses) << c.startRow << " " << c.rows;
    EXPECT_EQ(host.unreadRowsLost(), 0) << c.startRow << " " << c.rows;
  }
}

TEST(OutputPager, CountsRowsThatWrap) {
  FakeShellHost host(1, 1);
  OutputPager pager(host);
  // Each line takes three rows: 200 cells; one piece of 80 cells ends exactly at the edge.
  for (int i = 0; i < 40; ++i) {
    pager.write(std::string(199, static_cast<char>('a' + i % 26)) + "!\n");
    pager.write(std::string(80, '=') + "\n");
  }
  EXPECT_EQ(host.unreadRowsLost(), 0);
  EXPECT_EQ(host.pauses.size(), 5u);  // 160 rows: 29 a page
}

TEST(OutputPager, LosesNothingWhenTheConsoleCannotBlankTheRow) {
  FakeShellHost host(1, 1, false);
  OutputPager pager(host);
  for (int i = 0; i < 100; ++i) pager.write("row " + std::to_string(i) + "\n");
  EXPECT_EQ(host.unreadRowsLost(), 0);
  std::vector<std::string> shown;
  for (const auto& row : host.allRows()) {
    if (row.rfind("row ", 0) == 0) shown.push_back(row);
  }
  ASSERT_EQ(shown.size(), 100u);
  EXPECT_EQ(shown.back(), "row 99");
}

TEST(OutputPager, PagesTheOutputOfAProgram) {
  std::string lines;
  for (int i = 0; i < 70; ++i) lines += "line" + std::to_string(i) + "%0A";
  FakeShellHost host(1, 1);
  host.childStarting();  // as the console's runShell does
  runCommandLine(standIn() + " --out " + lines + " |more", host);
  host.childEnded();
  EXPECT_EQ(host.unreadRowsLost(), 0);
  EXPECT_EQ(host.pauses.size(), 2u);
  // The window, not the program, has the keys while the pager waits.
  EXPECT_EQ(host.keyWaitsWhileHeldBack, 0);
  EXPECT_EQ(host.programDepth, 0);
  EXPECT_EQ(host.allRows().back(), "line69");
}

TEST(OutputPager, EscapeDropsTheRestOfAChildsOutput) {
  std::string lines;
  for (int i = 0; i < 70; ++i) lines += "line" + std::to_string(i) + "%0A";
  FakeShellHost host(1, 1);
  host.keys = {0x1B};
  host.childStarting();
  runCommandLine(standIn() + " --out " + lines + " --out done |more", host);
  host.childEnded();
  EXPECT_EQ(host.pauses.size(), 1u);
  EXPECT_EQ(host.rows()[28], "line28");
  EXPECT_EQ(host.printed.find("line29"), std::string::npos);
  EXPECT_EQ(host.printed.find("done"), std::string::npos);
  EXPECT_EQ(host.programDepth, 0);
}

// ---- through the console itself ----

TEST(CommandInterpreterOnTheConsole, TheListingIsDrawnFromTheCursor) {
  TempFolder temp;
  for (const char* name : {"TETRIS.GB", "Zelda.gbc", "readme.txt"}) {
    std::ofstream(temp.path() / name) << "12";
  }
  HeadlessConsole console;
  console.setGraphicsMode();
  console.setTextColor(7);
  console.locate(8, 2);
  console.runShell("dir " + temp.path().string() + "/*.gb* /on /w |more");
  using testing::screenText;
  EXPECT_EQ(screenText(console.raster(), 8, 1, 12), "  Pasta de /");
  EXPECT_EQ(screenText(console.raster(), 10, 1, 21), "TETRIS.GB  Zelda.gbc ");
  EXPECT_EQ(screenText(console.raster(), 12, 1, 40), "       2 arquivo(s)              4 bytes");
  EXPECT_EQ(testing::cellColour(console.raster(), 10, 1), 7);
  EXPECT_EQ(console.cursorRow(), 13);
}

TEST(CommandInterpreterOnTheConsole, ThePagerWaitsForKeysOnTheConsole) {
  TempFolder temp;
  for (int i = 0; i < 100; ++i)
    std::ofstream(temp.path() / ("R" + std::to_string(100 + i) + ".gb"));
  HeadlessConsole console;
  console.setGraphicsMode();
  console.locate(8, 2);
  console.locate(3, 5);
  console.printText("header");
  console.locate(8, 2);
  console.queueKeys(" \r \r");
  console.runShell("dir " + temp.path().string() + "/*.gb* /on |more");
  // 104 rows from row 8, 22 a page: four waits. The last page's 16 rows come
  // as a full page, the last 22 rows, which end on row 29. Row 3 never scrolled.
  EXPECT_EQ(console.keysLeft(), 0u);
  EXPECT_EQ(testing::screenText(console.raster(), 8, 1, 7), "R180.gb");
  EXPECT_EQ(testing::screenText(console.raster(), 27, 1, 7), "R199.gb");
  EXPECT_EQ(testing::screenText(console.raster(), 29, 1, 40),
            "     100 arquivo(s)              0 bytes");
  EXPECT_EQ(testing::screenText(console.raster(), 3, 5, 6), "header");
  EXPECT_EQ(testing::screenText(console.raster(), 30, 1, 80), std::string(80, ' '));
}

TEST(CommandInterpreterOnTheConsole, ProgramOutputIsDrawnInCodePage850) {
  HeadlessConsole console;
  console.setGraphicsMode();
  console.locate(3, 1);
  console.runShell(standIn() + " --out Ol%C3%A1%0Ana%C3%A7%C3%A3o");
  EXPECT_EQ(testing::screenText(console.raster(), 3, 1, 3), cp850::fromUtf8("Olá"));
  EXPECT_EQ(testing::screenText(console.raster(), 4, 1, 5), cp850::fromUtf8("nação"));
}

}  // namespace
}  // namespace vanto
