// The nirk bridge: how Nirk's command line is read, and which ROM file a ROM
// argument names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/rom_lookup.hpp"
#include "core/menu_text.hpp"
#include "platform/text/utf8.hpp"
#include "support/nirk_run.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

using vanto::testing::NirkRun;

// The bridge's environment: PATH, and a video driver that shows nothing, so that
// it cannot tell the desktop's size whatever machine runs the tests.
std::vector<std::string> bridgeEnvironment(const std::string& path,
                                           const std::vector<std::string>& more = {}) {
  std::vector<std::string> entries = {"PATH=" + path, "SDL_VIDEODRIVER=dummy"};
  entries.insert(entries.end(), more.begin(), more.end());
  return entries;
}

// Runs the built bridge with `args` and PATH set to `path`, capturing its output.
NirkRun runBridge(const std::vector<std::string>& args, const std::string& path,
                  const fs::path& workingDirectory, const std::vector<std::string>& moreEnv = {}) {
  return vanto::testing::runNirkAlone(workingDirectory, args, bridgeEnvironment(path, moreEnv));
}

// The file findRom plays for `argument`, if any.
std::optional<std::string> fileFor(const std::string& argument) {
  const std::optional<nirk::RomChoice> choice = nirk::findRom(argument);
  if (!choice) return std::nullopt;
  return choice->file;
}

void touch(const fs::path& file) {
  std::ofstream(file) << "rom";
}

// A ROM directory of files that are no ROMs: what the bridge says before it
// reads one does not depend on the machine's cores.
class BridgeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    fs::create_directories(root_ / "roms");
    touch(root_ / "roms" / "MELDAX.GB");
    touch(root_ / "roms" / "meldax.txt");
  }
  NirkRun run(const std::vector<std::string>& args) {
    return runBridge(args, "/usr/bin:/bin", root_);
  }

  vanto::testing::TempFolder temp_;
  fs::path root_;
};

struct RequestCase {
  const char* name;
  std::vector<std::string> switches;
  std::function<bool(const nirk::PlayRequest&)> holds;
  std::vector<std::string> problems;
};

class BridgeRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(BridgeRequest, ReadsTheSwitches) {
  const RequestCase& c = GetParam();
  std::vector<std::string> args = {"C:/ROMS/MELDAX.*"};
  args.insert(args.end(), c.switches.begin(), c.switches.end());
  const nirk::PlayRequest request = nirk::readPlayRequest(args);
  EXPECT_EQ(request.rom, "C:/ROMS/MELDAX.*");
  EXPECT_TRUE(c.holds(request));
  EXPECT_EQ(request.problems, c.problems);
}

