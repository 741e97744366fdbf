// A child that reads the terminal the program was started from: the program,
// in a session of its own on a pseudo-terminal, runs it in the terminal's
// foreground or, where it cannot lend the terminal, says why the child stopped
// and goes on.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/shell/command_interpreter.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

// Collects what the interpreter prints. A child that never ends would keep the
// test waiting for ever: the run is cut short, by unwinding as the window does
// when it closes, long after any child here has had time to end.
class CollectingHost : public ShellHost {
 public:
  void shellPrint(const std::string& text) override { printed += text; }
  int shellCursorRow() const override { return 1; }
  char32_t shellWaitKey() override { return U' '; }
  void childStarting() override {}
  void childRunning() override {
    if (++polls > 4000) throw std::runtime_error("the child never ended");
  }
  void childEnded() override {}

  std::string printed;
  int polls = 0;
};

std::string standIn() {
  return std::string(VANTO_BINARY_DIR) + "/test-helpers/shell_stand_in";
}

enum class Place { Foreground, Background };

struct Outcome {
  std::string printed;             // what the run printed, or why it failed
  bool terminalTakenBack = false;  // the foreground was the program's again after the run
  bool childrenLeft = false;       // a child of the program was still there after the run
};

// Runs `command` in a process that leads a new session whose controlling
// terminal is a new pseudo-terminal, on which the line "hello" is typed. In
// the background, the program is a process group of that session other than
// the terminal's foreground, as a program started with "&" is.
Outcome runOnTerminal(const std::string& command, Place place) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {"no pty"};
  const std::string slave = ptsname(master);
  int report[2];
  if (pipe(report) != 0) return {"no pipe"};
  const pid_t session = fork();
  if (session == 0) {
    close(master);
    close(report[0]);
    setsid();
    const int terminal = open(slave.c_str(), O_RDWR);
    if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(10);
    const pid_t foreground = getpgrp();
    pid_t runner = 0;
    if (place == Place::Background) {
      runner = fork();
      if (runner != 0) {
        int status = 0;
        waitpid(runner, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 11);
      }
      setpgid(0, 0);
    }
    CollectingHost host;
    try {
      runCommandLine(command, host);
    } catch (const std::exception& error) {
      host.printed += std::string("[") + error.what() + "]";
    }
    const bool takenBack = tcgetpgrp(terminal) == foreground;
    const bool childrenLeft = waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD;
    const std::string message =
        std::string(takenBack ? "1" : "0") + (childrenLeft ? "1" : "0") + host.printed;
    _exit(write(report[1], message.data(), message.size()) == static_cast<ssize_t>(message.size())
              ? 0
              : 12);
  }
  close(report[1]);
  const std::string typed = "hello\n";
  const bool wrote =
      write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
  std::string message;
  char buffer[4096];
  for (ssize_t count; (count = read(report[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(count));
  }
  close(report[0]);
  int status = 0;
  waitpid(session, &status, 0);
  close(master);
  if (!wrote) return {"the line could not be typed"};
  if (message.size() < 2) return {"the session ended with status " + std::to_string(status)};
  return {message.substr(2), message[0] == '1', message[1] == '1'};
}

const std::string kStopped = "O programa parou: quer ler o terminal";

TEST(ChildTerminal, InTheForegroundTheChildReadsTheTerminal) {
  testing::TempFolder temp;
  // A nirk of its own that calls a program reading the terminal, as a wrapper
  // that calls sudo does.
  const fs::path wrapper = temp.path() / "nirk";
  std::ofstream(wrapper) << "#!/bin/sh\n" << standIn() << " --read-terminal\necho done\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  for (const std::string& command : {standIn() + " --read-terminal", wrapper.string()}) {
    SCOPED_TRACE(command);
    const Outcome outcome = runOnTerminal(command, Place::Foreground);
    EXPECT_NE(outcome.printed.find("read: hello\n"), std::string::npos) << outcome.printed;
    EXPECT_EQ(outcome.printed.find(kStopped), std::string::npos) << outcome.printed;
    EXPECT_TRUE(outcome.terminalTakenBack);
    EXPECT_FALSE(outcome.childrenLeft);
  }
}

TEST(ChildTerminal, InTheBackgroundAStoppedChildIsToldAndTheRunGoesOn) {
  testing::TempFolder temp;
  const fs::path wrapper = temp.path() / "nirk";
  std::ofstream(wrapper) << "#!/bin/sh\necho before\n" << standIn() << " --read-terminal\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  for (const std::string& command : {standIn() + " --read-terminal", wrapper.string()}) {
    SCOPED_TRACE(command);
    const Outcome outcome = runOnTerminal(command, Place::Background);
    EXPECT_NE(outcome.printed.find(kStopped + "\n"), std::string::npos) << outcome.printed;
    EXPECT_EQ(outcome.printed.find("read:"), std::string::npos) << outcome.printed;
    // The terminal was never the program's to lend, and stays where it was.
    EXPECT_TRUE(outcome.terminalTakenBack);
    EXPECT_FALSE(outcome.childrenLeft);
  }
}

}  // namespace
}  // namespace vanto
