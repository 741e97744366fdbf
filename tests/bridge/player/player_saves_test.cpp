// The player's own files kept safe: a save that cannot be read is never
// written over, a state reaches the core only when it is this game's and this
// core's and whole, and a battery save holds exactly what the cartridge has.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/player/engine/core_locator.hpp"
#include "bridge/player/game_session.hpp"
#include "support/nirk_run.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;
using nirk::player::GameSession;
using vanto::testing::readFile;
using vanto::testing::writeFile;

namespace {

constexpr const char* kMgba = "mgba_libretro.so";
constexpr const char* kGambatte = "gambatte_libretro.so";

class PlayerSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vanto::testing::foundCore()) {
      GTEST_SKIP()
          << "no Game Boy core found: scripts/install-deps unpacks them into deps/libretro";
    }
  }

  // NIRK_CORE_PATH of a folder that holds only the core file `file`; nothing
  // when this machine has no such core.
  std::optional<std::string> onlyCore(const std::string& file) {
    const std::optional<std::string> core =
        nirk::player::locateCore(nirk::player::coreFolders(), file);
    if (!core) return std::nullopt;
    const fs::path folder = temp_ / ("only-" + file);
    fs::create_directories(folder);
    if (!fs::exists(folder / file)) fs::create_symlink(*core, folder / file);
    return folder.string();
  }

  // Runs `play` on each core found, each by itself, with no battery save
  // of an earlier round left.
  void onEachCore(const std::function<void()>& play) {
    for (const char* coreFile : {kMgba, kGambatte}) {
      SCOPED_TRACE(coreFile);
      const std::optional<std::string> only = onlyCore(coreFile);
      if (!only) continue;
      vanto::testing::ScopedEnvironment cores("NIRK_CORE_PATH", *only);
      play();
      for (const char* save : {"Quest.sav", "Other.sav"}) fs::remove(temp_ / save);
    }
  }

  fs::path rom(const std::string& name, const std::string& kind) {
    const fs::path file = temp_ / (name + ".gb");
    vanto::testing::makeTestRom(file, kind);
    return file;
  }

  std::unique_ptr<GameSession> open(const fs::path& file) {
    nirk::player::Opening opening = GameSession::open(nirk::readPlayRequest({file.string()}));
    EXPECT_TRUE(opening.session) << opening.error;
    return std::move(opening.session);
  }

  vanto::testing::NirkRun headless(const fs::path& file, long refreshes = 10,
                                   const std::vector<std::string>& environment = {}) {
    return vanto::testing::runNirk({"--headless", std::to_string(refreshes), file.string()},
                                   environment);
  }

  vanto::testing::TempFolder temp_;
};

// --- The save replaced as path.cfg is --------------------------------------------

