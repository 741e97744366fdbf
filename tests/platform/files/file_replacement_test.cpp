// The file room's replacement written piece by piece, as the headless sound
// file is: the pieces and a header filled in last come out in order by each
// way the new version is kept, a write stopped by the file-size limit keeps
// the old file, and the limit's signal stays held while any replacement is open.

#include "platform/files/file_replacement.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/regular_file.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

using Temporaries = FileReplacement::Temporaries;

class FileReplacementStreaming : public ::testing::TestWithParam<Temporaries> {
 protected:
  std::string path(const std::string& name) const { return (temp / name).string(); }
  testing::TempFolder temp;
};

TEST_P(FileReplacementStreaming, PiecesAndALateHeaderMakeTheFileOnlyOnCommit) {
  testing::writeFile(temp / "out.wav", "old");
  FileReplacement file(path("out.wav"), GetParam());
  file.write(std::string_view("HEAD"));
  const std::vector<std::uint8_t> body = {'a', 'b', 'c'};
  file.write(body);
  file.write(std::string_view("def"));
  EXPECT_EQ(testing::readFile(temp / "out.wav"), "old") << "the old file until the commit";
  file.writeAt(0, std::string_view("head"));
  file.commit();
  EXPECT_EQ(testing::readFile(temp / "out.wav"), "headabcdef");
  EXPECT_EQ(temp.entryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, FileReplacementStreaming,
                         ::testing::Values(Temporaries::Unnamed, Temporaries::Named),
                         [](const ::testing::TestParamInfo<Temporaries>& info) {
                           return info.param == Temporaries::Unnamed ? "unnamed" : "named";
                         });

// Runs `body` in a child with files limited to `bytes`, and answers its exit
// status, or -1 when a signal ended it.
template <typename Body>
int inChildWithFileSizeLimit(rlim_t bytes, Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{bytes, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileReplacementLimit, AStreamPastTheSizeLimitFailsAtCommitAndKeepsTheOldFile) {
  testing::TempFolder temp;
  const std::string file = (temp / "out.wav").string();
  testing::writeFile(file, "old");
  const int status = inChildWithFileSizeLimit(4096, [&] {
    FileReplacement replacement(file);
    const std::string piece(1000, 'x');
    for (int i = 0; i < 10; ++i) replacement.write(piece);
    try {
      replacement.commit();
    } catch (const FileFailure& failure) {
      return failure.reason == "O arquivo passa do tamanho permitido" ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(status, 0) << "1: another reason; 2: no failure; -1: ended by the signal";
  EXPECT_EQ(testing::readFile(file), "old");
  EXPECT_EQ(temp.entryCount(), 1u);
}

// The sound file stays open while the battery is saved beside it: the end of
// the battery's replacement must not let the signal through under the open one,
// whichever ends first.
TEST(FileReplacementLimit, TheSignalStaysHeldUntilTheLastReplacementEnds) {
  testing::TempFolder temp;
  const std::string wav = (temp / "out.wav").string();
  const std::string sav = (temp / "game.sav").string();
  const int status = inChildWithFileSizeLimit(4096, [&] {
    FileReplacement sound(wav);
    {
      FileReplacement save(sav);
      save.write(std::string_view("save"));
      save.commit();
    }
    sound.write(std::string(8192, 'x'));
    try {
      sound.commit();
    } catch (const FileFailure&) {
      sigset_t now;
      ::pthread_sigmask(SIG_SETMASK, nullptr, &now);
      return ::sigismember(&now, SIGXFSZ) == 1 ? 1 : 0;
    }
    return 2;
  });
  EXPECT_EQ(status, 0) << "1: still held after the last; 2: no failure; -1: ended by the signal";
  EXPECT_EQ(testing::readFile(sav), "save");
}

// The checked opening refuses what is not a regular file, saying what it is,
// without waiting for a FIFO's writer.
TEST(RegularFileOpening, AFifoAFolderAndAMissingFileAreRefusedAtOnce) {
  testing::TempFolder temp;
  ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);
  const RegularFile fifo((temp / "fifo").string());
  EXPECT_FALSE(fifo.isOpen());
  EXPECT_EQ(fifo.kind(), "um FIFO");
  const RegularFile folder(temp.path().string());
  EXPECT_FALSE(folder.isOpen());
  EXPECT_EQ(folder.kind(), "uma pasta");
  EXPECT_EQ(folder.reason(), "É uma pasta, não um arquivo");
  const RegularFile missing((temp / "none").string());
  EXPECT_TRUE(missing.missing());
  const RegularFile device("/dev/zero");
  EXPECT_EQ(device.kind(), "um dispositivo");
}

TEST(RegularFileOpening, ReadingStopsAtTheLimitAndSaysTheFileIsLarger) {
  testing::TempFolder temp;
  testing::writeFile(temp / "big", std::string(100000, 'b'));
  RegularFile file((temp / "big").string());
  ASSERT_TRUE(file.isOpen());
  std::vector<std::uint8_t> bytes;
  bool tooLarge = false;
  ASSERT_TRUE(file.readAll(bytes, 70000, tooLarge));
  EXPECT_TRUE(tooLarge);
  EXPECT_EQ(bytes.size(), 70000u);
}

}  // namespace
}  // namespace vanto
