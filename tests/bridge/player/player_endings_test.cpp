// Every way a headless game is ended writes its last battery save and leaves
// nothing half-made: a stop signal while it plays, a stop that comes while the
// core is still loading, and the end of the program that started nirk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/nirk_run.hpp"
#include "support/temp_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// More refreshes than any machine plays before a test's stop reaches nirk.
const std::string kForEver = "100000000";

class PlayerEndings : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vanto::testing::foundCore()) {
      GTEST_SKIP()
          << "no Game Boy core found: scripts/install-deps unpacks them into deps/libretro";
    }
    rom_ = temp_ / "Frames.gb";
    vanto::testing::makeTestRom(rom_, "frames-save");
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }

  // Starts nirk with `args`, its output into a pipe, with `blocked` held back
  // in the signal mask it starts with.
  void start(const std::vector<std::string>& args, const sigset_t* blocked = nullptr) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (blocked != nullptr) {
      posix_spawnattr_setsigmask(&attributes, blocked);
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    std::vector<std::string> words = {NIRK_BRIDGE_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int error =
        posix_spawn(&pid_, NIRK_BRIDGE_PATH, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    output_ = ends[0];
    ASSERT_EQ(error, 0);
  }

  // nirk's status once it has ended, within a minute; nothing when it has not.
  std::optional<int> ended() {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  std::string output() {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(output_, buffer, sizeof buffer)) > 0) text.append(buffer, got);
    return text;
  }

  // Waits until the battery save has been written once while the game plays.
  void waitForTheFirstSave() const {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (!fs::exists(temp_ / "Frames.sav") && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(temp_ / "Frames.sav")) << "no save written while the game played";
  }

  // The frames the save counted.
  unsigned framesSaved() const {
    const std::string save = vanto::testing::readFile(temp_ / "Frames.sav");
    return save.size() < 3
               ? 0
               : static_cast<unsigned char>(save[1]) | static_cast<unsigned char>(save[2]) << 8;
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  vanto::testing::TempFolder temp_;
  fs::path rom_;
  pid_t pid_ = -1;
  int output_ = -1;
};

// A stop while the game plays ends it as the window's end does: the save
// written, the sound file never made and nothing of it left, and the line says
// what was not written. (That the save holds the very last frames, the game
// window's loss of its display shows: tests/e2e/lost_display_e2e.sh.)
TEST_F(PlayerEndings, AStopSignalWritesTheSaveAndLeavesNoUnfinishedFile) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove(temp_ / "Frames.sav");
    const fs::path wav = temp_ / "out.wav";
    start({"--headless", kForEver, "--wav", wav.string(), rom_.string()});
    waitForTheFirstSave();
    const unsigned first = framesSaved();
    ::kill(pid_, signal);
    const std::optional<int> status = ended();
    ASSERT_TRUE(status) << "nirk did not end after the signal";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal: " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(output().find("O jogo foi interrompido antes do fim: " + wav.string() +
                            " não foi gravado\n"),
              std::string::npos);
    // The run's clock is the game's: the stop may come before another frame, so
    // the last save holds at least the frames of the one before.
    EXPECT_GE(framesSaved(), first);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Frames.gb", "Frames.sav"}));
    ::close(output_);
    output_ = -1;
  }
}

// A stop that comes before nirk could have installed anything (here, one held
// back in the mask it starts with) is not lost, and does not end nirk outright:
// it ends the game as soon as the game can end well.
TEST_F(PlayerEndings, AStopDuringTheStartIsHeldUntilTheGameCanEndWell) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  start({"--headless", kForEver, rom_.string()}, &stop);
  ::kill(pid_, SIGTERM);
  const std::optional<int> status = ended();
  ASSERT_TRUE(status) << "the stop never reached the game";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal: " << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0) << output();
  EXPECT_EQ(entries(), (std::vector<std::string>{"Frames.gb"}))
      << "a game stopped before its first refresh has changed nothing";
}

// The program that started nirk killed outright (a front-end ended with
// SIGKILL): nirk does not play on with nobody to come back to, and saves.
TEST_F(PlayerEndings, TheEndOfTheStartingProgramEndsTheGameWithItsSave) {
  // nirk comes to this process when its parent goes, so that it can be waited for.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t parent = ::fork();
  if (parent == 0) {
    ::close(ends[0]);
    std::string program = NIRK_BRIDGE_PATH;
    std::string headless = "--headless", count = kForEver, rom = rom_.string();
    char* argv[] = {program.data(), headless.data(), count.data(), rom.data(), nullptr};
    pid_t nirk = 0;
    if (posix_spawn(&nirk, NIRK_BRIDGE_PATH, nullptr, nullptr, argv, environ) != 0) ::_exit(2);
    if (::write(ends[1], &nirk, sizeof nirk) != sizeof nirk) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ends[1]);
  pid_t nirk = -1;
  ASSERT_EQ(::read(ends[0], &nirk, sizeof nirk), static_cast<ssize_t>(sizeof nirk));
  ::close(ends[0]);
  pid_ = nirk;
  waitForTheFirstSave();
  const unsigned first = framesSaved();
  ::kill(parent, SIGKILL);
  ::waitpid(parent, nullptr, 0);
  const std::optional<int> status = ended();
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_TRUE(status) << "nirk plays on after the program that started it ended";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal: " << *status;
  EXPECT_GE(framesSaved(), first);
}

}  // namespace