// The battery save is kept as carefully as Vanto's own path.cfg: its mode, its
// link, a write protection and the file-size limit all hold.
struct SaveKeepingCase {
  const char* name;
  // Readies the folder, whose Quest.sav holds 8 KiB with the first byte 0x41.
  std::function<void(const fs::path& dir)> prepare;
  int fileSizeBlocks;  // as `ulimit -f` sets it; 0: no limit
  bool ignoreFileSizeSignal;
  int status;
  const char* reason;  // the reason nirk gives for the save it could not write; "" for none
  // What the folder holds after the game, besides Quest.gb and Quest.sav.
  std::vector<std::string> others;
  std::function<void(const fs::path& dir)> check;
  friend void PrintTo(const SaveKeepingCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerSaveKeeping : public PlayerSaves,
                          public ::testing::WithParamInterface<SaveKeepingCase> {};

unsigned char firstByteOf(const fs::path& file) {
  return static_cast<unsigned char>(readFile(file).at(0));
}

TEST_P(PlayerSaveKeeping, TheSaveIsReplacedAsPathCfgIs) {
  const SaveKeepingCase& c = GetParam();
  const fs::path rom = temp_ / "Quest.gb";
  vanto::testing::makeTestRom(rom, "save");
  std::string save(8192, '\0');
  save[0] = 0x41;
  writeFile(temp_ / "Quest.sav", save);
  c.prepare(temp_.path());
  const std::vector<std::string> args = {"--headless", "10", rom.string()};
  const vanto::testing::NirkRun run = c.fileSizeBlocks > 0
                                          ? vanto::testing::runNirkUnderFileSizeLimit(
                                                args, c.fileSizeBlocks, c.ignoreFileSizeSignal)
                                          : vanto::testing::runNirk(args);
  EXPECT_EQ(run.status, c.status) << run.output;
  const std::string refusal = "Não foi possível gravar o save " + (temp_ / "Quest.sav").string();
  if (*c.reason != '\0') {
    EXPECT_NE(run.output.find(refusal + ": " + c.reason + "\n"), std::string::npos) << run.output;
  } else {
    EXPECT_EQ(run.output.find(refusal), std::string::npos) << run.output;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp_.path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = c.others;
  expected.insert(expected.end(), {"Quest.gb", "Quest.sav"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected) << "no temporary left behind";
  c.check(temp_.path());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerSaveKeeping,
    ::testing::Values(
        SaveKeepingCase{
            "mode_kept",
            [](const fs::path& dir) { fs::permissions(dir / "Quest.sav", fs::perms(0600)); },
            0,
            false,
            0,
            "",
            {},
            [](const fs::path& dir) {
              EXPECT_EQ(fs::status(dir / "Quest.sav").permissions(), fs::perms(0600));
              EXPECT_EQ(firstByteOf(dir / "Quest.sav"), 0x42);
            }},
        SaveKeepingCase{"link_followed",
                        [](const fs::path& dir) {
                          fs::create_directory(dir / "saves");
                          fs::rename(dir / "Quest.sav", dir / "saves" / "Quest.sav");
                          fs::create_symlink("saves/Quest.sav", dir / "Quest.sav");
                        },
                        0,
                        false,
                        0,
                        "",
                        {"saves"},
                        [](const fs::path& dir) {
                          EXPECT_TRUE(fs::is_symlink(dir / "Quest.sav"));
                          EXPECT_EQ(firstByteOf(dir / "saves" / "Quest.sav"), 0x42);
                          EXPECT_EQ(std::distance(fs::directory_iterator(dir / "saves"),
                                                  fs::directory_iterator()),
                                    1);
                        }},
        SaveKeepingCase{
            "write_protected",
            [](const fs::path& dir) { fs::permissions(dir / "Quest.sav", fs::perms(0444)); },
            0,
            false,
            1,
            "O arquivo está protegido contra gravação",
            {},
            [](const fs::path& dir) {
              EXPECT_EQ(fs::status(dir / "Quest.sav").permissions(), fs::perms(0444));
              EXPECT_EQ(firstByteOf(dir / "Quest.sav"), 0x41);
            }},
        SaveKeepingCase{"file_size_limit",
                        [](const fs::path&) {},
                        4,
                        false,
                        1,
                        "O arquivo passa do tamanho permitido",
                        {},
                        [](const fs::path& dir) {
                          EXPECT_EQ(firstByteOf(dir / "Quest.sav"), 0x41);
                          EXPECT_EQ(fs::file_size(dir / "Quest.sav"), 8192u);
                        }},
        SaveKeepingCase{
            "file_size_limit_signal_ignored",
            [](const fs::path&) {},
            4,
            true,
            1,
            "O arquivo passa do tamanho permitido",
            {},
            [](const fs::path& dir) { EXPECT_EQ(firstByteOf(dir / "Quest.sav"), 0x41); }}),
    [](const ::testing::TestParamInfo<SaveKeepingCase>& info) { return info.param.name; });

// --- A save that cannot be read --------------------------------------------------

// What stands where the save is, and cannot be read: the game plays on with
// its battery in memory, the line says so (on the output, and in the window
// through the session's lines), nothing is written over it, and the end is 1.
TEST_F(PlayerSaves, ASaveThatCannotBeReadIsNeverWrittenOver) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool needsOwnRights;  // root reads a file of any mode
  };
  const std::vector<Case> cases = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
      {"a loop of links", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, false},
      {"mode 000",
       [](const fs::path& p) {
         writeFile(p, std::string(8192, 'S'));
         fs::permissions(p, fs::perms::none);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsOwnRights && geteuid() == 0) continue;
    vanto::testing::TempFolder folder;
    const fs::path game = folder / "Quest.gb";
    vanto::testing::makeTestRom(game, "save");
    const fs::path save = folder / "Quest.sav";
    c.make(save);
    const auto before = fs::symlink_status(save).type();

    const vanto::testing::NirkRun run = headless(game, 120);
    EXPECT_EQ(run.status, 1) << run.output;
    // The reason is the system's, in Portuguese.
    const std::string start = "Não foi possível ler o save " + save.string() + ": ";
    const std::string end = ". O jogo segue com o save só na memória: nada é gravado sobre ele";
    const std::size_t at = run.output.find(start);
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
    EXPECT_TRUE(line.ends_with(end)) << line;
    EXPECT_EQ(line.find("erro do sistema"), std::string::npos) << line;
    EXPECT_EQ(fs::symlink_status(save).type(), before);
    EXPECT_EQ(folder.entryCount(), 2u) << "nothing written beside it";

    nirk::player::Opening opening = GameSession::open(nirk::readPlayRequest({game.string()}));
    ASSERT_TRUE(opening.session) << opening.error;
    for (int i = 0; i < 120; ++i) opening.session->runRefresh(0, i / 60.0);
    opening.session->flushBattery();
    EXPECT_EQ(opening.session->takeMessages(), std::vector<std::string>{line});
    EXPECT_EQ(opening.session->exitStatus(), 1);
    std::error_code ignored;
    if (fs::is_regular_file(save, ignored)) {
      fs::permissions(save, fs::perms::owner_read);
      EXPECT_EQ(readFile(save), std::string(8192, 'S'));
    }
  }
}

// --- What a battery save holds ---------------------------------------------------

// A save longer than the cartridge's RAM (another emulator's, with what it
// adds) keeps what lies past the RAM; the game's own bytes are written.
TEST_F(PlayerSaves, ALongerSaveKeepsItsBytesBeyondTheCartridges) {
  const fs::path game = rom("Quest", "save");  // 8 KiB of RAM
  std::string save(32768, '\0');
  for (std::size_t i = 8192; i < save.size(); ++i) save[i] = static_cast<char>(i * 13);
  save[0] = 0x41;
  writeFile(temp_ / "Quest.sav", save);
  const vanto::testing::NirkRun run = headless(game);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string after = readFile(temp_ / "Quest.sav");
  ASSERT_EQ(after.size(), save.size());
  EXPECT_EQ(after[0], 0x42);
  EXPECT_EQ(after.substr(8192), save.substr(8192));
}

// A cartridge with RAM but no battery forgets it at power-off: no save is
// written, and one that is there is neither read nor touched.
TEST_F(PlayerSaves, ACartridgeWithoutABatteryHasNoSave) {
  const fs::path game = temp_ / "Sound.gb";
  vanto::testing::makeCartridgeRom(game, 0x02, 0x02);  // MBC1 with RAM, no battery
  const vanto::testing::NirkRun run = headless(game, 120);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(temp_ / "Sound.sav"));
  writeFile(temp_ / "Sound.sav", "kept");
  ASSERT_EQ(headless(game, 120).status, 0);
  EXPECT_EQ(readFile(temp_ / "Sound.sav"), "kept");
}

// --- States ------------------------------------------------------------------------

// Another revision of the game under the same file name and header title:
// its state is refused before the core sees it, and the battery stays.
TEST_F(PlayerSaves, AStateOfAnotherRomOrCoreIsRefusedAndSaysWhich) {
  onEachCore([&] {
    const fs::path other = rom("Other", "joypad-save");  // same title, other code
    {
      auto game = open(other);
      ASSERT_TRUE(game);
      for (int i = 0; i < 5; ++i) game->runRefresh(0, i / 60.0);
      ASSERT_TRUE(game->saveState(1));
    }
    const fs::path quest = rom("Quest", "save");
    fs::copy_file(temp_ / "Other.ss1", temp_ / "Quest.ss1", fs::copy_options::overwrite_existing);
    auto game = open(quest);
    ASSERT_TRUE(game);
    for (int i = 0; i < 5; ++i) game->runRefresh(0, i / 60.0);
    game->flushBattery();
    const std::string save = readFile(temp_ / "Quest.sav");
    game->takeMessages();
    EXPECT_FALSE(game->loadState(1));
    EXPECT_EQ(game->takeMessages(),
              std::vector<std::string>{"Não foi possível carregar o estado 1: é de outra ROM"});
    game->flushBattery();
    EXPECT_EQ(readFile(temp_ / "Quest.sav"), save);
  });

  const std::optional<std::string> mgba = onlyCore(kMgba);
  const std::optional<std::string> gambatte = onlyCore(kGambatte);
  if (!mgba || !gambatte) return;
  const fs::path quest = rom("Quest", "save");
  {
    vanto::testing::ScopedEnvironment cores("NIRK_CORE_PATH", *mgba);
    auto game = open(quest);
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->saveState(2));
  }
  vanto::testing::ScopedEnvironment cores("NIRK_CORE_PATH", *gambatte);
  auto game = open(quest);
  ASSERT_TRUE(game);
  game->takeMessages();
  EXPECT_FALSE(game->loadState(2));
  EXPECT_EQ(game->takeMessages(),
            std::vector<std::string>{
                "Não foi possível carregar o estado 2: é do núcleo mGBA, não do Gambatte"});
}

