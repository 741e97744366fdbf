// The game session as the window drives it: the pad, the pictures a refresh
// shows, the states and screenshots its keys ask for, and the lines it says.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/player/game_session.hpp"
#include "support/archive_maker.hpp"
#include "support/nirk_run.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;
using nirk::player::GameSession;
using nirk::player::PadState;

namespace {

class PlayerSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vanto::testing::foundCore()) {
      GTEST_SKIP()
          << "no Game Boy core found: scripts/install-deps unpacks them into deps/libretro";
    }
  }

  std::unique_ptr<GameSession> open(const std::string& kind,
                                    std::vector<std::string> switches = {}) {
    const fs::path rom = temp_ / (kind + ".gb");
    vanto::testing::makeTestRom(rom, kind);
    switches.insert(switches.begin(), rom.string());
    nirk::player::Opening opening = GameSession::open(nirk::readPlayRequest(switches));
    EXPECT_TRUE(opening.session) << opening.error;
    return std::move(opening.session);
  }

  // The sound of `refreshes` refreshes with `pad` held, left and right apart.
  static std::pair<std::vector<std::int16_t>, std::vector<std::int16_t>> hold(GameSession& game,
                                                                              PadState pad,
                                                                              int refreshes) {
    std::vector<std::int16_t> sound;
    for (int i = 0; i < refreshes; ++i) {
      game.runRefresh(pad, i / 60.0);
      game.takeSound(sound);
    }
    std::vector<std::int16_t> left, right;
    // The last half, well after the press has reached the speakers.
    for (std::size_t i = sound.size() / 2; i + 1 < sound.size(); i += 2) {
      left.push_back(sound[i]);
      right.push_back(sound[i + 1]);
    }
    return {left, right};
  }

  vanto::testing::TempFolder temp_;
};

// The joypad echo: A plays the tone on the left, Right on the right.
TEST_F(PlayerSession, ThePadReachesTheGame) {
  auto game = open("joypad");
  ASSERT_TRUE(game);
  struct Case {
    PadState pad;
    bool left, right;
  };
  for (const Case& c :
       {Case{0, false, false}, Case{nirk::player::kPadA, true, false},
        Case{nirk::player::kPadRight, false, true},
        Case{nirk::player::kPadA | nirk::player::kPadRight, true, true},
        Case{nirk::player::kPadB | nirk::player::kPadStart, false, false}, Case{0, false, false}}) {
    const auto [left, right] = hold(*game, c.pad, 30);
    EXPECT_EQ(vanto::testing::acLevel(left) > 0.05, c.left) << c.pad;
    EXPECT_EQ(vanto::testing::acLevel(right) > 0.05, c.right) << c.pad;
  }
}

TEST_F(PlayerSession, EveryRefreshBringsItsShareOfASecond) {
  auto game = open("tone", {"-ifreq", "70"});
  ASSERT_TRUE(game);
  EXPECT_EQ(game->refreshRate(), 70);
  std::vector<std::int16_t> sound;
  std::size_t total = 0;
  for (int i = 1; i <= 700; ++i) {
    game->runRefresh(0, i / 60.0);
    sound.clear();
    game->takeSound(sound);
    total += sound.size() / 2;
    // 48000 / 70 is 685.7: 685 or 686 frames, and exactly i / 70 s so far.
    ASSERT_TRUE(sound.size() / 2 == 685 || sound.size() / 2 == 686) << sound.size();
    ASSERT_EQ(total, static_cast<std::size_t>(i) * 48000 / 70);
  }
}

struct UpCase {
  std::vector<std::string> switches;
  std::vector<bool> fresh;  // of the first refreshes
};

TEST_F(PlayerSession, UpShowsThePictureEveryNthRefresh) {
  for (const UpCase& c :
       {UpCase{{}, {true, true, true, true}}, UpCase{{"-up", "0"}, {true, true, true}},
        UpCase{{"-up", "1"}, {true, true, true}},
        UpCase{{"-up", "2"}, {true, false, true, false, true}},
        UpCase{{"-up", "3"}, {true, false, false, true, false, false, true}}}) {
    auto game = open("plain", c.switches);
    ASSERT_TRUE(game);
    for (std::size_t i = 0; i < c.fresh.size(); ++i) {
      game->runRefresh(0, i / 60.0);
      EXPECT_EQ(game->picture().fresh, c.fresh[i])
          << (c.switches.empty() ? "" : c.switches[1]) << " refresh " << i;
    }
  }
}

