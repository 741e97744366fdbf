// The path change killed at random points of its write: SIGKILL of the writer
// alone or of its whole process group, on the disk and on tmpfs, by each way
// the file is put in place; and SIGXFSZ when the file may not grow. After every
// kill the next read of path.cfg finds its old directory or the new one, and
// nothing else is left in its directory. A game's battery save and a state,
// which nirk's player writes the same way, are killed as well: the state is
// then always one that F1 takes, the old or the new.
//
// VANTO_KILL_TRIALS sets the number of kills of each case. The default is
// 1,000, what `make test` and CI run; the sanitizer build of `make test-asan`
// runs 200.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bridge/player/state_container.hpp"
#include "platform/files/replacement_temporaries.hpp"
#include "platform/host/file_channel.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kWriter = VANTO_BINARY_DIR "/test-helpers/path_change_writer";
#ifdef __SANITIZE_ADDRESS__
// A sanitizer build starts each writer some fifteen times slower; what it looks
// for, memory faults, the first 200 kills reach as well as 1,000 would.
constexpr int kDefaultTrials = 200;
#else
constexpr int kDefaultTrials = 1000;
#endif
constexpr long kTmpfsMagic = 0x01021994;
constexpr uid_t kNobody = 65534;

int trialCount() {
  const char* setting = std::getenv("VANTO_KILL_TRIALS");
  const int trials = setting != nullptr ? std::atoi(setting) : 0;
  return trials > 0 ? trials : kDefaultTrials;
}

// Two directories of different lengths, so that a mixed file would show.
const std::string kTyped[2] = {"C:\\ROMS", "D:\\JOGOS\\GAME BOY\\COLECAO COMPLETA"};
const std::string kLine[2] = {"\"C:\\ROMS\\\"", "\"D:\\JOGOS\\GAME BOY\\COLECAO COMPLETA\\\""};
const std::string kStored[2] = {kLine[0] + "\r\n", kLine[1] + "\r\n"};

// What the writer stores: the ROM directory in path.cfg, a game's battery
// save of 8 KiB holding the typed text over and over, or a state in nirk's
// container around 40 KiB of it.
enum class Stored { PathFile, BatterySave, State };

const nirk::player::StateOwner kStateOwner{0x1234, 32768, "mGBA", 40960};

