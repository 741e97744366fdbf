// The text-file channel: exact bytes written, lines read back, the old file kept
// until a new one is complete, and failures that name the file.

#include "platform/file_channel.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/headless/headless_console.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

class FileChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = temp.path(); }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  void writeRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string readRaw(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testing::TempFolder temp;
  fs::path dir;
};

TEST_F(FileChannelTest, WriteQuotedWritesExactlyTheQuotedBytesAndCrLf) {
  FileChannel channel;
  channel.openWrite(path("path.cfg"));
  channel.writeQuoted("C:\\ROMS\\");
  channel.writeQuoted(std::string("a\x87\xC6", 3));  // code page 850 bytes, raw
  channel.writeQuoted("");
  channel.close();
  EXPECT_EQ(readRaw("path.cfg"), std::string("\"C:\\ROMS\\\"\r\n\"a\x87\xC6\"\r\n\"\"\r\n"));
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
}

TEST_F(FileChannelTest, TheOldFileStaysUntilTheNewOneIsClosed) {
  writeRaw("path.cfg", "\"old\"\r\n");
  FileChannel channel;
  channel.openWrite(path("path.cfg"));
  channel.writeQuoted("new");
  EXPECT_EQ(readRaw("path.cfg"), "\"old\"\r\n");
  channel.close();
  EXPECT_EQ(readRaw("path.cfg"), "\"new\"\r\n");
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(FileChannelTest, AnAbandonedWriteLeavesTheOldFileAndNoTemporaryFile) {
  writeRaw("path.cfg", "\"old\"\r\n");
  {
    HeadlessConsole console;  // the channel of a console that goes away unclosed
    console.openWrite(path("path.cfg"));
    console.writeQuoted("half");
  }
  EXPECT_EQ(readRaw("path.cfg"), "\"old\"\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});

  FileChannel channel;
  channel.openWrite(path("fresh.cfg"));
  channel.writeQuoted("x");
  channel.abandon();
  EXPECT_FALSE(fs::exists(path("fresh.cfg")));
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(FileChannelTest, TheNewFileKeepsTheAccessRightsOfTheOldOne) {
  writeRaw("private.cfg", "x");
  ASSERT_EQ(::chmod(path("private.cfg").c_str(), 0600), 0);
  FileChannel channel;
  channel.openWrite(path("private.cfg"));
  channel.writeQuoted("y");
  channel.close();
  struct stat info {};
  ASSERT_EQ(::stat(path("private.cfg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileChannelTest, OpenReadAnswersFalseForAMissingFile) {
  FileChannel channel;
  EXPECT_FALSE(channel.openRead(path("path.cfg")));
  EXPECT_FALSE(channel.isReading());
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class ReadLines : public FileChannelTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLines, LinesComeBackWithoutTheirEndings) {
  writeRaw("in.txt", GetParam().bytes);
  FileChannel channel;
  ASSERT_TRUE(channel.openRead(path("in.txt")));
  std::vector<std::string> lines;
  while (std::optional<std::string> line = channel.readLine()) lines.push_back(*line);
  EXPECT_EQ(lines, GetParam().lines);
  EXPECT_EQ(channel.readLine(), std::nullopt);  // and nothing more after the end
}

INSTANTIATE_TEST_SUITE_P(
    FileChannelTest, ReadLines,
    ::testing::Values(ReadCase{"CrLf", "\"C:\\ROMS\\\"\r\nb\r\n", {"\"C:\\ROMS\\\"", "b"}},
                      ReadCase{"LoneLf", "a\nb\n", {"a", "b"}},
                      ReadCase{"NoEndingOnTheLastLine", "a\r\nlast", {"a", "last"}},
                      ReadCase{"EmptyLines", "\r\n\n", {"", ""}}, ReadCase{"EmptyFile", "", {}},
                      ReadCase{"CrInsideALineStays", "a\rb\r\n", {"a\rb"}},
                      ReadCase{
                          "LongLine", std::string(10000, 'x') + "\n", {std::string(10000, 'x')}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(FileChannelTest, FailuresNameTheFileAndTheSystemsReason) {
  FileChannel channel;
  std::string missingDir = path("no-such-dir/path.cfg");
  try {
    channel.openWrite(missingDir);
    FAIL() << "openWrite succeeded";
  } catch (const PlatformError& error) {
    EXPECT_NE(error.message.find(missingDir), std::string::npos) << error.message;
    EXPECT_NE(error.message.find(std::strerror(ENOENT)), std::string::npos) << error.message;
  }
  try {
    channel.openRead(dir.string());
    FAIL() << "openRead of a directory succeeded";
  } catch (const PlatformError& error) {
    EXPECT_NE(error.message.find(dir.string()), std::string::npos) << error.message;
  }
  EXPECT_THROW(channel.readLine(), PlatformError);
  EXPECT_THROW(channel.writeQuoted("x"), PlatformError);
}

// A file-size limit makes the written bytes fail the way a full disk does.
TEST_F(FileChannelTest, AFailedWriteThrowsKeepsTheOldFileAndLeavesNoTemporaryFile) {
  writeRaw("path.cfg", "\"old\"\r\n");
  FileChannel channel;
  channel.openWrite(path("path.cfg"));

  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit small = previous;
  small.rlim_cur = 16;
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::optional<std::string> message;
  try {
    channel.writeQuoted(std::string(64, 'x'));
    channel.close();
  } catch (const PlatformError& error) {
    message = error.message;
  }
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find(path("path.cfg")), std::string::npos) << *message;
  EXPECT_NE(message->find(std::strerror(EFBIG)), std::string::npos) << *message;
  EXPECT_EQ(readRaw("path.cfg"), "\"old\"\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
  EXPECT_FALSE(channel.isWriting());
}

TEST_F(FileChannelTest, TheConsoleChannelWorksInTheCurrentDirectory) {
  fs::path previous = fs::current_path();
  fs::current_path(dir);
  {
    HeadlessConsole console;
    EXPECT_FALSE(console.openRead("path.cfg"));
    console.openWrite("path.cfg");
    console.writeQuoted("D:\\JOGOS\\");
    console.close();
    ASSERT_TRUE(console.openRead("path.cfg"));
    EXPECT_EQ(console.readLine(), std::optional<std::string>("\"D:\\JOGOS\\\""));
    EXPECT_EQ(console.readLine(), std::nullopt);
    console.close();
  }
  fs::current_path(previous);
  EXPECT_EQ(readRaw("path.cfg"), "\"D:\\JOGOS\\\"\r\n");
}

}  // namespace
}  // namespace vanto