TEST_F(PlayerSession, TheFlagsTheWindowReads) {
  auto plain = open("plain");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->soundOn());
  EXPECT_FALSE(plain->controllersIgnored());
  EXPECT_FALSE(plain->noDelay());
  EXPECT_EQ(plain->refreshRate(), 60);
  EXPECT_EQ(plain->title(), "VANTO TEST");
  plain.reset();
  auto flagged = open("plain", {"-sound", "0", "-nojoy", "-nodelay"});
  ASSERT_TRUE(flagged);
  EXPECT_FALSE(flagged->soundOn());
  EXPECT_TRUE(flagged->controllersIgnored());
  EXPECT_TRUE(flagged->noDelay());
}

// A header whose title is blank, in zeros or in blanks, names the window
// after the file, without its extension.
TEST_F(PlayerSession, ABlankTitleIsTheFilesName) {
  for (const char blank : {'\0', ' '}) {
    const fs::path rom = temp_ / "Meu Jogo 2.gb";
    vanto::testing::makeTestRom(rom, "plain");
    std::string bytes = vanto::testing::readFile(rom);
    std::fill(bytes.begin() + 0x134, bytes.begin() + 0x143, blank);
    vanto::testing::writeFile(rom, bytes);
    nirk::player::Opening opening =
        GameSession::open(nirk::readPlayRequest({rom.string(), "-nocrc"}));
    ASSERT_TRUE(opening.session) << opening.error;
    EXPECT_EQ(opening.session->title(), "Meu Jogo 2") << int{blank};
  }
}

TEST_F(PlayerSession, ThePictureBeforeTheFirstRefreshIsTheFrame) {
  auto game = open("plain", {"-video", "2"});
  ASSERT_TRUE(game);
  const nirk::player::Picture picture = game->picture();
  EXPECT_EQ(picture.width, 360);
  EXPECT_EQ(picture.height, 144);
  EXPECT_FALSE(picture.fresh);
  EXPECT_EQ(picture.pixels[0], 0u);
}

TEST_F(PlayerSession, StatesInSlotsBesideTheRom) {
  auto game = open("joypad");
  ASSERT_TRUE(game);
  hold(*game, nirk::player::kPadA, 10);
  EXPECT_TRUE(game->saveState(3));
  EXPECT_GT(fs::file_size(temp_ / "joypad.ss3"), 1000u);
  EXPECT_EQ(game->takeMessages(), std::vector<std::string>{"Estado salvo no espaço 3"});
  EXPECT_TRUE(game->loadState(3));
  EXPECT_EQ(game->takeMessages(), std::vector<std::string>{"Estado 3 carregado"});

  EXPECT_FALSE(game->loadState(4));
  EXPECT_EQ(game->takeMessages(),
            std::vector<std::string>{
                "Não foi possível carregar o estado 4: nenhum estado salvo nesse espaço"});
  vanto::testing::writeFile(temp_ / "joypad.ss5", "not a state");
  EXPECT_FALSE(game->loadState(5));
  EXPECT_EQ(game->takeMessages(),
            std::vector<std::string>{
                "Não foi possível carregar o estado 5: não é um estado deste núcleo"});
  EXPECT_FALSE(game->saveState(10));
  EXPECT_EQ(
      game->takeMessages(),
      std::vector<std::string>{"Não foi possível salvar o estado 10: os espaços vão de 1 a 9"});
  // The game plays on after a refused state.
  const auto [left, right] = hold(*game, nirk::player::kPadA, 20);
  EXPECT_GT(vanto::testing::acLevel(left), 0.05);
}

