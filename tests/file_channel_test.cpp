// The text-file channel: exact bytes written, lines read back, the old file kept
// until a new one is complete, and failures that name the file.

#include "platform/host/file_channel.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/headless/headless_console.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

// Drives a file channel against a real folder and judges it by what lies on disk, not by what the
// channel says of itself. Each test gets a fresh folder; the helpers put bytes there and read them
// back without the channel, and list the folder so that a leftover temporary shows up. Most tests
// follow the order openWrite, writeQuoted, close, and look at the folder before or after the
// close, which is the step that puts the new text under the file's name. The tests that change
// process-wide state, such as the size limit or the current directory, put it back before they
// compare results.
class FileChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = temp.path(); }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before a channel opens it. Binary mode keeps CR and LF as given.
  void writeRaw(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string readRaw(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string, not as an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Names starting with a dot are listed too, which is how temporaries are caught. The order is
  // unspecified, so a test that expects several names has to sort them first.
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
  // Nothing is escaped: the backslash before the closing quote stays single. The first record is 8
  // bytes of text, 2 quotes and CR LF, 12 in all; the empty text still gives a record of 4 bytes.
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
  // Here there was no old file, so giving up must leave no fresh.cfg at all; the one entry counted
  // below is path.cfg from the first half.
  channel.abandon();
  EXPECT_FALSE(fs::exists(path("fresh.cfg")));
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(FileChannelTest, TheNewFileKeepsTheAccessRightsOfTheOldOne) {
  writeRaw("private.cfg", "x");
  // Under the usual umask of 022 a new file gets 0644, so 0600 survives only if the rights are
  // carried over from the old file.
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
  // A missing file is an ordinary answer, not an exception; a path that exists but cannot be read
  // as a file throws instead.
  EXPECT_FALSE(channel.openRead(path("path.cfg")));
  EXPECT_FALSE(channel.isReading());
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  // GoogleTest finds this by the argument's type and prints the case's name on a failure, in place
  // of its bytes, which run to 3 MiB in one case.
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kWholeLine(kLineLimit, 'x');
// One character beyond the limit is kept, so a caller can tell a line that was too long from one
// that fits exactly.
const std::string kCutLine(kLineLimit + 1, 'x');  // how a longer line comes back

class ReadLines : public FileChannelTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLines, LinesComeBackWithoutTheirEndings) {
  writeRaw("in.txt", GetParam().bytes);
  FileChannel channel;
  ASSERT_TRUE(channel.openRead(path("in.txt")));
  // The loop tests the optional, not the string: an empty line comes back as an empty string and
  // goes on, and only nullopt ends it.
  std::vector<std::string> lines;
  while (std::optional<std::string> line = channel.readLine()) lines.push_back(*line);
  EXPECT_EQ(lines, GetParam().lines);
  EXPECT_EQ(channel.readLine(), std::nullopt);  // and nothing more after the end
}

// An ending closes a line and does not begin another, so CR LF LF gives two empty lines, not
// three. A line of limit + 2 comes back as limit + 1 and its rest is skipped up to the ending, so
// "b" is next. In the huge case the last line is limit + 1 long and ends in "y": it comes back
// entire, which shows that the count starts afresh for each line.
INSTANTIATE_TEST_SUITE_P(
    FileChannelTest, ReadLines,
    ::testing::Values(ReadCase{"CrLf", "\"C:\\ROMS\\\"\r\nb\r\n", {"\"C:\\ROMS\\\"", "b"}},
                      ReadCase{"LoneLf", "a\nb\n", {"a", "b"}},
                      ReadCase{"NoEndingOnTheLastLine", "a\r\nlast", {"a", "last"}},
                      ReadCase{"EmptyLines", "\r\n\n", {"", ""}}, ReadCase{"EmptyFile", "", {}},
                      ReadCase{"CrInsideALineStays", "a\rb\r\n", {"a\rb"}},
                      ReadCase{
                          "LineAtTheLimitIsWhole", kWholeLine + "\r\nb\r\n", {kWholeLine, "b"}},
                      ReadCase{"LongerLineIsCutAndTheNextOneRead",
                               std::string(kLineLimit + 2, 'x') + "\r\nb\r\n",
                               {kCutLine, "b"}},
                      ReadCase{"HugeLineIsCut",
                               std::string(3 * 1024 * 1024, 'x') + "\nb\n" + kWholeLine + "y\n",
                               {kCutLine, "b", kCutLine.substr(0, kLineLimit) + "y"}},
                      ReadCase{"HugeLastLineWithoutEnding", std::string(100000, 'x'), {kCutLine}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(FileChannelTest, FailuresNameTheFileItsDirectoryAndTheReasonInPortuguese) {
  FileChannel channel;
  try {
    channel.openWrite(path("no-such-dir/path.cfg"));
    FAIL() << "openWrite succeeded";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.message, "Não foi possível gravar path.cfg em " + path("no-such-dir") +
                                 ": Pasta não encontrada");
  }
  fs::create_directory(path("sub"));
  try {
    channel.openRead(path("sub"));
    FAIL() << "openRead of a directory succeeded";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.message,
              "Não foi possível ler sub em " + dir.string() + ": É uma pasta, não um arquivo");
  }
  // After both failed opens the channel neither reads nor writes, and using it then throws;
  // readLine does not pass this off as the end of a file.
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
  // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
  // without special rights.
  small.rlim_cur = 16;
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails with
  // an error the channel can report.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::optional<std::string> message;
  try {
    // The record is 64 characters, 2 quotes and CR LF, 68 bytes against a limit of 16. Both calls
    // stand in the try, so the error may surface at the write or, if the bytes are buffered, at
    // the close.
    channel.writeQuoted(std::string(64, 'x'));
    channel.close();
  } catch (const PlatformError& error) {
    message = error.message;
  }
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, "Não foi possível gravar path.cfg em " + dir.string() +
                          ": O arquivo passa do tamanho permitido");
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
    // The quotes written by writeQuoted come back as part of the line; readLine takes off the
    // ending only.
    EXPECT_EQ(console.readLine(), std::optional<std::string>("\"D:\\JOGOS\\\""));
    EXPECT_EQ(console.readLine(), std::nullopt);
    console.close();
  }
  fs::current_path(previous);
  EXPECT_EQ(readRaw("path.cfg"), "\"D:\\JOGOS\\\"\r\n");
}

TEST_F(FileChannelTest, AWriteProtectedFileIsRefusedAndKept) {
  writeRaw("path.cfg", "\"old\"\r\n");
  // The folder itself stays writable, so a rename over the file would succeed. The refusal has to
  // come from the file's own rights, and is expected under root as well, whom the system would let
  // write.
  ASSERT_EQ(::chmod(path("path.cfg").c_str(), 0444), 0);
  FileChannel channel;
  try {
    channel.openWrite(path("path.cfg"));
    FAIL() << "a write-protected file was opened for writing";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.message, "Não foi possível gravar path.cfg em " + dir.string() +
                                 ": O arquivo está protegido contra gravação");
  }
  EXPECT_FALSE(channel.isWriting());
  EXPECT_EQ(readRaw("path.cfg"), "\"old\"\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
}

// Runs `write` as a user the system holds to the file rights (root is not), and
// answers whether it went through without an exception. A test run by root runs
// it in a child process under the "nobody" user, in a directory handed to it.
bool writesAsAUser(const fs::path& dir, bool (*write)(const fs::path&)) {
  if (::geteuid() != 0) return write(dir);
  constexpr uid_t kNobody = 65534;
  // The files change owner too, since nobody could not write to a file that root owns with the
  // usual rights.
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
  }
  if (::chown(dir.c_str(), kNobody, kNobody) != 0) return false;
  // Giving up root cannot be undone, so it happens in a child and the test process keeps its
  // rights.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first: once the user is no longer root, setgid would be refused. Leaving by
    // _exit skips the exit handlers and buffered output copied from the parent.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(write(dir) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal counts as a failed write, as does one that could not change its
  // user.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FileChannelTest, AWritableFileInADirectoryThatTakesNoNewFileIsRewrittenInPlace) {
  // The old record is 30 bytes and the new one 7, so a rewrite that did not shorten the file would
  // leave a tail of the old text.
  writeRaw("path.cfg", "\"C:\\A LONGER OLD DIRECTORY\\\"\r\n");
  struct stat before {};
  ASSERT_EQ(::stat(path("path.cfg").c_str(), &before), 0);
  // Without write permission on the folder no file can be created or renamed in it, which leaves
  // rewriting path.cfg itself.
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  // The lambda captures nothing, as it must to become a plain function pointer; the folder
  // therefore comes in as an argument.
  const bool written = writesAsAUser(dir, [](const fs::path& in) {
    try {
      FileChannel channel;
      channel.openWrite((in / "path.cfg").string());
      channel.writeQuoted("D:\\");
      channel.close();
      return true;
    } catch (const PlatformError&) {
      return false;
    }
  });
  ::chmod(dir.c_str(), 0755);
  EXPECT_TRUE(written);
  EXPECT_EQ(readRaw("path.cfg"), "\"D:\\\"\r\n");
  struct stat after {};
  ASSERT_EQ(::stat(path("path.cfg").c_str(), &after), 0);
  // A file put in place by a rename would bring its own inode number; the same number means the
  // same file.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not rewritten";
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
}

