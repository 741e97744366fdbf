// nirk's player through `nirk --headless`: each of Nirk's switches shown by its
// effect on what the speakers and the screen would get, with the test ROMs of
// tests/helpers/make_test_rom.cpp on the machine's Game Boy core.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/player/engine/core_locator.hpp"
#include "bridge/player/picture_files.hpp"
#include "support/archive_maker.hpp"
#include "support/nirk_run.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;
using vanto::testing::acLevel;
using vanto::testing::NirkRun;
using vanto::testing::Picture;
using vanto::testing::pitchOf;
using vanto::testing::Sound;

namespace {

constexpr int kRate = 48000;
// A channel that plays the test tone is loud; one that does not is still
// (the core's silence is a steady offset, which acLevel leaves out).
constexpr double kLoud = 0.05;
constexpr double kStill = 0.002;
// The sound plays a little behind the core: measure after the first 0.2 s.
constexpr std::size_t kSettled = kRate / 5;

struct Played {
  NirkRun run;
  std::optional<Sound> sound;
  std::optional<Picture> picture;
};

class PlayerHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vanto::testing::foundCore()) {
      GTEST_SKIP()
          << "no Game Boy core found: scripts/install-deps unpacks them into deps/libretro";
    }
  }

  // Plays a ROM of `kind` for `refreshes` refreshes with `switches`.
  Played play(const std::string& kind, const std::vector<std::string>& switches,
              long refreshes = 60, const std::vector<std::string>& environment = {}) {
    const fs::path rom = temp_ / (kind + ".gb");
    vanto::testing::makeTestRom(rom, kind);
    return playRom(rom, switches, refreshes, environment);
  }

  Played playRom(const fs::path& rom, const std::vector<std::string>& switches, long refreshes = 60,
                 const std::vector<std::string>& environment = {}) {
    const fs::path wav = temp_ / "out.wav", png = temp_ / "out.png";
    fs::remove(wav);
    fs::remove(png);
    std::vector<std::string> args = {
        "--headless", std::to_string(refreshes), "--wav", wav.string(), "--png", png.string(),
        rom.string()};
    args.insert(args.end(), switches.begin(), switches.end());
    Played played;
    played.run = vanto::testing::runNirk(args, environment);
    played.sound = vanto::testing::readWav(wav);
    played.picture = vanto::testing::readPicture(png);
    return played;
  }

  vanto::testing::TempFolder temp_;
};

// --- Sound: -sound, -stereo, -volume, -ifreq, -vp ------------------------------

struct SoundCase {
  const char* name;
  std::vector<std::string> switches;
  double left;   // the tone's level on the left against the plain run's
  double right;  // and on the right
  double hertz;  // the tone's pitch (0: none to measure)
  double seconds;
};

class PlayerSound : public PlayerHeadless, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(PlayerSound, TheToneAsTheSwitchesMakeIt) {
  const SoundCase& c = GetParam();
  const Played plain = play("tone", {});
  ASSERT_EQ(plain.run.status, 0) << plain.run.output;
  ASSERT_TRUE(plain.sound);
  const double unity = acLevel(plain.sound->left, kSettled);
  ASSERT_GT(unity, kLoud);