// A state as nirk wrote them before its container (the core's bytes alone)
// still loads. Such a state of another revision reaches the core, which may
// take it or refuse it; a refusal leaves the battery save as it was.
TEST_F(PlayerSaves, ABareStateLoadsAndARefusedOneLeavesTheBattery) {
  // The core's bytes of a state file nirk wrote.
  const auto bareState = [](const fs::path& file) {
    const std::string contained = readFile(file);
    return contained.substr(25 + static_cast<unsigned char>(contained[16]));
  };
  onEachCore([&] {
    // The other revision keeps 32 KiB of RAM where this one has 8.
    const fs::path other = temp_ / "Other.gb";
    vanto::testing::makeCartridgeRom(other, 0x03, 0x03);
    writeFile(temp_ / "Other.sav", std::string(32768, '\x77'));
    {
      auto game = open(other);
      ASSERT_TRUE(game);
      for (int i = 0; i < 5; ++i) game->runRefresh(0, i / 60.0);
      ASSERT_TRUE(game->saveState(1));
    }
    writeFile(temp_ / "Quest.ss3", bareState(temp_ / "Other.ss1"));

    auto game = open(rom("Quest", "save"));
    ASSERT_TRUE(game);
    for (int i = 0; i < 5; ++i) game->runRefresh(0, i / 60.0);
    ASSERT_TRUE(game->saveState(1));
    writeFile(temp_ / "Quest.ss2", bareState(temp_ / "Quest.ss1"));
    game->takeMessages();
    EXPECT_TRUE(game->loadState(2));
    EXPECT_EQ(game->takeMessages(), std::vector<std::string>{"Estado 2 carregado"});

    game->flushBattery();
    const std::string save = readFile(temp_ / "Quest.sav");
    if (!game->loadState(3)) {
      game->flushBattery();
      EXPECT_EQ(readFile(temp_ / "Quest.sav"), save);
    }
    game.reset();
  });
}