TEST_F(FileChannelTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo(path("fifo.cfg").c_str(), 0644), 0);  // no writer: an open would block
  fs::create_symlink("/dev/zero", path("endless.cfg"));    // a read would never end
  for (const char* name : {"fifo.cfg", "endless.cfg"}) {
    SCOPED_TRACE(name);
    FileChannel channel;
    try {
      channel.openRead(path(name));
      FAIL() << "opened for reading";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.message, std::string("Não foi possível ler ") + name + " em " + dir.string() +
                                   ": Não é um arquivo comum");
    }
    EXPECT_FALSE(channel.isReading());
  }
  writeRaw("real.cfg", "x\r\n");
  fs::create_symlink(path("real.cfg"), path("link.cfg"));  // a link to a regular file is one
  FileChannel channel;
  ASSERT_TRUE(channel.openRead(path("link.cfg")));
  EXPECT_EQ(channel.readLine(), std::optional<std::string>("x"));
}

TEST_F(FileChannelTest, NothingButTheOldFileHasANameWhileTheNewOneIsWritten) {
  writeRaw("path.cfg", "\"old\"\r\n");
  FileChannel channel;
  channel.openWrite(path("path.cfg"));
  channel.writeQuoted("new");
  // The listing is taken in the middle of the write, when a temporary with a name would show as a
  // second entry.
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
  channel.close();
  EXPECT_EQ(readRaw("path.cfg"), "\"new\"\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
}

// A process id that no process holds: that of a child that has ended and been
// waited for.
pid_t goneProcess() {
  const pid_t child = ::fork();
  // The child leaves at once, and the wait that follows matters: until it is waited for, an ended
  // child still holds its process id.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(FileChannelTest, TheNextWriteRemovesTheTemporariesOfProcessesThatAreGone) {
  // The name carries the target's name, a process id and a number. Of the files made below only
  // this one may go: the others belong to a living process, have no number for an id, or are not
  // temporaries of path.cfg.
  const std::string gone = ".path.cfg.new-" + std::to_string(goneProcess()) + "-0";
  const std::string alive = ".path.cfg.new-1-3";  // init never ends
  writeRaw("path.cfg", "\"old\"\r\n");
  for (const std::string& name : {gone, alive, std::string(".path.cfg.new-x-1"),
                                  std::string(".other.cfg.new-1-0"), std::string("notes.txt")}) {
    writeRaw(name, "\"half");
  }
  // Both ways of writing run over the same folder, so the list below also shows that neither
  // leaves a temporary of its own.
  for (FileChannel::Temporaries way :
       {FileChannel::Temporaries::Unnamed, FileChannel::Temporaries::Named}) {
    FileChannel channel(way);
    channel.openWrite(path("path.cfg"));
    channel.writeQuoted("new");
    channel.close();
  }
  std::vector<std::string> left = entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".other.cfg.new-1-0", alive, ".path.cfg.new-x-1",
                                            "notes.txt", "path.cfg"}));
  EXPECT_EQ(readRaw("path.cfg"), "\"new\"\r\n");
}

}  // namespace
}  // namespace vanto