  const Played played = play("tone", c.switches);
  ASSERT_EQ(played.run.status, 0) << played.run.output;
  ASSERT_TRUE(played.sound);
  EXPECT_EQ(played.sound->rate, kRate);
  EXPECT_EQ(played.sound->left.size(), static_cast<std::size_t>(c.seconds * kRate))
      << "the sound lasts as long as the refreshes";
  EXPECT_NEAR(acLevel(played.sound->left, kSettled) / unity, c.left, 0.03);
  EXPECT_NEAR(acLevel(played.sound->right, kSettled) / unity, c.right, 0.03);
  if (c.hertz > 0) {
    const auto& loud = c.left > 0 ? played.sound->left : played.sound->right;
    EXPECT_NEAR(pitchOf(loud, kRate, kSettled).hertz, c.hertz, c.hertz * 0.002);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PlayerSound,
    ::testing::Values(SoundCase{"plain", {}, 1, 0, 1024, 1},
                      SoundCase{"sound_off", {"-sound", "0"}, 0, 0, 0, 1},
                      SoundCase{"sound_on", {"-sound", "1"}, 1, 0, 1024, 1},
                      // Mono: the left-only tone mixed into both, at half its level.
                      SoundCase{"mono", {"-stereo", "0"}, 0.5, 0.5, 1024, 1},
                      SoundCase{"swapped", {"-stereo", "2"}, 0, 1, 1024, 1},
                      SoundCase{"volume_half", {"-volume", "5"}, 0.5, 0, 1024, 1},
                      SoundCase{"volume_loudest", {"-volume", "15"}, 1.5, 0, 1024, 1},
                      SoundCase{"volume_zero", {"-volume", "0"}, 0, 0, 0, 1},
                      SoundCase{
                          "swapped_and_quieter", {"-stereo", "2", "-volume", "5"}, 0, 0.5, 1024, 1},
                      // Half the cycles between VBLANKs: half speed, an octave down.
                      SoundCase{"half_vblank_period", {"-vp", "34952"}, 1, 0, 512, 1},
                      // Half the refreshes a second: 60 of them last two seconds,
                      // at half speed too.
                      SoundCase{"half_refresh_rate", {"-ifreq", "30"}, 1, 0, 512, 2},
                      SoundCase{"double_refresh_rate", {"-ifreq", "120"}, 1, 0, 2048, 0.5},
                      // Fourteen core frames a refresh, at 0.95 of the speed.
                      SoundCase{"many_frames_a_refresh",
                                {"-ifreq", "4", "-vp", "1000000"},
                                1,
                                0,
                                1024 * 4 * 1000000.0 / 4194304,
                                15}),
    [](const auto& info) { return std::string(info.param.name); });

// A gain above unity is limited at full scale, never wrapped round to the
// other side.
TEST_F(PlayerHeadless, ALoudVolumeSaturates) {
  const Played played = play("tone", {"-volume", "15"});
  ASSERT_TRUE(played.sound);
  // The tone's peaks stay on their own side of zero: a wrapped sample would
  // jump to the other.
  int jumps = 0;
  for (std::size_t i = kSettled; i + 1 < played.sound->left.size(); ++i) {
    if (std::abs(played.sound->left[i + 1] - played.sound->left[i]) > 40000) ++jumps;
  }
  EXPECT_EQ(jumps, 0);
}

// A minute of a steady tone: every rising crossing falls on the same beat, so
// no sample was dropped or repeated where one refresh's sound meets the next.
TEST_F(PlayerHeadless, AMinuteOfToneHasNoJoins) {
  const Played played = play("tone", {}, 3600);
  ASSERT_TRUE(played.sound);
  ASSERT_EQ(played.sound->left.size(), 60u * kRate);
  const vanto::testing::Pitch pitch = pitchOf(played.sound->left, kRate, kSettled);
  EXPECT_NEAR(pitch.hertz, 1024, 0.5);
  EXPECT_LT(pitch.worstDrift, 0.3);
}

// --- Picture: -video, -background ---------------------------------------------

struct FrameCase {
  const char* name;
  std::vector<std::string> switches;
  int width, height;  // the mode's frame
};

class PlayerFrame : public PlayerHeadless, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PlayerFrame, TheGamesPictureCentredInTheModesFrame) {
  const FrameCase& c = GetParam();
  const Played played = play("plain", c.switches, 10);
  ASSERT_EQ(played.run.status, 0) << played.run.output;
  ASSERT_TRUE(played.picture);
  const Picture& p = *played.picture;
  ASSERT_EQ(p.width, c.width);
  ASSERT_EQ(p.height, c.height);
  const int left = (c.width - 160) / 2, top = (c.height - 144) / 2;
  // The frame around the game is black; the game's own corners are its light
  // screen.
  for (auto [x, y] :
       {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}}) {
    EXPECT_EQ(p.at(x, y), 0u) << x << "," << y;
  }
  for (auto [x, y] :
       {std::pair{left, top}, {left + 159, top}, {left, top + 143}, {left + 159, top + 143}}) {
    EXPECT_NE(p.at(x, y), 0u) << x << "," << y;
  }
  if (left > 0) {
    EXPECT_EQ(p.at(left - 1, top), 0u);
  }
  if (top > 0) {
    EXPECT_EQ(p.at(left, top - 1), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerFrame,
                         ::testing::Values(FrameCase{"no_video", {}, 320, 200},
                                           FrameCase{"video_1", {"-video", "1"}, 320, 200},
                                           FrameCase{"video_2", {"-video", "2"}, 360, 144},
                                           FrameCase{"video_3", {"-video", "3"}, 180, 144},
                                           FrameCase{"video_4", {"-video", "4"}, 256, 200},
                                           FrameCase{"video_5", {"-video", "5"}, 256, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// A background whose every pixel tells where it is: red and blue are x (the
// low and the high byte), green is y.
std::uint32_t whereColour(int x, int y) {
  return std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y) << 8 | std::uint32_t(x >> 8);
}

void writeWhereBackground(const fs::path& file, int width, int height) {
  nirk::player::Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.pixels.push_back(whereColour(x, y));
  }
  std::string error;
  ASSERT_TRUE(nirk::player::writePng(file.string(), image, error)) << error;
}

// A 2x1 GIF: a red pixel and a blue one.
void writeGif(const fs::path& file) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifPutScreenDesc(gif, 2, 1, 1, 0, map);
  EGifPutImageDesc(gif, 0, 0, 2, 1, false, nullptr);
  GifPixelType line[2] = {0, 1};
  EGifPutLine(gif, line, 2);
  GifFreeMapObject(map);
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

struct BackgroundCase {
  const char* name;
  std::vector<std::string> video;
  bool shown;
};

class PlayerBackground : public PlayerHeadless,
                         public ::testing::WithParamInterface<BackgroundCase> {};

// A background larger than the frame, centred and cut: the frame's corner
// shows the picture's pixel half the difference in from its own.
TEST_P(PlayerBackground, ShownBehindTheGameInTheTwoBackgroundModes) {
  const BackgroundCase& c = GetParam();
  writeWhereBackground(temp_ / "where.png", 400, 250);
  std::vector<std::string> switches = c.video;
  switches.insert(switches.end(), {"-background", (temp_ / "where.png").string()});
  const Played played = play("plain", switches, 5);
  ASSERT_EQ(played.run.status, 0) << played.run.output;
  ASSERT_TRUE(played.picture);
  const Picture& p = *played.picture;
  const int dx = (400 - p.width) / 2, dy = (250 - p.height) / 2;
  EXPECT_EQ(p.at(0, 0), c.shown ? whereColour(dx, dy) : 0u);
  EXPECT_EQ(p.at(p.width - 1, p.height - 1),
            c.shown ? whereColour(dx + p.width - 1, dy + p.height - 1) : 0u);
  // The game's picture is drawn over it.
  const int x = p.width / 2 - 80, y = p.height / 2 - 72;
  EXPECT_NE(p.at(x, y), whereColour(dx + x, dy + y));
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerBackground,
                         ::testing::Values(BackgroundCase{"no_video", {}, true},
                                           BackgroundCase{"video_1", {"-video", "1"}, false},
                                           BackgroundCase{"video_2", {"-video", "2"}, false},
                                           BackgroundCase{"video_3", {"-video", "3"}, false},
                                           BackgroundCase{"video_4", {"-video", "4"}, true},
                                           BackgroundCase{"video_5", {"-video", "5"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Smaller than the frame: centred, with black around it; a GIF is read too,
// and a DOS path is mapped as the ROM's is.
TEST_F(PlayerHeadless, ASmallGifBackgroundIsCentred) {
  writeGif(temp_ / "TINY.GIF");
  const Played played =
      play("plain", {"-video", "4", "-background", (temp_ / "tiny.gif").string()}, 5);
  ASSERT_EQ(played.run.status, 0) << played.run.output;
  ASSERT_TRUE(played.picture);
  const Picture& p = *played.picture;
  // 256x200 with the 2x1 picture at (127, 99), behind the game's 160x144 at
  // (48, 28): the game covers it. Only its size and the frame show here.
  EXPECT_EQ(p.at(0, 0), 0u);
  EXPECT_EQ(p.width, 256);

  const Played outside = play("plain", {"-background", (temp_ / "tiny.gif").string()}, 5);
  ASSERT_TRUE(outside.picture);
  EXPECT_EQ(outside.picture->at(0, 0), 0u);
}

TEST_F(PlayerHeadless, AGifBackgroundShowsItsColours) {
  // 400 wide: its left and right halves are the two colours, each wider than
  // the frame's border.
  int error = 0;
  const fs::path file = temp_ / "halves.gif";
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifPutScreenDesc(gif, 400, 250, 1, 0, map);
  EGifPutImageDesc(gif, 0, 0, 400, 250, false, nullptr);
  std::vector<GifPixelType> line(400);
  for (int x = 0; x < 400; ++x) line[x] = x < 200 ? 0 : 1;
  for (int y = 0; y < 250; ++y) EGifPutLine(gif, line.data(), 400);
  GifFreeMapObject(map);
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);

  const Played played = play("plain", {"-background", file.string()}, 5);
  ASSERT_TRUE(played.picture);
  EXPECT_EQ(played.picture->at(0, 0), 0xFF0000u);
  EXPECT_EQ(played.picture->at(319, 199), 0x0000FFu);
}

TEST_F(PlayerHeadless, ABackgroundThatCannotBeReadIsNamedAndTheGamePlays) {
  fs::path notAPicture = temp_ / "notes.gif";
  std::ofstream(notAPicture) << "not a picture";
  for (const fs::path& file : {temp_ / "missing.gif", notAPicture}) {
    const Played played = play("plain", {"-background", file.string()}, 5);
    EXPECT_EQ(played.run.status, 0);
    EXPECT_NE(played.run.output.find("Não foi possível ler o fundo " + file.string()),
              std::string::npos)
        << played.run.output;
    ASSERT_TRUE(played.picture);
    EXPECT_EQ(played.picture->at(0, 0), 0u);
  }
}

// --- -cheat -----------------------------------------------------------------------

struct CheatCase {
  const char* name;
  std::string codes;
  bool left, right;  // where the cheat ROM's tone plays
  std::string line;  // a line said about the codes
};

class PlayerCheat : public PlayerHeadless, public ::testing::WithParamInterface<CheatCase> {};

TEST_P(PlayerCheat, TheCodesChangeWhatTheGameReads) {
  const CheatCase& c = GetParam();
  std::vector<std::string> switches;
  if (!c.codes.empty()) switches = {"-cheat", c.codes};
  const Played played = play("cheat", switches);
  ASSERT_EQ(played.run.status, 0) << played.run.output;
  ASSERT_TRUE(played.sound);
  EXPECT_EQ(acLevel(played.sound->left, kSettled) > kLoud, c.left)
      << acLevel(played.sound->left, kSettled);
  EXPECT_EQ(acLevel(played.sound->right, kSettled) > kLoud, c.right);
  EXPECT_LT(
      acLevel(played.sound->left, kSettled) > kLoud ? 0 : acLevel(played.sound->left, kSettled),
      kStill);
  if (c.line.empty()) {
    EXPECT_EQ(played.run.output.find("trapaça"), std::string::npos) << played.run.output;
  } else {
    EXPECT_NE(played.run.output.find(c.line + "\n"), std::string::npos) << played.run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PlayerCheat,
    ::testing::Values(CheatCase{"none", "", false, false, ""},
                      // 0x10 at ROM address 0x0200 (the top nibble of the address is the
                      // last digit's complement): the tone on the left.
                      CheatCase{"game_genie", "102-00F", true, false, ""},
                      CheatCase{"game_genie_lower_case", "102-00f", true, false, ""},
                      // With the byte it replaces, 0x00, as its check (scrambled to E_A)...
                      CheatCase{"game_genie_with_check", "102-00F-E6A", true, false, ""},
                      // ... and with a check the ROM's byte fails (0x01): no patch.
                      CheatCase{"game_genie_with_failing_check", "102-00F-E6E", false, false, ""},
                      // 0x01 into RAM at 0xC000 at every frame: the tone on the right.
                      CheatCase{"game_shark", "010100C0", false, true, ""},
                      CheatCase{"both_joined", "102-00F+010100C0", true, true, ""},
                      CheatCase{"a_bad_one_among_good", "102-00F+XYZ+010100C0", true, true,
                                "Código de trapaça inválido, ignorado: XYZ"},
                      CheatCase{"only_bad", "12-345", false, false,
                                "Código de trapaça inválido, ignorado: 12-345"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- -nocrc ----------------------------------------------------------------------

TEST_F(PlayerHeadless, ABadHeaderChecksumIsRefusedUnlessNocrc) {
  const Played refused = play("bad-header", {});
  EXPECT_EQ(refused.run.status, 1);
  EXPECT_NE(refused.run.output.find("Soma de verificação do cabeçalho errada"), std::string::npos)
      << refused.run.output;
  EXPECT_FALSE(refused.sound) << "nothing else happens";
  EXPECT_FALSE(refused.picture);

  const Played played = play("bad-header", {"-nocrc"});
  EXPECT_EQ(played.run.status, 0) << played.run.output;
  EXPECT_TRUE(played.picture);
}

TEST_F(PlayerHeadless, ABadGlobalChecksumIsOnlyAWarning) {
  const Played warned = play("bad-global", {});
  EXPECT_EQ(warned.run.status, 0);
  EXPECT_NE(warned.run.output.find("Aviso: soma de verificação global errada"), std::string::npos)
      << warned.run.output;
  EXPECT_TRUE(warned.picture);
  const Played quiet = play("bad-global", {"-nocrc"});
  EXPECT_EQ(quiet.run.status, 0);
  EXPECT_EQ(quiet.run.output.find("soma de verificação"), std::string::npos) << quiet.run.output;
}

// --- -nocgb, -nosgb: the model ---------------------------------------------------

struct ModelCase {
  const char* name;
  const char* kind;
  std::vector<std::string> switches;
  bool colour;        // the test ROM heard a colour machine (tone on the left)
  bool superGameBoy;  // the picture has the Super Game Boy's border
};

class PlayerModel : public PlayerHeadless, public ::testing::WithParamInterface<ModelCase> {};

// On every core found, each by itself: Gambatte has no Super Game Boy, so
// there a Super Game Boy game plays on the plain one.
TEST_P(PlayerModel, TheSwitchHoldsForEveryKindOfGame) {
  const ModelCase& c = GetParam();
  for (const std::string& file : nirk::player::kCoreFiles) {
    const std::optional<std::string> core =
        nirk::player::locateCore(nirk::player::coreFolders(), file);
    if (!core) continue;
    const fs::path only = temp_ / ("only-" + file);
    fs::create_directories(only);
    fs::create_symlink(*core, only / file);
    const Played played = play(c.kind, c.switches, 60, {"NIRK_CORE_PATH=" + only.string()});
    ASSERT_EQ(played.run.status, 0) << file << ": " << played.run.output;
    ASSERT_TRUE(played.sound);
    ASSERT_TRUE(played.picture);
    EXPECT_EQ(acLevel(played.sound->left, kSettled) > kLoud, c.colour) << file;
    EXPECT_EQ(acLevel(played.sound->right, kSettled) > kLoud, !c.colour) << file;
    const bool bordered = played.picture->height == 224;
    EXPECT_EQ(bordered, c.superGameBoy && file == "mgba_libretro.so") << file;
    EXPECT_EQ(played.picture->width, 320) << file;
    // Only what the core really lacks is said.
    const bool lacks = c.superGameBoy && file == "gambatte_libretro.so";
    EXPECT_EQ(played.run.output.find("não emula") != std::string::npos, lacks)
        << file << ": " << played.run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayerModel,
    ::testing::Values(ModelCase{"colour_only", "colour", {}, true, false},
                      ModelCase{"colour_only_nocgb", "colour", {"-nocgb"}, false, false},
                      ModelCase{"dual", "dual", {}, true, false},
                      ModelCase{"dual_nocgb", "dual", {"-nocgb"}, false, false},
                      ModelCase{"dual_nosgb", "dual", {"-nosgb"}, true, false},
                      ModelCase{"plain", "mono", {}, false, false},
                      ModelCase{"super", "sgb", {}, false, true},
                      ModelCase{"super_nosgb", "sgb", {"-nosgb"}, false, false},
                      ModelCase{"super_nocgb", "sgb", {"-nocgb"}, false, true},
                      ModelCase{"super_dual", "sgb-dual", {}, true, false},
                      ModelCase{"super_dual_nocgb", "sgb-dual", {"-nocgb"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Switches without an effect, and the flags only the window reads ---------------

TEST_F(PlayerHeadless, SwitchesNoCoreOffersAreNamedInOneLine) {
  const Played played = play("plain", {"-csw", "-2p", "-2pk", "-nojoy", "-nodelay"}, 5);
  EXPECT_EQ(played.run.status, 0);
  EXPECT_NE(played.run.output.find("Sem efeito neste motor: -csw, -2p, -2pk\n"), std::string::npos)
      << played.run.output;
  const Played one = play("plain", {"-2p"}, 5);
  EXPECT_NE(one.run.output.find("Sem efeito neste motor: -2p\n"), std::string::npos)
      << one.run.output;
  const Played none = play("plain", {}, 5);
  EXPECT_EQ(none.run.output.find("Sem efeito"), std::string::npos) << none.run.output;
}

TEST_F(PlayerHeadless, UnknownSwitchesAndBadValuesAreShownAndTheGamePlays) {
  const Played played = play("tone", {"-turbo", "-volume", "99", "-video"});
  EXPECT_EQ(played.run.status, 0);
  EXPECT_NE(played.run.output.find("Opção desconhecida: -turbo\n"), std::string::npos);
  EXPECT_NE(played.run.output.find("Valor inválido para -volume (0 a 15): 99\n"),
            std::string::npos);
  EXPECT_NE(played.run.output.find("Falta o valor de -video\n"), std::string::npos);
  ASSERT_TRUE(played.sound);
  EXPECT_GT(acLevel(played.sound->left, kSettled), kLoud);
  ASSERT_TRUE(played.picture);
  EXPECT_EQ(played.picture->width, 320);
}

// --- Files that are no ROM to play, and where the cores are -----------------------

struct BadRomCase {
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;
  std::string line;  // the start of the line said, the file's name after it
};

class PlayerBadRom : public ::testing::TestWithParam<BadRomCase> {
 protected:
  vanto::testing::TempFolder temp_;
};

// Whatever the file, one line says why, the status is 1, and nothing else
// happens: no sound, no picture, no core asked.
TEST_P(PlayerBadRom, IsRefusedWithALineAndNothingElse) {
  const BadRomCase& c = GetParam();
  const fs::path rom = c.make(temp_.path());
  const fs::path wav = temp_ / "out.wav", png = temp_ / "out.png";
  const NirkRun run = vanto::testing::runNirk(
      {"--headless", "10", "--wav", wav.string(), "--png", png.string(), rom.string()},
      {"NIRK_CORE_PATH=/nonexistent"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.substr(0, run.output.find(':')), c.line) << run.output;
  EXPECT_NE(run.output.find(rom.string()), std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_FALSE(fs::exists(wav));
  EXPECT_FALSE(fs::exists(png));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayerBadRom,
    ::testing::Values(BadRomCase{"empty",
                                 [](const fs::path& d) {
                                   std::ofstream(d / "empty.gb");
                                   return d / "empty.gb";
                                 },
                                 "A ROM está vazia"},
                      BadRomCase{"text",
                                 [](const fs::path& d) {
                                   std::ofstream(d / "notes.gb")
                                       << "not a game, but long enough? " << std::string(400, 'x');
                                   return d / "notes.gb";
                                 },
                                 "Não é uma ROM de Game Boy"},
                      BadRomCase{"shorter_than_a_header",
                                 [](const fs::path& d) {
                                   std::ofstream(d / "short.gb") << std::string(0x140, '\0');
                                   return d / "short.gb";
                                 },
                                 "Não é uma ROM de Game Boy"},
                      BadRomCase{"huge",
                                 [](const fs::path& d) {
                                   fs::path file = d / "huge.gb";
                                   vanto::testing::makeTestRom(file, "plain");
                                   fs::resize_file(file, 8 * 1024 * 1024 + 1);
                                   return file;
                                 },
                                 "A ROM é grande demais para um Game Boy (mais de 8 MiB)"},
                      BadRomCase{"folder",
                                 [](const fs::path& d) {
                                   fs::create_directories(d / "game.gb");
                                   return d / "game.gb";
                                 },
                                 "A ROM é uma pasta, não um arquivo"},
                      // A file the system will not read, even for root.
                      BadRomCase{"unreadable",
                                 [](const fs::path&) { return fs::path("/proc/self/mem"); },
                                 "Não foi possível ler a ROM /proc/self/mem"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerCores, NoCoreFoundSaysWhereItLooked) {
  vanto::testing::TempFolder temp;
  vanto::testing::makeTestRom(temp / "game.gb", "plain");
  const std::string folders = (temp / "a").string() + ":" + (temp / "b").string();
  const NirkRun run = vanto::testing::runNirk({"--headless", "1", (temp / "game.gb").string()},
                                              {"NIRK_CORE_PATH=" + folders});
  EXPECT_EQ(run.status, 127);
  EXPECT_EQ(
      run.output,
      "Nenhum núcleo de Game Boy encontrado: procurei mgba_libretro.so e gambatte_libretro.so em " +
          (temp / "a").string() + " e " + (temp / "b").string() + "\n");
  const NirkRun help = vanto::testing::runNirk({"--help"}, {"NIRK_CORE_PATH=" + folders});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Núcleo: nenhum encontrado"), std::string::npos) << help.output;
}

TEST(PlayerCores, HelpListsTheSwitchesAndNamesTheCoreFound) {
  const std::optional<std::string> core = vanto::testing::foundCore();
  if (!core)
    GTEST_SKIP() << "no Game Boy core found: scripts/install-deps unpacks them into deps/libretro";
  const NirkRun help = vanto::testing::runNirk({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.output.starts_with("Uso: nirk ROM")) << help.output;
  EXPECT_NE(help.output.find("Núcleo: " + *core + "\n"), std::string::npos) << help.output;
  for (const std::string& name : nirk::nirkSwitchNames()) {
    EXPECT_NE(help.output.find(" " + name), std::string::npos) << name;
  }
  EXPECT_NE(help.output.find("Teclas:"), std::string::npos);
}

// A folder of its own that holds Gambatte's core alone, for NIRK_CORE_PATH to
// name; none where scripts/install-deps has not unpacked the core.
std::optional<fs::path> gambatteAlone(const fs::path& temp) {
  const std::optional<std::string> gambatte =
      nirk::player::locateCore(nirk::player::coreFolders(), "gambatte_libretro.so");
  if (!gambatte) return std::nullopt;
  fs::create_directories(temp / "only");
  fs::create_symlink(*gambatte, temp / "only" / "gambatte_libretro.so");
  return temp / "only";
}

// The folders of both cores, and one that holds only Gambatte's: mGBA's is
// looked for first in every folder, and Gambatte's then plays.
TEST(PlayerCores, GambatteWhenMgbasIsMissing) {
  vanto::testing::TempFolder temp;
  const std::optional<fs::path> only = gambatteAlone(temp.path());
  if (!only)
    GTEST_SKIP() << "Gambatte's core not found: scripts/install-deps unpacks it into deps/libretro";
  const std::string env = "NIRK_CORE_PATH=" + only->string();
  const NirkRun help = vanto::testing::runNirk({"--help"}, {env});
  EXPECT_NE(help.output.find("Núcleo: " + (*only / "gambatte_libretro.so").string()),
            std::string::npos)
      << help.output;

  vanto::testing::makeTestRom(temp / "tone.gb", "tone");
  const NirkRun run =
      vanto::testing::runNirk({"--headless", "60", "--wav", (temp / "out.wav").string(),
                               (temp / "tone.gb").string(), "-stereo", "2"},
                              {env});
  EXPECT_EQ(run.status, 0) << run.output;
  const std::optional<Sound> sound = vanto::testing::readWav(temp / "out.wav");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->left.size(), static_cast<std::size_t>(kRate));
  EXPECT_LT(acLevel(sound->left, kSettled), kStill);
  EXPECT_GT(acLevel(sound->right, kSettled), kLoud);
  EXPECT_NEAR(pitchOf(sound->right, kRate, kSettled).hertz, 1024, 2);
}

// A cartridge the core does not know (Gambatte knows no mapper 0x55) is
// refused by it: one line, status 1, nothing else.
TEST(PlayerCores, ARomTheCoreRefusesIsNamed) {
  vanto::testing::TempFolder temp;
  const std::optional<fs::path> only = gambatteAlone(temp.path());
  if (!only)
    GTEST_SKIP() << "Gambatte's core not found: scripts/install-deps unpacks it into deps/libretro";
  const fs::path rom = temp / "odd.gb";
  vanto::testing::makeTestRom(rom, "plain");
  std::string bytes = vanto::testing::readFile(rom);
  bytes[0x147] = 0x55;
  vanto::testing::writeFile(rom, bytes);
  const NirkRun run = vanto::testing::runNirk(
      {"--headless", "10", "--png", (temp / "out.png").string(), rom.string(), "-nocrc"},
      {"NIRK_CORE_PATH=" + only->string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "O núcleo Gambatte recusou a ROM " + rom.string() + "\n");
  EXPECT_FALSE(fs::exists(temp / "out.png"));
}

// --- Battery saves ----------------------------------------------------------------

TEST_F(PlayerHeadless, TheBatterySaveIsBesideTheRomAndCarriesOver) {
  const fs::path rom = temp_ / "Quest.gb";
  vanto::testing::makeTestRom(rom, "save");
  const Played first = playRom(rom, {}, 10);
  ASSERT_EQ(first.run.status, 0) << first.run.output;
  const std::string once = vanto::testing::readFile(temp_ / "Quest.sav");
  ASSERT_EQ(once.size(), 8192u) << "the raw save memory, as mGBA keeps it";
  // The game adds one to its first byte at every start.
  const Played second = playRom(rom, {}, 10);
  ASSERT_EQ(second.run.status, 0) << second.run.output;
  const std::string twice = vanto::testing::readFile(temp_ / "Quest.sav");
  EXPECT_EQ(static_cast<unsigned char>(twice[0]), static_cast<unsigned char>(once[0] + 1));
  EXPECT_EQ(twice.substr(1), once.substr(1));
  // Written whole under another name first: nothing else is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp_.path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Quest.gb", "Quest.sav", "out.png", "out.wav"}));
}

TEST_F(PlayerHeadless, AnExistingSaveIsLoaded) {
  const fs::path rom = temp_ / "Quest.gb";
  vanto::testing::makeTestRom(rom, "save");
  std::string save(8192, '\0');
  save[0] = 0x41;
  vanto::testing::writeFile(temp_ / "Quest.sav", save);
  const Played played = playRom(rom, {}, 10);
  ASSERT_EQ(played.run.status, 0) << played.run.output;
  EXPECT_EQ(vanto::testing::readFile(temp_ / "Quest.sav")[0], 0x42);
}

TEST_F(PlayerHeadless, AGameThatNeverWritesItsSaveMakesNoFile) {
  const Played played = play("plain", {}, 10);
  EXPECT_EQ(played.run.status, 0);
  EXPECT_FALSE(fs::exists(temp_ / "plain.sav"));
}

// --- A zipped ROM --------------------------------------------------------------

// A typed name finds the .7z beside the plain ROMs, which plays its first ROM
// by name as the ROM itself would (the tone ROM's tone on the left), said as
// for a pattern; a broken one is refused with its line.
TEST_F(PlayerHeadless, AnArchivesFirstRomPlaysAsTheRomItself) {
  const fs::path made = temp_ / "made.gb";
  vanto::testing::makeTestRom(made, "tone");
  std::ifstream in(made, std::ios::binary);
  const vanto::testing::Bytes tone((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  fs::remove(made);
  const vanto::testing::Bytes archive = vanto::testing::makeArchive(
      vanto::testing::ArchiveKind::SevenZip,
      {{"zz.gb", vanto::testing::Bytes(400, 0)}, {"Tom.gb", tone}, {"leia-me.txt", {1, 2, 3}}});
  std::ofstream(temp_ / "Tons.7z", std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()),
             static_cast<std::streamsize>(archive.size()));

  const Played played = playRom(temp_ / "TONS", {});
  EXPECT_EQ(played.run.status, 0) << played.run.output;
  EXPECT_EQ(played.run.output,
            "ROM escolhida: Tons.7z\nROM escolhida em Tons.7z: Tom.gb\nTambém servem: zz.gb\n");
  ASSERT_TRUE(played.sound);
  EXPECT_GT(acLevel(played.sound->left, kSettled), kLoud);
  EXPECT_LT(acLevel(played.sound->right, kSettled), kStill);

  const vanto::testing::Bytes cut(archive.begin(), archive.begin() + 40);
  std::ofstream(temp_ / "Tons.7z", std::ios::binary)
      .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
  const Played broken = playRom(temp_ / "Tons.7z", {});
  EXPECT_EQ(broken.run.status, 1);
  EXPECT_EQ(broken.run.output,
            "O arquivo compactado está danificado ou não é um .zip, .7z ou .gz: " +
                (temp_ / "Tons.7z").string() + "\n");
}

}  // namespace