using R = const nirk::PlayRequest&;
INSTANTIATE_TEST_SUITE_P(
    Switches, BridgeRequest,
    ::testing::Values(
        RequestCase{"none",
                    {},
                    [](R r) {
                      return !r.soundOff && r.stereo == nirk::StereoMode::Stereo &&
                             r.volume == 10 && r.videoMode == 0 && r.refreshRate == 60 &&
                             r.vblankPeriod == 69905 && r.refreshPeriod == 0 && r.cheats.empty();
                    },
                    {}},
        RequestCase{"sound_off", {"-sound", "0"}, [](R r) { return r.soundOff; }, {}},
        RequestCase{"sound_on", {"-sound", "1"}, [](R r) { return !r.soundOff; }, {}},
        RequestCase{
            "mono", {"-stereo", "0"}, [](R r) { return r.stereo == nirk::StereoMode::Mono; }, {}},
        RequestCase{"swapped",
                    {"-stereo", "2"},
                    [](R r) { return r.stereo == nirk::StereoMode::Swapped; },
                    {}},
        RequestCase{"volume", {"-volume", "15"}, [](R r) { return r.volume == 15; }, {}},
        RequestCase{"volume_out_of_range",
                    {"-volume", "16"},
                    [](R r) { return r.volume == 10; },
                    {"Valor inválido para -volume (0 a 15): 16"}},
        RequestCase{"video", {"-video", "3"}, [](R r) { return r.videoMode == 3; }, {}},
        RequestCase{"video_unknown",
                    {"-video", "9"},
                    [](R r) { return r.videoMode == 0; },
                    {"Valor inválido para -video (1 a 5): 9"}},
        RequestCase{"background",
                    {"-background", "c:\\nirk.gif"},
                    [](R r) { return r.background == "c:\\nirk.gif"; },
                    {}},
        RequestCase{"timing",
                    {"-ifreq", "30", "-vp", "34952", "-up", "2"},
                    [](R r) {
                      return r.refreshRate == 30 && r.vblankPeriod == 34952 && r.refreshPeriod == 2;
                    },
                    {}},
        RequestCase{"ifreq_zero",
                    {"-ifreq", "0"},
                    [](R r) { return r.refreshRate == 60; },
                    {"Valor inválido para -ifreq (1 a 1000): 0"}},
        RequestCase{"cheats",
                    {"-cheat", "00A-17B-C49+010100C0"},
                    [](R r) { return r.cheats == "00A-17B-C49+010100C0"; },
                    {}},
        RequestCase{"flags",
                    {"-nodelay", "-nocrc", "-csw", "-2p", "-2pk", "-nojoy", "-nosgb", "-nocgb"},
                    [](R r) {
                      return r.noDelay && r.noChecksum && r.noJoystick && r.noSuperGameBoy &&
                             r.noColour &&
                             r.withoutEffect == std::vector<std::string>{"-csw", "-2p", "-2pk"};
                    },
                    {}},
        RequestCase{"missing_value_at_end",
                    {"-volume"},
                    [](R r) { return r.volume == 10; },
                    {"Falta o valor de -volume"}},
        RequestCase{"missing_value_before_switch",
                    {"-cheat", "-nocgb"},
                    [](R r) { return r.cheats.empty() && r.noColour; },
                    {"Falta o valor de -cheat"}},
        RequestCase{"unknown_switch",
                    {"-turbo", "-nojoy"},
                    [](R r) { return r.noJoystick; },
                    {"Opção desconhecida: -turbo"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BridgeRequestSpeed, IsIfreqTimesVpOverTheMachinesClock) {
  EXPECT_DOUBLE_EQ(nirk::gameSpeed(nirk::readPlayRequest({"x", "-vp", "34952"})),
                   60.0 * 34952 / 4194304);
  EXPECT_DOUBLE_EQ(nirk::gameSpeed(nirk::readPlayRequest({"x", "-ifreq", "30"})),
                   30.0 * 69905 / 4194304);
}

TEST_F(BridgeFixture, NamesTheRomThatIsNotThere) {
  const std::string missing = (root_ / "roms" / "POKEMON.*").string();
  const NirkRun result = run({"--headless", "1", missing});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "ROM não encontrada: " + missing + "\n");
}

// A folder typed with its final "/" meets the name with one "/", in the file
// played (and so in every file beside it) and in what nirk says.
TEST_F(BridgeFixture, AFolderAndANameAreJoinedWithOneSlash) {
  const fs::path dir = root_ / "Meus Jogos GB";
  fs::create_directories(dir);
  touch(dir / "dmg_sound.gb");
  const std::string doubled = dir.string() + "//";
  EXPECT_EQ(fileFor(doubled + "dmg_sound.gb"), (dir / "dmg_sound.gb").string());
  EXPECT_EQ(fileFor(doubled + "DMG_SOUND.*"), (dir / "dmg_sound.gb").string());
  EXPECT_EQ(fileFor(dir.string() + "///" + "dmg"), (dir / "dmg_sound.gb").string());
  const NirkRun result = run({"--headless", "1", doubled + "POKEMON.*"});
  EXPECT_EQ(result.output, "ROM não encontrada: " + (dir / "POKEMON.*").string() + "\n");
}

TEST_F(BridgeFixture, NoRomAtAllSaysWhereToChooseOneAndHowToGiveOne) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"-video", "2"}}) {
    const NirkRun result = run(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output,
              "Nenhuma ROM escolhida: escolha uma em \"Escolher rom\".\n"
              "Uso: nirk ROM [OPÇÕES]; nirk --help mostra tudo\n");
  }
}

