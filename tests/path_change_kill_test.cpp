// The path change killed at random points of its write: SIGKILL at any moment,
// and SIGXFSZ when the file may not grow. After every kill path.cfg holds the old
// bytes or the new ones, and nothing else is in its directory.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kWriter = VANTO_BINARY_DIR "/test-helpers/path_change_writer";

struct Writer {
  pid_t pid = -1;
  int ready = -1;  // the writer's standard output: "r" once it starts the change
};

class PathChangeKill : public ::testing::Test {
 protected:
  // The writer gives its file its name in a child of its own, which finishes
  // after a kill of the writer; that child comes to this process, which waits
  // for it too.
  void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
  void TearDown() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

  // Starts the writer and waits until it is about to change the path.
  Writer start(const std::string& typed, const char* fileSizeLimit = nullptr) const {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      ::dup2(pipeEnds[1], STDOUT_FILENO);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      ::execl(kWriter.c_str(), kWriter.c_str(), dir.c_str(), typed.c_str(), fileSizeLimit,
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(pipeEnds[1]);
    char mark = 0;
    if (::read(pipeEnds[0], &mark, 1) != 1 || mark != 'r')
      ADD_FAILURE() << "the writer did not start";
    return {pid, pipeEnds[0]};
  }

  // Waits until the writer and every process it started have ended; answers the
  // writer's status.
  static int wait(const Writer& run) {
    int writerStatus = 0;
    for (;;) {
      int status = 0;
      const pid_t ended = ::waitpid(-run.pid, &status, 0);
      if (ended == run.pid) writerStatus = status;
      if (ended < 0 && errno != EINTR) break;
    }
    ::close(run.ready);
    return writerStatus;
  }

  std::string fileBytes() const { return testing::readFile(dir / "path.cfg"); }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testing::TempFolder temp_;
  const fs::path& dir = temp_.path();
};

// Two directories of different lengths, so that a mixed file would show.
const std::string kTyped[2] = {"C:\\ROMS", "D:\\JOGOS\\GAME BOY\\COLECAO COMPLETA"};
const std::string kStored[2] = {"\"C:\\ROMS\\\"\r\n",
                                "\"D:\\JOGOS\\GAME BOY\\COLECAO COMPLETA\\\"\r\n"};

TEST_F(PathChangeKill, AfterEverySigkillThePathFileIsOldOrNewAndAlone) {
  // How long a change takes here from the moment the writer is ready, where the
  // kills are timed from, to spread them over it and a little past its end. Only
  // the choice of kill points depends on it.
  Clock::duration longest{};
  for (int i = 0; i < 5; ++i) {
    const Writer run = start(kTyped[i % 2]);
    const Clock::time_point began = Clock::now();
    const int status = wait(run);
    longest = std::max(longest, Clock::now() - began);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_EQ(fileBytes(), kStored[i % 2]);
  }
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(longest) * 13 / 10;

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> killAfter(0, span.count());
  // The part of a change before the new file is in place is short next to the
  // writer's own end, which a sanitizer build makes long: every other kill falls
  // in the first tenth, so both outcomes come up however the time is shared.
  std::uniform_int_distribution<long> earlyKillAfter(0, span.count() / 10);
  int keptOld = 0;
  int gotNew = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const std::string old = fileBytes();
    const int next = old == kStored[0] ? 1 : 0;
    const Writer run = start(kTyped[next]);
    // The kill point: a random moment of the change, or just after it.
    std::this_thread::sleep_for(
        std::chrono::microseconds(trial % 2 == 0 ? earlyKillAfter(random) : killAfter(random)));
    ::kill(run.pid, SIGKILL);
    wait(run);

    const std::string now = fileBytes();
    ASSERT_TRUE(now == old || now == kStored[next]) << "trial " << trial << ": " << now;
    ASSERT_EQ(entries(), std::vector<std::string>{"path.cfg"}) << "trial " << trial;
    (now == old ? keptOld : gotNew)++;
  }
  // The kills fell both before the new file was in place and after.
  EXPECT_GT(keptOld, 0);
  EXPECT_GT(gotNew, 0);
}

TEST_F(PathChangeKill, AWriteEndedBySigxfszLeavesTheOldFileAlone) {
  const Writer first = start(kTyped[0]);
  wait(first);
  ASSERT_EQ(fileBytes(), kStored[0]);
  for (int trial = 0; trial < 20; ++trial) {
    const Writer run = start(kTyped[1], "8");  // far less than the new line
    const int status = wait(run);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
    ASSERT_EQ(fileBytes(), kStored[0]) << "trial " << trial;
    ASSERT_EQ(entries(), std::vector<std::string>{"path.cfg"}) << "trial " << trial;
  }
}

}  // namespace
}  // namespace vanto