std::string stateBytes(const std::string& typed) {
  std::string bytes(kStateOwner.coreStateSize, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = typed[i % typed.size()];
  return bytes;
}

std::string packedState(const std::string& typed) {
  const std::string state = stateBytes(typed);
  const std::vector<std::uint8_t> packed = nirk::player::packState(
      kStateOwner, {reinterpret_cast<const std::uint8_t*>(state.data()), state.size()});
  return {packed.begin(), packed.end()};
}

std::string saveBytes(const std::string& typed) {
  std::string bytes(8192, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = typed[i % typed.size()];
  return bytes;
}

enum class Kill { Process, Group };
enum class Place { Disk, Tmpfs };
// How the file is put in place: the unnamed file and its rename; the rewrite in
// a directory that takes no new file; a named temporary, where /proc is hidden
// and an unnamed file cannot be given a name.
enum class Way { Replace, InPlace, NamedTemporary };

struct KillCase {
  const char* what;
  Kill kill;
  Place place;
  Way way;
  Stored stored = Stored::PathFile;
  friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.what; }
};

// A folder on tmpfs (/dev/shm), emptied and removed at the end.
class TmpfsFolder {
 public:
  TmpfsFolder() {
    struct statfs info {};
    if (::statfs("/dev/shm", &info) != 0 || info.f_type != kTmpfsMagic) return;
    std::string name = "/dev/shm/vanto-kill-XXXXXX";
    if (::mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~TmpfsFolder() {
    if (path_.empty()) return;
    ::chmod(path_.c_str(), 0755);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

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
  void TearDown() override {
    if (!dir.empty()) ::chmod(dir.c_str(), 0755);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  // Picks the folder and readies it for the way asked: a path.cfg holding the
  // first line, in a folder that takes no new file for the rewrite in place.
  void prepare(Place place, Way way, Stored stored = Stored::PathFile) {
    stored_ = stored;
    if (stored == Stored::BatterySave) options_ = {"--battery-save"};
    if (stored == Stored::State) options_ = {"--state-file"};
    if (place == Place::Tmpfs) {
      if (tmpfs_.path().empty()) GTEST_SKIP() << "no tmpfs at /dev/shm";
      dir = tmpfs_.path();
    } else {
      dir = temp_.path();
    }
    if (way == Way::NamedTemporary) {
      if (::geteuid() != 0) GTEST_SKIP() << "hiding /proc takes root";
      options_.push_back("--hide-proc");
    }
    testing::writeFile(file(), storedBytes(0));
    if (way == Way::InPlace) {
      options_.push_back("--as-user");
      if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(file().c_str(), kNobody, kNobody), 0);
      }
      ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    }
  }

  // Starts the writer and waits until it is about to change the path.
  Writer start(const std::string& typed, const std::vector<std::string>& more = {}) const {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    std::vector<std::string> words{kWriter};
    words.insert(words.end(), options_.begin(), options_.end());
    words.insert(words.end(), more.begin(), more.end());
    words.push_back(dir.string());
    words.push_back(typed);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      ::dup2(pipeEnds[1], STDOUT_FILENO);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      ::execv(kWriter.c_str(), argv.data());
      ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(pipeEnds[1]);
    char mark = 0;
    if (::read(pipeEnds[0], &mark, 1) != 1 || mark != 'r') {
      ADD_FAILURE() << "the writer did not start";
    }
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

  std::string leaf() const {
    return stored_ == Stored::PathFile ? "path.cfg"
           : stored_ == Stored::State  ? "GAME.ss1"
                                       : "GAME.sav";
  }
  fs::path file() const { return dir / leaf(); }
  // The file's bytes after the writer stored the text typed as kTyped[i].
  std::string storedBytes(int i) const {
    if (stored_ == Stored::State) return packedState(kTyped[i]);
    return stored_ == Stored::PathFile ? kStored[i] : saveBytes(kTyped[i]);
  }
  // What the next start reads after that writer: the first line of path.cfg, or
  // the whole battery save.
  std::string readBack(int i) const {
    if (stored_ == Stored::State) return stateBytes(kTyped[i]);
    return stored_ == Stored::PathFile ? kLine[i] : saveBytes(kTyped[i]);
  }

  std::string fileBytes() const { return testing::readFile(file()); }

  // The first line, read as the next start of the program reads it; or the
  // battery save, as the next start's save finds it once it has removed the
  // temporaries of writers that are gone.
  std::optional<std::string> readAsTheNextStart() const {
    if (stored_ == Stored::BatterySave) {
      removeStaleTemporaries(file().string());
      if (!fs::exists(file())) return std::nullopt;
      return fileBytes();
    }
    if (stored_ == Stored::State) {
      // As F1 reads it: only a whole state of this owner reaches the core.
      removeStaleTemporaries(file().string());
      if (!fs::exists(file())) return std::nullopt;
      const std::string bytes = fileBytes();
      std::string reason;
      const auto state = nirk::player::unpackState(
          kStateOwner, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, reason);
      if (!state) return std::nullopt;
      return std::string(state->begin(), state->end());
    }
    FileChannel channel;
    if (!channel.openRead(file().string())) return std::nullopt;
    std::optional<std::string> line = channel.readLine();
    channel.close();
    return line;
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testing::TempFolder temp_;
  TmpfsFolder tmpfs_;
  fs::path dir;
  std::vector<std::string> options_;
  Stored stored_ = Stored::PathFile;
};

class PathChangeKills : public PathChangeKill, public ::testing::WithParamInterface<KillCase> {};

TEST_P(PathChangeKills, TheNextReadFindsTheOldDirectoryOrTheNewOneAndNothingElseIsLeft) {
  const KillCase& c = GetParam();
  prepare(c.place, c.way, c.stored);
  if (::testing::Test::IsSkipped()) return;

  // How long a change takes here from the moment the writer is ready, where the
  // kills are timed from, to spread them over it and a little past its end. Only
  // the choice of kill points depends on it.
  Clock::duration longest{};
  for (int i = 1; i <= 5; ++i) {
    const Writer run = start(kTyped[i % 2]);
    const Clock::time_point began = Clock::now();
    const int status = wait(run);
    longest = std::max(longest, Clock::now() - began);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_EQ(fileBytes(), storedBytes(i % 2));
  }
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(longest) * 13 / 10;

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> killAfter(0, span.count());
  // The part of a change before the new file is in place is short next to the
  // writer's own end, which a sanitizer build makes long: half the kills fall at
  // once or in the first tenth, so both outcomes come up however the time is
  // shared.
  std::uniform_int_distribution<long> earlyKillAfter(0, span.count() / 10);
  const int trials = trialCount();
  int keptOld = 0;
  int gotNew = 0;
  int temporariesLeft = 0;  // by the kill, for the read to remove
  int oldTails = 0;         // rewrites in place killed before the cut
  int refusedMixed = 0;     // states rewritten in place, killed halfway, refused
  for (int trial = 0; trial < trials; ++trial) {
    const std::string old = fileBytes();
    const int was = old.starts_with(storedBytes(0)) ? 0 : 1;
    const int next = 1 - was;
    const Writer run = start(kTyped[next]);
    // The kill point: at once, a random moment of the change's start, or one of
    // the whole change and just after it.
    if (trial % 4 == 1) {
      std::this_thread::sleep_for(std::chrono::microseconds(earlyKillAfter(random)));
    } else if (trial % 4 >= 2) {
      std::this_thread::sleep_for(std::chrono::microseconds(killAfter(random)));
    }
    ::kill(c.kill == Kill::Group ? -run.pid : run.pid, SIGKILL);
    wait(run);

    // A kill of the writer alone never leaves a second file, even unread: the
    // name is given and the rename done by a child the kill does not reach.
    const bool leftATemporary = entries().size() > 1;
    if (c.kill == Kill::Process && c.way == Way::Replace) {
      ASSERT_FALSE(leftATemporary) << "trial " << trial;
    }
    temporariesLeft += leftATemporary ? 1 : 0;
    const std::optional<std::string> line = readAsTheNextStart();
    // A rewrite in place killed halfway leaves old and new bytes mixed: a
    // state's container then keeps the mix from the core, which is all a
    // state can ask there.
    if (c.stored == Stored::State && c.way == Way::InPlace && !line) {
      ASSERT_EQ(entries(), std::vector<std::string>{leaf()}) << "trial " << trial;
      ++refusedMixed;
      testing::writeFile(file(), storedBytes(was));
      continue;
    }
    ASSERT_TRUE(line == readBack(was) || line == readBack(next))
        << "trial " << trial << ": " << line.value_or("(none)").substr(0, 80);
    ASSERT_EQ(entries(), std::vector<std::string>{leaf()}) << "trial " << trial;
    const std::string now = fileBytes();
    if (c.way == Way::InPlace) {
      // Until the cut, the end of the longer old line may follow the new one.
      ASSERT_TRUE(now == old || now.starts_with(storedBytes(next)))
          << "trial " << trial << ": " << now.substr(0, 80);
      oldTails += now != old && now != storedBytes(next) ? 1 : 0;
    } else {
      ASSERT_TRUE(now == old || now == storedBytes(next))
          << "trial " << trial << ": " << now.substr(0, 80);
    }
    (line == readBack(was) ? keptOld : gotNew)++;
  }
  std::cout << c.what << ": " << trials << " kills, " << keptOld << " kept the old directory, "
            << gotNew << " gave the new one, " << temporariesLeft
            << " left a temporary that the next read removed, " << oldTails
            << " left the new line before the end of the old one, " << refusedMixed
            << " left a mixed state that its container refused\n";
  // The kills fell both before the new file was in place and after.
  EXPECT_GT(keptOld, 0);
  EXPECT_GT(gotNew, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathChangeKills,
    ::testing::Values(
        KillCase{"process_disk", Kill::Process, Place::Disk, Way::Replace},
        KillCase{"group_disk", Kill::Group, Place::Disk, Way::Replace},
        KillCase{"process_tmpfs", Kill::Process, Place::Tmpfs, Way::Replace},
        KillCase{"group_tmpfs", Kill::Group, Place::Tmpfs, Way::Replace},
        KillCase{"in_place_process_disk", Kill::Process, Place::Disk, Way::InPlace},
        KillCase{"in_place_group_disk", Kill::Group, Place::Disk, Way::InPlace},
        KillCase{"in_place_process_tmpfs", Kill::Process, Place::Tmpfs, Way::InPlace},
        KillCase{"in_place_group_tmpfs", Kill::Group, Place::Tmpfs, Way::InPlace},
        KillCase{"named_process_disk", Kill::Process, Place::Disk, Way::NamedTemporary},
        KillCase{"named_group_disk", Kill::Group, Place::Disk, Way::NamedTemporary},
        KillCase{"save_process_disk", Kill::Process, Place::Disk, Way::Replace,
                 Stored::BatterySave},
        KillCase{"save_group_disk", Kill::Group, Place::Disk, Way::Replace, Stored::BatterySave},
        KillCase{"save_group_tmpfs", Kill::Group, Place::Tmpfs, Way::Replace, Stored::BatterySave},
        KillCase{"save_in_place_group_disk", Kill::Group, Place::Disk, Way::InPlace,
                 Stored::BatterySave},
        KillCase{"state_process_disk", Kill::Process, Place::Disk, Way::Replace, Stored::State},
        KillCase{"state_group_disk", Kill::Group, Place::Disk, Way::Replace, Stored::State},
        KillCase{"state_in_place_group_disk", Kill::Group, Place::Disk, Way::InPlace,
                 Stored::State}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.what; });

struct LimitCase {
  const char* what;
  Way way;
  const char* limit;  // more than the old file, less than the new one
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.what; }
};

class PathChangeLimit : public PathChangeKill, public ::testing::WithParamInterface<LimitCase> {};

// A file that may not grow makes the write fail, not the process end: the ROM
// screen says why, and path.cfg keeps its old bytes, alone.
TEST_P(PathChangeLimit, AWriteStoppedByTheFileSizeLimitKeepsTheOldFileAndSaysWhy) {
  prepare(Place::Disk, GetParam().way);
  for (int trial = 0; trial < 5; ++trial) {
    const Writer run = start(kTyped[1], {"--file-size-limit", GetParam().limit});
    const int status = wait(run);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    ASSERT_EQ(fileBytes(), kStored[0]) << "trial " << trial;
    ASSERT_EQ(entries(), std::vector<std::string>{"path.cfg"}) << "trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathChangeLimit,
                         ::testing::Values(LimitCase{"replace", Way::Replace, "8"},
                                           LimitCase{"in_place", Way::InPlace, "20"}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                           return info.param.what;
                         });

}  // namespace
}  // namespace vanto
