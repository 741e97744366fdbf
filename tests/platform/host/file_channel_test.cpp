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
#include <tuple>
#include <utility>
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
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kWholeLine(kLineLimit, 'x');
const std::string kCutLine(kLineLimit + 1, 'x');  // how a longer line comes back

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
  EXPECT_THROW(channel.readLine(), PlatformError);
  EXPECT_THROW(channel.writeQuoted("x"), PlatformError);
}

// A file-size limit makes the written bytes fail the way a full disk does, and
// the process goes on.
TEST_F(FileChannelTest, AFailedWriteThrowsKeepsTheOldFileAndLeavesNoTemporaryFile) {
  writeRaw("path.cfg", "\"old\"\r\n");
  FileChannel channel;
  channel.openWrite(path("path.cfg"));

  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit small = previous;
  small.rlim_cur = 16;
  // No handler of the test's own: the channel holds the file-size signal, which
  // would otherwise end this process.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::optional<std::string> message;
  try {
    channel.writeQuoted(std::string(64, 'x'));
    channel.close();
  } catch (const PlatformError& error) {
    message = error.message;
  }
  ::setrlimit(RLIMIT_FSIZE, &previous);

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
    EXPECT_EQ(console.readLine(), std::optional<std::string>("\"D:\\JOGOS\\\""));
    EXPECT_EQ(console.readLine(), std::nullopt);
    console.close();
  }
  fs::current_path(previous);
  EXPECT_EQ(readRaw("path.cfg"), "\"D:\\JOGOS\\\"\r\n");
}