// A core that takes part of a state, its battery memory first, and then
// refuses it: the battery goes back as it was, and is not written over.
TEST_F(PlayerSaves, ACoreThatRefusesAStateGetsItsBatteryBack) {
  const fs::path only = temp_ / "spoiling";
  fs::create_directories(only);
  fs::create_symlink(SPOILING_CORE_PATH, only / kMgba);
  vanto::testing::ScopedEnvironment cores("NIRK_CORE_PATH", only.string());
  const fs::path quest = rom("Quest", "save");  // 8 KiB of RAM, as the core shows
  writeFile(temp_ / "Quest.sav", std::string(8192, 'S'));
  auto game = open(quest);
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->saveState(1));
  game->takeMessages();
  EXPECT_FALSE(game->loadState(1));
  EXPECT_EQ(
      game->takeMessages(),
      std::vector<std::string>{"Não foi possível carregar o estado 1: o núcleo não o aceitou"});
  game->flushBattery();
  EXPECT_EQ(readFile(temp_ / "Quest.sav"), std::string(8192, 'S'));
}

// One changed byte anywhere in a good state: every one is refused by the
// container before the core sees it, and the game plays on (a core given
// them crashes on some).
TEST_F(PlayerSaves, CorruptStatesNeverReachTheCore) {
  onEachCore([&] {
    auto game = open(rom("Quest", "joypad-save"));
    ASSERT_TRUE(game);
    for (int i = 0; i < 30; ++i) game->runRefresh(nirk::player::kPadA, i / 60.0);
    ASSERT_TRUE(game->saveState(1));
    const std::string good = readFile(temp_ / "Quest.ss1");
    std::mt19937 random(20270103);
    int refused = 0;
    constexpr int kTrials = 2000;
    for (int trial = 0; trial < kTrials; ++trial) {
      std::string bad = good;
      char& flipped = bad[random() % bad.size()];
      flipped = static_cast<char>(flipped ^ (1 + random() % 255));
      writeFile(temp_ / "Quest.ss2", bad);
      game->takeMessages();
      if (!game->loadState(2)) ++refused;
      const std::vector<std::string> lines = game->takeMessages();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].find("o núcleo não o aceitou"), std::string::npos) << lines[0];
      game->runRefresh(0, 1 + trial / 60.0);
    }
    EXPECT_EQ(refused, kTrials);
    EXPECT_TRUE(game->loadState(1));
    game.reset();
  });
}