// The package's version, the same as the title box's and vanto's.
TEST_F(BridgeFixture, VersionSaysThePackagesVersion) {
  const NirkRun result = run({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, std::string("nirk versão ") + vanto::menu_text::kVersion + "\n");
}

TEST_F(BridgeFixture, FindsTheFirstRomByNameAmongSeveralMatches) {
  const fs::path dir = root_ / "many";
  fs::create_directories(dir / "zelda.gb");  // a directory is never a ROM
  touch(dir / "Zelda.gbc");
  touch(dir / "zelda.sgb");
  touch(dir / "zelda.txt");
  touch(dir / "zelda a.gb");
  EXPECT_EQ(fileFor((dir / "ZELDA.*").string()), (dir / "Zelda.gbc").string());
  EXPECT_EQ(fileFor((dir / "zelda a.*").string()), (dir / "zelda a.gb").string());
  EXPECT_EQ(fileFor((dir / "zelda.txt").string()), (dir / "zelda.txt").string())
      << "an existing file is used as it is";
  EXPECT_EQ(fileFor((dir / "link.*").string()), std::nullopt);
  // An archive that holds a ROM counts as one, as a typed MELDAX finds it.
  touch(dir / "Meldax.zip");
  touch(dir / "tetris.7Z");
  touch(dir / "tetris.tar");
  EXPECT_EQ(fileFor((dir / "MELDAX").string()), (dir / "Meldax.zip").string());
  EXPECT_EQ(fileFor((dir / "TETRIS.*").string()), (dir / "tetris.7Z").string());
  EXPECT_EQ(fileFor((root_ / "nowhere" / "x.*").string()), std::nullopt);
}

// The built-in dir lists "Tetris*DX.gb" for "Tetris*.*"; the bridge must play it.
TEST_F(BridgeFixture, APatternStarAlsoMatchesAStarInTheName) {
  const fs::path dir = root_ / "stars";
  fs::create_directories(dir);
  touch(dir / "Tetris*DX.gb");
  EXPECT_EQ(fileFor((dir / "Tetris*.*").string()), (dir / "Tetris*DX.gb").string());
}

// The ROM screen adds ".*" to a name typed with an extension in capitals, as its
// own example POKEMON.GBC: the trailing ".*" may also stand for nothing, so the
// name as listed and typed still plays.
TEST_F(BridgeFixture, ATrailingAnyExtensionAlsoMatchesTheNameAsTyped) {
  const fs::path dir = root_ / "capitals";
  fs::create_directories(dir);
  touch(dir / "POKEMON.GBC");
  touch(dir / "Tetris DX.gb");
  touch(dir / "Tetris DX.gb.bak");
  EXPECT_EQ(fileFor((dir / "POKEMON.GBC.*").string()), (dir / "POKEMON.GBC").string());
  EXPECT_EQ(fileFor((dir / "pokemon.gbc.*").string()), (dir / "POKEMON.GBC").string());
  EXPECT_EQ(fileFor((dir / "TETRIS DX.GB.*").string()), (dir / "Tetris DX.gb").string());
  EXPECT_EQ(fileFor((dir / "POKEMON.GBA.*").string()), std::nullopt);
}

// A name that matches nothing is tried as the start of a name, then as a part
// of one; a name that matches keeps its matches, however many names it starts.
TEST_F(BridgeFixture, ANameThatMatchesNothingIsTriedAsAPrefixThenAsAPart) {
  const fs::path dir = root_ / "long";
  fs::create_directories(dir);
  for (const char* name : {"Checker Game (World) (Rev 1).gb", "Tetris.gb", "Tetris DX.gbc",
                           "Super Tetris.gb", "notes (World).txt"}) {
    touch(dir / name);
  }
  struct Case {
    const char* argument;
    std::optional<std::string> file;
    std::vector<std::string> others;
  };
  const Case cases[] = {
      {"checker.*", "Checker Game (World) (Rev 1).gb", {}},
      {"CHECKER GAME", "Checker Game (World) (Rev 1).gb", {}},
      {"world.*", "Checker Game (World) (Rev 1).gb", {}},
      {"rev 1.*", "Checker Game (World) (Rev 1).gb", {}},
      {"tetris.*", "Tetris.gb", {}},                  // the pattern itself matches
      {"tetris d.*", "Tetris DX.gbc", {}},            // the start of a name
      {"tetris*.*", "Tetris DX.gbc", {"Tetris.gb"}},  // a pattern keeps its matches
      {"etris.*", "Super Tetris.gb", {"Tetris DX.gbc", "Tetris.gb"}},  // a part of names
      {"game*rev.*", "Checker Game (World) (Rev 1).gb", {}},
      {"zelda.*", std::nullopt, {}},
      {"notes.*", std::nullopt, {}},  // not a ROM
      // Nothing typed is every ROM there, the first by name played.
      {".*", "Checker Game (World) (Rev 1).gb", {"Super Tetris.gb", "Tetris DX.gbc", "Tetris.gb"}},
  };
  for (const Case& c : cases) {
    const std::optional<nirk::RomChoice> choice = nirk::findRom((dir / c.argument).string());
    ASSERT_EQ(choice.has_value(), c.file.has_value()) << c.argument;
    if (!choice) continue;
    EXPECT_EQ(choice->file, (dir / *c.file).string()) << c.argument;
    EXPECT_TRUE(choice->chosen) << c.argument;
    EXPECT_EQ(choice->others, c.others) << c.argument;
  }
}

TEST_F(BridgeFixture, SaysWhichRomItChoseAndWhichOthersMatched) {
  const fs::path dir = root_ / "several";
  fs::create_directories(dir);
  for (const char* name : {"Zelda DX.gbc", "zelda.gb", "Zelda (Rev 1).gb"}) touch(dir / name);
  const NirkRun result = run({"--headless", "1", (dir / "ZELDA*").string()});
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_EQ(result.output,
            "ROM escolhida: Zelda (Rev 1).gb\n"
            "Também servem: Zelda DX.gbc, zelda.gb\n"
            "Não é uma ROM de Game Boy: " +
                (dir / "Zelda (Rev 1).gb").string() + "\n");

  // A file named as it is was not chosen: nothing to say.
  const NirkRun named = run({"--headless", "1", (dir / "zelda.gb").string()});
  EXPECT_EQ(named.output, "Não é uma ROM de Game Boy: " + (dir / "zelda.gb").string() + "\n");
}

TEST_F(BridgeFixture, ListsTheOtherMatchesOnOneLineOfTheScreen) {
  const fs::path dir = root_ / "crowd";
  fs::create_directories(dir);
  for (int i = 10; i < 40; ++i) touch(dir / ("Jogo número " + std::to_string(i) + ".gb"));
  const NirkRun result = run({"--headless", "1", (dir / "jogo*").string()});
  std::istringstream lines(result.output);
  std::string chosen, others;
  std::getline(lines, chosen);
  std::getline(lines, others);
  EXPECT_EQ(chosen, "ROM escolhida: Jogo número 10.gb");
  EXPECT_TRUE(others.starts_with("Também servem: Jogo número 11.gb, Jogo número 12.gb")) << others;
  const std::size_t shown = std::count(others.begin(), others.end(), ',') + 1;
  EXPECT_TRUE(others.ends_with(" e mais " + std::to_string(29 - shown))) << others;
  EXPECT_LT(vanto::utf8::decode(others, vanto::utf8::BadByte::Kept).size(), 80u) << others;
}

}  // namespace