TEST_F(FileChannelTest, AWriteProtectedFileIsRefusedAndKept) {
  writeRaw("path.cfg", "\"old\"\r\n");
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
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
  }
  if (::chown(dir.c_str(), kNobody, kNobody) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(write(dir) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FileChannelTest, AWritableFileInADirectoryThatTakesNoNewFileIsRewrittenInPlace) {
  writeRaw("path.cfg", "\"C:\\A LONGER OLD DIRECTORY\\\"\r\n");
  struct stat before {};
  ASSERT_EQ(::stat(path("path.cfg").c_str(), &before), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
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
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
  channel.close();
  EXPECT_EQ(readRaw("path.cfg"), "\"new\"\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
}

// A process id that no process holds: that of a child that has ended and been
// waited for.
pid_t goneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A process that runs until the test ends: a temporary naming its id names a
// writer that is still there.
class RunningProcess {
 public:
  RunningProcess() {
    if (::pipe(hold_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(hold_[1]);
      char byte = 0;
      while (::read(hold_[0], &byte, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(hold_[0]);
  }
  ~RunningProcess() {
    ::close(hold_[1]);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  int hold_[2] = {-1, -1};
  pid_t pid_ = -1;
};

enum class Access { Read, WriteUnnamed, WriteNamed };

class StaleTemporaries : public FileChannelTest, public ::testing::WithParamInterface<Access> {};

// Whether path.cfg is read or written, the temporaries of writers that are gone
// go, and those of writers that may still be at work stay. A process id alone
// does not tell: one that a later process was given names a writer that is gone.
TEST_P(StaleTemporaries, AreRemovedWheneverTheFileIsReadOrWritten) {
  const RunningProcess later;  // started after the time its temporary names
  const std::string gone = std::to_string(goneProcess());
  const std::string running = std::to_string(later.pid());
  const std::vector<std::string> stale = {
      ".path.cfg.new-" + gone + "-0",                        // the older form: id and attempt
      ".path.cfg.new-" + gone + "-4711-0",                   // id, start time, attempt
      ".path.cfg.new-" + running + "-1-0",                   // the id now of a later process
      ".path.cfg.new-" + std::to_string(::getpid()) + "-0",  // this process's own
  };
  const std::vector<std::string> kept = {
      ".path.cfg.new-1-3",  // init, by its id alone
      ".path.cfg.new-x-1", ".path.cfg.new-" + gone, ".other.cfg.new-" + gone + "-0", "notes.txt",
      "path.cfg"};
  for (const std::string& name : stale) writeRaw(name, "\"half");
  for (const std::string& name : kept) writeRaw(name, "\"old\"\r\n");

  if (GetParam() == Access::Read) {
    FileChannel channel;
    ASSERT_TRUE(channel.openRead(path("path.cfg")));
    EXPECT_EQ(channel.readLine(), std::optional<std::string>("\"old\""));
    channel.close();
  } else {
    FileChannel channel(GetParam() == Access::WriteNamed ? FileChannel::Temporaries::Named
                                                         : FileChannel::Temporaries::Unnamed);
    channel.openWrite(path("path.cfg"));
    channel.writeQuoted("new");
    channel.close();
  }
  std::vector<std::string> left = entries();
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

std::string accessName(const ::testing::TestParamInfo<Access>& info) {
  switch (info.param) {
    case Access::Read:
      return "read";
    case Access::WriteUnnamed:
      return "write_unnamed";
    case Access::WriteNamed:
      return "write_named";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(FileChannelTest, StaleTemporaries,
                         ::testing::Values(Access::Read, Access::WriteUnnamed, Access::WriteNamed),
                         accessName);

// The temporary of a writer still at work is left to it; once the writer is
// killed, the next read removes it.
TEST_F(FileChannelTest, TheTemporaryOfAWriterAtWorkStaysUntilTheWriterIsGone) {
  writeRaw("path.cfg", "\"old\"\r\n");
  int started[2];
  int hold[2];
  ASSERT_EQ(::pipe(started), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    ::close(hold[1]);
    FileReplacement replacement(path("path.cfg"), FileReplacement::Temporaries::Named);
    if (::write(started[1], "w", 1) != 1) ::_exit(2);
    char byte = 0;
    while (::read(hold[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(hold[0]);
  ::close(started[1]);
  char mark = 0;
  ASSERT_EQ(::read(started[0], &mark, 1), 1);
  ::close(started[0]);
  EXPECT_EQ(entries().size(), 2u) << "no temporary while the writer works";

  FileChannel channel;
  ASSERT_TRUE(channel.openRead(path("path.cfg")));
  channel.close();
  EXPECT_EQ(entries().size(), 2u) << "the temporary of a writer at work was removed";

  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(hold[1]);
  ASSERT_TRUE(channel.openRead(path("path.cfg")));
  channel.close();
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
  EXPECT_EQ(readRaw("path.cfg"), "\"old\"\r\n");
}

struct LinkCase {
  const char* what;
  // Each link and what it holds; "DIR" stands for the test's folder.
  std::vector<std::pair<std::string, std::string>> links;
  std::string file;  // the file the links lead to
  bool fileExists;
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }
};

class LinkedFile : public FileChannelTest,
                   public ::testing::WithParamInterface<std::tuple<LinkCase, bool>> {};

// A path.cfg that is a symbolic link stays one: the file it leads to gets the
// new bytes, replaced whole in its own folder, and nothing else is left there.
TEST_P(LinkedFile, TheLinkStaysAndTheFileItLeadsToIsReplaced) {
  const auto& [c, named] = GetParam();
  fs::create_directory(path("conf"));
  if (c.fileExists) writeRaw(c.file, "\"old\"\r\n");
  std::vector<std::pair<std::string, std::string>> links;
  for (auto [link, target] : c.links) {
    if (target.starts_with("DIR/")) target = path(target.substr(4));
    fs::create_symlink(target, path(link));
    links.emplace_back(link, target);
  }
  FileChannel channel(named ? FileChannel::Temporaries::Named : FileChannel::Temporaries::Unnamed);
  channel.openWrite(path("path.cfg"));
  channel.writeQuoted("new");
  channel.close();

  for (const auto& [link, target] : links) {
    ASSERT_TRUE(fs::is_symlink(path(link))) << link << " is no longer a link";
    EXPECT_EQ(fs::read_symlink(path(link)).string(), target);
  }
  EXPECT_EQ(readRaw(c.file), "\"new\"\r\n");
  std::vector<std::string> inConf;
  for (const auto& entry : fs::directory_iterator(path("conf"))) {
    inConf.push_back("conf/" + entry.path().filename().string());
  }
  std::vector<std::string> expected{c.file};
  for (const auto& link : links) {
    if (link.first.starts_with("conf/")) expected.push_back(link.first);
  }
  std::sort(inConf.begin(), inConf.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(inConf, expected);
  std::vector<std::string> top = entries();
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"conf", "path.cfg"}));
}

INSTANTIATE_TEST_SUITE_P(
    FileChannelTest, LinkedFile,
    ::testing::Combine(
        ::testing::Values(
            LinkCase{"relative", {{"path.cfg", "conf/real.cfg"}}, "conf/real.cfg", true},
            LinkCase{"absolute", {{"path.cfg", "DIR/conf/real.cfg"}}, "conf/real.cfg", true},
            LinkCase{"chain",
                     {{"path.cfg", "conf/link.cfg"}, {"conf/link.cfg", "real.cfg"}},
                     "conf/real.cfg",
                     true},
            LinkCase{"to_no_file_yet", {{"path.cfg", "conf/new.cfg"}}, "conf/new.cfg", false}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<LinkCase, bool>>& info) {
      return std::string(std::get<0>(info.param).what) +
             (std::get<1>(info.param) ? "_named" : "_unnamed");
    });

// Where the file a link leads to cannot be replaced whole (its folder takes no
// new file), the write is refused as for a write-protected file, and the link
// and the file stay as they were.
TEST_F(FileChannelTest, ALinkedFileThatCannotBeReplacedWholeIsRefused) {
  fs::create_directory(path("conf"));
  writeRaw("conf/real.cfg", "\"old\"\r\n");
  fs::create_symlink("conf/real.cfg", path("path.cfg"));
  ASSERT_EQ(::chmod(path("conf").c_str(), 0555), 0);
  const bool refused = writesAsAUser(dir, [](const fs::path& in) {
    try {
      FileChannel channel;
      channel.openWrite((in / "path.cfg").string());
      return false;
    } catch (const PlatformError& error) {
      return error.message == "Não foi possível gravar path.cfg em " + in.string() +
                                  ": O arquivo está protegido contra gravação";
    }
  });
  ::chmod(path("conf").c_str(), 0755);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(fs::is_symlink(path("path.cfg")));
  EXPECT_EQ(readRaw("conf/real.cfg"), "\"old\"\r\n");
}

// The rewrite in place under a file-size limit between the old length and the
// new one: the write falls short, the old bytes go back, the reason is told,
// and the process goes on.
TEST_F(FileChannelTest, ARewriteInPlaceThatFallsShortPutsTheOldBytesBackAndSaysWhy) {
  writeRaw("path.cfg", "\"C:\\ROMS\\\"\r\n");  // 12 bytes
  struct stat before {};
  ASSERT_EQ(::stat(path("path.cfg").c_str(), &before), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  const bool toldWhy = writesAsAUser(dir, [](const fs::path& in) {
    struct rlimit previous {};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    struct rlimit small = previous;
    small.rlim_cur = 20;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
      FileChannel channel;
      channel.openWrite((in / "path.cfg").string());
      channel.writeQuoted("D:\\JOGOS\\GAME BOY\\COLECAO COMPLETA\\");
      channel.close();
    } catch (const PlatformError& error) {
      message = error.message;
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    return message == "Não foi possível gravar path.cfg em " + in.string() +
                          ": O arquivo passa do tamanho permitido";
  });
  ::chmod(dir.c_str(), 0755);
  EXPECT_TRUE(toldWhy);
  EXPECT_EQ(readRaw("path.cfg"), "\"C:\\ROMS\\\"\r\n");
  struct stat after {};
  ASSERT_EQ(::stat(path("path.cfg").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(entries(), std::vector<std::string>{"path.cfg"});
}

// What is not a regular file is never written over, whatever it is.
TEST_F(FileChannelTest, OnlyARegularFileIsReplaced) {
  ASSERT_EQ(::mkfifo(path("fifo.cfg").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", path("endless.cfg"));
  fs::create_directory(path("folder.cfg"));
  fs::create_symlink("loop-b.cfg", path("loop-a.cfg"));
  fs::create_symlink("loop-a.cfg", path("loop-b.cfg"));
  const std::pair<const char*, const char*> cases[] = {
      {"fifo.cfg", "Não é um arquivo comum"},
      {"endless.cfg", "Não é um arquivo comum"},
      {"folder.cfg", "É uma pasta, não um arquivo"},
      {"loop-a.cfg", "Links simbólicos demais no caminho"}};
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    FileChannel channel;
    try {
      channel.openWrite(path(name));
      FAIL() << "opened for writing";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.message, std::string("Não foi possível gravar ") + name + " em " +
                                   dir.string() + ": " + reason);
    }
  }
  EXPECT_TRUE(fs::is_fifo(path("fifo.cfg")));
  EXPECT_EQ(fs::read_symlink(path("endless.cfg")), "/dev/zero");
  EXPECT_TRUE(fs::is_directory(path("folder.cfg")));
  EXPECT_EQ(fs::read_symlink(path("loop-a.cfg")), "loop-b.cfg");
  EXPECT_EQ(entries().size(), 5u);
}

}  // namespace
}  // namespace vanto