// The flash ROM's picture changes at every frame: a state loaded is shown at
// once, with no refresh after it (as while paused), and the screenshot then
// takes that picture, the one the window shows.
TEST_F(PlayerSession, ALoadedStateIsShownAtOnceAndTheScreenshotTakesIt) {
  auto game = open("flash");
  ASSERT_TRUE(game);
  const auto shown = [&game] {
    const nirk::player::Picture picture = game->picture();
    return std::vector<std::uint32_t>(
        picture.pixels, picture.pixels + static_cast<std::size_t>(picture.width) * picture.height);
  };
  for (int i = 0; i < 5; ++i) game->runRefresh(0, 0);
  ASSERT_TRUE(game->saveState(1));
  game->runRefresh(0, 0);
  const std::vector<std::uint32_t> fromTheState = shown();
  game->runRefresh(0, 0);
  ASSERT_NE(shown(), fromTheState) << "the ROM's picture changes at every frame";

  ASSERT_TRUE(game->loadState(1));
  EXPECT_EQ(shown(), fromTheState);
  EXPECT_TRUE(game->picture().fresh);
  ASSERT_TRUE(game->saveScreenshot());
  const std::optional<vanto::testing::Picture> shot =
      vanto::testing::readPicture(temp_ / "flash-0.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pixels, fromTheState);
  // The game goes on from the state itself: its next picture is the same.
  game->runRefresh(0, 0);
  EXPECT_EQ(shown(), fromTheState);
}

TEST_F(PlayerSession, ScreenshotsBesideTheRomNeverReplaceOne) {
  auto game = open("plain");
  ASSERT_TRUE(game);
  game->runRefresh(0, 0);
  EXPECT_TRUE(game->saveScreenshot());
  EXPECT_TRUE(game->saveScreenshot());
  EXPECT_EQ(game->takeMessages(),
            (std::vector<std::string>{"Foto salva: " + (temp_ / "plain-0.png").string(),
                                      "Foto salva: " + (temp_ / "plain-1.png").string()}));
  const std::optional<vanto::testing::Picture> shot =
      vanto::testing::readPicture(temp_ / "plain-1.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 320);
  EXPECT_EQ(shot->height, 200);
}

TEST_F(PlayerSession, TheLinesSaidAtTheStartWaitForTheWindow) {
  auto game = open("plain", {"-2p", "-cheat", "nonsense"});
  ASSERT_TRUE(game);
  EXPECT_EQ(game->takeMessages(),
            (std::vector<std::string>{"Código de trapaça inválido, ignorado: nonsense",
                                      "Sem efeito neste motor: -2p"}));
  EXPECT_TRUE(game->takeMessages().empty()) << "each is given once";
}

// While the game runs, a changed save is written once a second has passed on
// the caller's clock, before any end: a kill loses no more than that.
TEST_F(PlayerSession, AChangedSaveIsWrittenWhileTheGamePlays) {
  auto game = open("save");
  ASSERT_TRUE(game);
  const fs::path save = temp_ / "save.sav";
  for (int i = 0; i < 5; ++i) game->runRefresh(0, 0.9 * i / 4);  // the game writes its memory
  EXPECT_FALSE(fs::exists(save)) << "not within the first second";
  game->runRefresh(0, 1.0);
  ASSERT_TRUE(fs::exists(save));
  EXPECT_EQ(fs::file_size(save), 8192u);
  EXPECT_TRUE(game->takeMessages().empty());
}

// A save that cannot be written is said once, however many seconds it keeps
// failing, and the end's status says so.
TEST_F(PlayerSession, ASaveThatKeepsFailingIsSaidOnce) {
  auto game = open("save");
  ASSERT_TRUE(game);
  fs::create_directories(temp_ / "save.sav");          // in the way of the file
  for (int i = 0; i < 5; ++i) game->runRefresh(0, 0);  // the game writes its save memory
  for (int i = 0; i < 3; ++i) game->flushBattery();
  const std::vector<std::string> lines = game->takeMessages();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(
      lines[0].starts_with("Não foi possível gravar o save " + (temp_ / "save.sav").string()))
      << lines[0];
  EXPECT_EQ(game->exitStatus(), 1);
  fs::remove(temp_ / "save.sav");
  game->flushBattery();
  EXPECT_EQ(game->exitStatus(), 0);
  EXPECT_EQ(fs::file_size(temp_ / "save.sav"), 8192u);
}

// A ROM kept in an archive plays as the archive: its saves are named after it
// ("Jogos.zip" -> "Jogos.sav"), and of several ROMs the one played is said.
TEST_F(PlayerSession, AZippedRomPlaysAndSavesUnderTheArchivesName) {
  const fs::path rom = temp_ / "made.gb";
  vanto::testing::makeTestRom(rom, "save");
  std::ifstream in(rom, std::ios::binary);
  const vanto::testing::Bytes bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  fs::remove(rom);
  const vanto::testing::Bytes zip = vanto::testing::makeArchive(
      vanto::testing::ArchiveKind::Zip, {{"Pokemon.gb", bytes}, {"Alleyway.gb", bytes}});
  const fs::path archive = temp_ / "Jogos.zip";
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));

  nirk::player::Opening opening = GameSession::open(nirk::readPlayRequest({archive.string()}));
  ASSERT_TRUE(opening.session) << opening.error;
  GameSession& game = *opening.session;
  EXPECT_EQ(game.takeMessages(),
            (std::vector<std::string>{"ROM escolhida em Jogos.zip: Alleyway.gb",
                                      "Também servem: Pokemon.gb"}));
  const fs::path save = temp_ / "Jogos.sav";
  for (int i = 0; i <= 60; ++i) game.runRefresh(0, i / 60.0);  // a second of play
  EXPECT_TRUE(fs::exists(save));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_.path()), fs::directory_iterator()), 2)
      << "the archive and its save, nothing unpacked beside them";
}

