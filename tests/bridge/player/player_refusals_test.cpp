// What nirk says of a file that is not what it should be, in Portuguese and for
// what it really is: a ROM that is a FIFO, a device or a loop of links, a ROM
// whose name starts with "--", a state that is a folder, and the system's
// reasons themselves.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/player/game_session.hpp"
#include "platform/files/system_reason.hpp"
#include "support/nirk_run.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

struct RomRefusal {
  const char* name;
  const char* rom;      // the argument, in the test's folder
  const char* prepare;  // what stands there: "fifo", "loop", or "" for the argument as it is
  const char* line;     // what nirk says, with {} for the argument
  int status;
  friend void PrintTo(const RomRefusal& c, std::ostream* os) { *os << c.name; }
};

class PlayerRomRefusal : public ::testing::TestWithParam<RomRefusal> {
 protected:
  vanto::testing::TempFolder temp_;
};

// None of these needs a core: each is refused before one is looked for.
TEST_P(PlayerRomRefusal, SaysWhatStandsAtTheName) {
  const RomRefusal& c = GetParam();
  const std::string prepare = c.prepare;
  if (prepare == "fifo") {
    ASSERT_EQ(::mkfifo((temp_ / c.rom).c_str(), 0600), 0);
  }
  if (prepare == "loop") fs::create_symlink(c.rom, temp_ / c.rom);
  const vanto::testing::NirkRun run =
      vanto::testing::runNirkAlone(temp_.path(), {"--headless", "1", c.rom}, {});
  std::string line = c.line;
  line.replace(line.find("{}"), 2, c.rom);
  EXPECT_EQ(run.output, line + "\n");
  EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerRomRefusal,
    ::testing::Values(
        RomRefusal{"fifo", "game.gb", "fifo", "A ROM é um FIFO, não um arquivo: {}", 1},
        RomRefusal{"device", "/dev/null", "", "A ROM é um dispositivo, não um arquivo: {}", 1},
        RomRefusal{"link_loop", "game.gb", "loop",
                   "Não foi possível ler a ROM {}: Links simbólicos demais no caminho", 1},
        RomRefusal{"unknown_option", "--zz.gb", "",
                   "Opção desconhecida: {} (uma ROM cujo nome começa com -- vem depois de --)", 2}),
    [](const ::testing::TestParamInfo<RomRefusal>& info) { return info.param.name; });

// A ROM whose name starts with "--" is played, named as it is or after "--".
TEST(PlayerRomNames, ARomNamedLikeAnOptionIsPlayed) {
  if (!vanto::testing::foundCore()) GTEST_SKIP() << "no Game Boy core found";
  vanto::testing::TempFolder temp;
  vanto::testing::makeTestRom(temp / "--dd.gb", "plain");
  for (const std::vector<std::string>& rom :
       {std::vector<std::string>{"--dd.gb"}, std::vector<std::string>{"--", "--dd.gb"},
        std::vector<std::string>{"--", "--dd*"}}) {
    std::vector<std::string> args = {"--headless", "1"};
    args.insert(args.end(), rom.begin(), rom.end());
    const vanto::testing::NirkRun run = vanto::testing::runNirkAlone(temp.path(), args, {});
    EXPECT_EQ(run.status, 0) << rom.back() << ": " << run.output;
  }
}

// A state slot that is a folder or a FIFO is said to be so, loading and saving,
// at once (a FIFO never waits for a writer), and stays as it was.
TEST(PlayerStateRefusals, AStateThatIsNoRegularFileIsSaidToBeSo) {
  if (!vanto::testing::foundCore()) GTEST_SKIP() << "no Game Boy core found";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       "É uma pasta, não um arquivo"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "Não é um arquivo comum"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vanto::testing::TempFolder temp;
    vanto::testing::makeTestRom(temp / "Quest.gb", "save");
    c.make(temp / "Quest.ss1");
    const fs::file_type type = fs::symlink_status(temp / "Quest.ss1").type();
    nirk::player::Opening opening =
        nirk::player::GameSession::open(nirk::readPlayRequest({(temp / "Quest.gb").string()}));
    ASSERT_TRUE(opening.session) << opening.error;
    nirk::player::GameSession& game = *opening.session;
    game.takeMessages();
    EXPECT_FALSE(game.loadState(1));
    EXPECT_EQ(
        game.takeMessages(),
        std::vector<std::string>{std::string("Não foi possível carregar o estado 1: ") + c.reason});
    EXPECT_FALSE(game.saveState(1));
    EXPECT_EQ(
        game.takeMessages(),
        std::vector<std::string>{std::string("Não foi possível salvar o estado 1: ") + c.reason});
    EXPECT_EQ(fs::symlink_status(temp / "Quest.ss1").type(), type);
  }
}

// The reasons a file operation of the player meets are words, not numbers.
TEST(SystemReasons, TheReasonsOfFileOperationsAreWords) {
  for (const int error : {EACCES,    ENOENT, ENOTDIR,      EISDIR, EROFS,  ENOSPC,    EDQUOT,
                          EFBIG,     EIO,    ENAMETOOLONG, ELOOP,  EMFILE, ENFILE,    ETXTBSY,
                          EINTR,     EAGAIN, EBUSY,        EEXIST, ENXIO,  ENODEV,    ENOMEM,
                          EOVERFLOW, EXDEV,  EOPNOTSUPP,   EINVAL, ESTALE, ETIMEDOUT, EBADF}) {
    const std::string reason = vanto::systemReason(error);
    EXPECT_FALSE(
        std::any_of(reason.begin(), reason.end(), [](unsigned char c) { return std::isdigit(c); }))
        << error << ": " << reason;
  }
}

}  // namespace