// A write-protected state is refused as a write-protected path.cfg is, and
// kept as it was.
TEST_F(PlayerSaves, AWriteProtectedStateIsRefusedAndKept) {
  auto game = open(rom("Quest", "save"));
  ASSERT_TRUE(game);
  writeFile(temp_ / "Quest.ss1", "mine");
  fs::permissions(temp_ / "Quest.ss1",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  game->takeMessages();
  EXPECT_FALSE(game->saveState(1));
  EXPECT_EQ(game->takeMessages(),
            std::vector<std::string>{
                "Não foi possível salvar o estado 1: O arquivo está protegido contra gravação"});
  fs::permissions(temp_ / "Quest.ss1", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(temp_ / "Quest.ss1"), "mine");
  EXPECT_EQ(temp_.entryCount(), 2u) << "no temporary left beside the ROM and the state";
}

// --- Where the ROM's folder takes no new file -------------------------------------

// A ROM on a folder the player may not add to (a CD, a share): its save goes
// to the saves folder under the ROM's name, is read back from there, and
// where that is is said once. A save beside the ROM stays the first choice.
TEST_F(PlayerSaves, WhereTheRomsFolderTakesNoFileTheSavesFolderDoes) {
  const unsigned player = vanto::testing::playerUserId();
  fs::permissions(temp_.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path disc = temp_ / "disc", data = temp_ / "data", home = temp_ / "home";
  fs::create_directories(disc);
  fs::create_directories(data);
  fs::create_directories(home);
  ASSERT_EQ(::chown(data.c_str(), player, static_cast<gid_t>(-1)), 0);
  ASSERT_EQ(::chown(home.c_str(), player, static_cast<gid_t>(-1)), 0);
  const fs::path game = disc / "Quest.gb";
  vanto::testing::makeTestRom(game, "save");
  fs::permissions(disc, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const std::vector<std::string> environment = {"XDG_DATA_HOME=" + data.string(),
                                                "HOME=" + home.string()};
  const auto play = [&](const std::vector<std::string>& env) {
    return vanto::testing::runNirkAsPlayer({"--headless", "120", game.string()}, env);
  };
  const fs::path saves = data / "vanto" / "saves";
  const std::string said =
      "A pasta da ROM não aceita arquivos novos: saves, estados e fotos vão para ";

  const vanto::testing::NirkRun first = play(environment);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output, said + saves.string() + "/\n");
  ASSERT_EQ(fs::file_size(saves / "Quest.sav"), 8192u);
  const char once = readFile(saves / "Quest.sav")[0];
  EXPECT_EQ(std::distance(fs::directory_iterator(disc), fs::directory_iterator()), 1);

  const vanto::testing::NirkRun second = play(environment);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(readFile(saves / "Quest.sav")[0], once + 1) << "read back from there";

  // Without XDG_DATA_HOME, under the home's .local/share.
  const vanto::testing::NirkRun byHome = play({"XDG_DATA_HOME=", "HOME=" + home.string()});
  ASSERT_EQ(byHome.status, 0) << byHome.output;
  EXPECT_EQ(byHome.output, said + (home / ".local" / "share" / "vanto" / "saves").string() + "/\n");
  EXPECT_TRUE(fs::exists(home / ".local/share/vanto/saves/Quest.sav"));

  // A folder that takes files keeps the save beside the ROM, as before.
  fs::permissions(disc, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  std::string beside(8192, '\0');
  beside[0] = 0x41;
  writeFile(disc / "Quest.sav", beside);
  ASSERT_EQ(::chown((disc / "Quest.sav").c_str(), player, static_cast<gid_t>(-1)), 0);
  const std::string kept = readFile(saves / "Quest.sav");
  const vanto::testing::NirkRun writable = play(environment);
  ASSERT_EQ(writable.status, 0) << writable.output;
  EXPECT_EQ(writable.output, "");
  EXPECT_EQ(readFile(disc / "Quest.sav")[0], 0x42);
  EXPECT_EQ(readFile(saves / "Quest.sav"), kept);
}

// A state that lies only in the saves folder is read from there.
TEST_F(PlayerSaves, AStateInTheSavesFolderIsReadWhenNoneLiesBesideTheRom) {
  vanto::testing::ScopedEnvironment data("XDG_DATA_HOME", (temp_ / "data").string());
  const fs::path quest = rom("Quest", "save");
  {
    auto game = open(quest);
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->saveState(4));
  }
  fs::create_directories(temp_ / "data/vanto/saves");
  fs::rename(temp_ / "Quest.ss4", temp_ / "data/vanto/saves/Quest.ss4");
  auto game = open(quest);
  ASSERT_TRUE(game);
  game->takeMessages();
  EXPECT_TRUE(game->loadState(4));
  EXPECT_EQ(game->takeMessages(), std::vector<std::string>{"Estado 4 carregado"});
}

}  // namespace