// Held, the way back runs the game backwards a refresh at a time, in silence,
// to exactly where the game was, with the pads it had on the way (the joypad
// echo's tone is in its state), and on from there; a state loaded on the way
// is where the way back starts again.
TEST_F(PlayerSession, TheWayBackReturnsToTheStatesPlayedInSilence) {
  auto game = open("joypad", {"-ifreq", "20"});
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->canRewind());
  double now = 0;
  int played = 0;
  auto forward = [&](int refreshes) {
    // A pad that changes at no keyframe's pace.
    static constexpr PadState kPads[] = {0,
                                         nirk::player::kPadA,
                                         nirk::player::kPadA,
                                         nirk::player::kPadRight,
                                         0,
                                         nirk::player::kPadA | nirk::player::kPadRight,
                                         0};
    for (int i = 0; i < refreshes; ++i) game->runRefresh(kPads[played++ % 7], now += 0.05);
  };
  auto back = [&](int refreshes) {
    for (int i = 0; i < refreshes; ++i) ASSERT_TRUE(game->rewindRefresh()) << i;
  };
  auto bytesOf = [&](int slot) {
    std::ifstream in(temp_ / ("joypad.ss" + std::to_string(slot)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  forward(10);
  ASSERT_TRUE(game->saveState(1));
  forward(30);
  std::vector<std::int16_t> sound;
  game->takeSound(sound);
  back(30);
  sound.clear();
  game->takeSound(sound);
  EXPECT_EQ(sound.size(), 30u * 48000 / 20 * 2) << "every refresh its share of the second";
  EXPECT_TRUE(std::all_of(sound.begin(), sound.end(), [](std::int16_t s) { return s == 0; }));
  ASSERT_TRUE(game->saveState(2));
  EXPECT_TRUE(bytesOf(2) == bytesOf(1)) << "back exactly where the game was 30 refreshes ago";

  played = 3;  // other pads from here
  forward(17);
  back(17);
  ASSERT_TRUE(game->saveState(3));
  EXPECT_TRUE(bytesOf(3) == bytesOf(1)) << "on from there, and back again";

  forward(20);
  ASSERT_TRUE(game->loadState(1));
  // As the core gives the state back just after taking it.
  ASSERT_TRUE(game->saveState(5));
  forward(25);
  back(25);
  ASSERT_TRUE(game->saveState(4));
  EXPECT_TRUE(bytesOf(4) == bytesOf(5)) << "back to the state loaded";
}

// Each step back shows the picture the game showed at that refresh, the
// newest first, up to 30 s back and no further; on a screen that changes at
// every frame, and on one that tells the time.
TEST_F(PlayerSession, EachStepBackShowsThePictureShownThere) {
  struct Case {
    const char* kind;
    int played;  // refreshes
    std::size_t steps;
  };
  // The shades are black after 60 refreshes; the second refresh's picture is
  // the oldest a step reaches.
  for (const Case& c : {Case{"flash", 640, 600}, Case{"shades", 80, 78}}) {
    SCOPED_TRACE(c.kind);
    const char* kind = c.kind;
    auto game = open(kind, {"-ifreq", "20"});  // 30 s are 600 refreshes
    ASSERT_TRUE(game);
    auto shownNow = [&] {
      const nirk::player::Picture picture = game->picture();
      return std::string(reinterpret_cast<const char*>(picture.pixels),
                         sizeof *picture.pixels * picture.width * picture.height);
    };
    std::vector<std::size_t> shown;  // a hash of each refresh's whole picture
    double now = 0;
    for (int i = 0; i < c.played; ++i) {
      game->runRefresh(0, now += 0.05);
      shown.push_back(std::hash<std::string>{}(shownNow()));
    }
    ASSERT_GT(std::set<std::size_t>(shown.begin(), shown.end()).size(), 1u);
    for (std::size_t step = 1; step <= c.steps; ++step) {
      ASSERT_TRUE(game->rewindRefresh()) << step;
      ASSERT_TRUE(game->picture().fresh);
      ASSERT_EQ(std::hash<std::string>{}(shownNow()), shown[shown.size() - 1 - step]) << step;
    }
    EXPECT_FALSE(game->rewindRefresh());
    EXPECT_EQ(std::hash<std::string>{}(shownNow()), shown[shown.size() - 1 - c.steps])
        << "the last picture of the way back stays";
  }
}

// minus and plus: the volume in -volume's steps, from the one asked for,
// within 0 to 15, each step said.
TEST_F(PlayerSession, TheVolumeMovesInStepsOfItsScaleAndIsSaid) {
  auto game = open("tone", {"-volume", "14"});
  ASSERT_TRUE(game);
  game->takeMessages();
  auto level = [&] {
    const auto [left, right] = hold(*game, 0, 30);
    return vanto::testing::acLevel(left);
  };
  const double loud = level();
  for (int i = 0; i < 3; ++i) game->changeVolume(1);
  EXPECT_EQ(game->takeMessages(), (std::vector<std::string>(3, "Volume 15 de 15 (10 é o normal)")));
  game->changeVolume(-8);
  EXPECT_EQ(game->takeMessages(), std::vector<std::string>{"Volume 7 de 15 (10 é o normal)"});
  const double soft = level();
  EXPECT_NEAR(soft / loud, 7.0 / 14, 0.03);
  game->changeVolume(-20);
  EXPECT_EQ(game->takeMessages(), std::vector<std::string>{"Volume 0 de 15 (10 é o normal)"});
  EXPECT_LT(level(), 0.001);
}

// F10: the core's next palette, named, on the picture from the next frame;
// after the last the first again. A colour game keeps its own colours.
TEST_F(PlayerSession, EachPaletteOfTheCoreInTurnAndNamed) {
  auto game = open("shades");
  ASSERT_TRUE(game);
  game->takeMessages();
  double now = 0;
  for (int i = 0; i < 90; ++i) game->runRefresh(0, now += 1 / 60.0);  // a grey screen
  auto centre = [&] {
    game->runRefresh(0, now += 1 / 60.0);
    const nirk::player::Picture picture = game->picture();
    return picture.pixels[100 * picture.width + 160];
  };
  std::vector<std::string> names;
  std::vector<std::uint32_t> colours{centre()};
  for (int i = 0; i < 100; ++i) {
    game->nextPalette();
    const std::vector<std::string> said = game->takeMessages();
    ASSERT_EQ(said.size(), 1u);
    ASSERT_TRUE(said[0].starts_with("Paleta: ")) << said[0];
    if (!names.empty() && said[0] == names.front()) break;
    names.push_back(said[0]);
    colours.push_back(centre());
  }
  EXPECT_GE(names.size(), 10u) << "a core's palettes, and no endless round";
  EXPECT_LT(names.size(), 100u);
  std::sort(colours.begin(), colours.end());
  EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 5)
      << "the palettes show on the picture";

  game.reset();  // one core in a process at a time
  auto colour = open("colour");
  ASSERT_TRUE(colour);
  colour->takeMessages();
  colour->nextPalette();
  EXPECT_EQ(colour->takeMessages(),
            std::vector<std::string>{"As paletas são para os jogos do Game Boy sem cor"});
}

// G: the LCD's ghosting where the core has it; Debian's cores are built
// without it, and say so.
TEST_F(PlayerSession, GhostingIsToggledOrTheCoreSaysItHasNone) {
  auto game = open("plain");
  ASSERT_TRUE(game);
  game->takeMessages();
  game->toggleGhosting();
  game->toggleGhosting();
  const std::vector<std::string> said = game->takeMessages();
  ASSERT_EQ(said.size(), 2u);
  if (said[0].starts_with("O núcleo ")) {
    EXPECT_TRUE(said[0].ends_with(" não tem o fantasma da tela LCD")) << said[0];
    EXPECT_EQ(said[1], said[0]);
  } else {
    EXPECT_TRUE(said[0].starts_with("Fantasma da tela LCD ligado")) << said[0];
    EXPECT_TRUE(said[1].starts_with("Fantasma da tela LCD desligado")) << said[1];
  }
}

}  // namespace
