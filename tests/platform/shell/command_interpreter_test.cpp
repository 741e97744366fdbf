#include "platform/shell/command_interpreter.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_console.hpp"
#include "platform/shell/child_runner.hpp"
#include "platform/text/cp850.hpp"
#include "support/cell_reader.hpp"
#include "support/fake_shell_host.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

std::string notFound() {
  return cp850::fromUtf8("Comando ou nome de arquivo inválido");
}

using testing::FakeShellHost;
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
    runCommandLine(testing::shellStandIn() + " " + c.arguments, host);
    EXPECT_EQ(host.text(), c.shown) << c.arguments;
    EXPECT_EQ(host.calls.front(), "starting") << c.arguments;
    EXPECT_EQ(host.calls.back(), "ended") << c.arguments;
  }
}

TEST(CommandInterpreter, KeepsTheWindowAliveWhileTheProgramRuns) {
  FakeShellHost host;
  runCommandLine(testing::shellStandIn() + " --out first --sleep 200 --out %0Asecond", host);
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
    runCommandLine(testing::shellStandIn() + " --args " + c.arguments, host);
    EXPECT_EQ(host.text(), c.shown) << c.arguments;
  }
}

TEST(CommandInterpreter, AProgramThatFailsStillHasItsOutputShown) {
  FakeShellHost host;
  runCommandLine(testing::shellStandIn() + " --err oops --exit 3", host);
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
  runCommandLine(testing::shellStandIn() + " --out before%0A --orphan --out after", host);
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
    std::string command = testing::shellStandIn() + c.command;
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
  runCommandLine(testing::shellStandIn() + " --leave group --exit 0", host);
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
  EXPECT_THROW(runCommandLine(testing::shellStandIn() + " --out started --sleep 60000", host),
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
    EXPECT_THROW(runCommandLine(testing::shellStandIn() + " --on-term " + endedFile +
                                    " --out started --sleep 60000",
                                host),
                 std::runtime_error);
    EXPECT_TRUE(fs::exists(endedFile)) << "the program was not given SIGTERM";
  }
  {
    Unwinding host;
    EXPECT_THROW(runCommandLine(
                     testing::shellStandIn() + " --ignore-term --out started --sleep 60000", host),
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

TEST(CommandInterpreterOnTheConsole, ProgramOutputIsDrawnInCodePage850) {
  HeadlessConsole console;
  console.setGraphicsMode();
  console.locate(3, 1);
  console.runShell(testing::shellStandIn() + " --out Ol%C3%A1%0Ana%C3%A7%C3%A3o");
  EXPECT_EQ(testing::screenText(console.raster(), 3, 1, 3), cp850::fromUtf8("Olá"));
  EXPECT_EQ(testing::screenText(console.raster(), 4, 1, 5), cp850::fromUtf8("nação"));
}

}  // namespace
}  // namespace vanto
