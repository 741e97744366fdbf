// The nirk bridge: how Nirk's command line becomes mGBA's, and which ROM file a
// ROM argument names.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridge/mgba_locator.hpp"
#include "bridge/rom_lookup.hpp"
#include "bridge/switch_mapping.hpp"
#include "support/temp_folder.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::string output;
};

// Runs the built bridge with `args` and PATH set to `path`, capturing its output.
RunResult runBridge(const std::vector<std::string>& args, const std::string& path,
                    const fs::path& workingDirectory) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());

  std::vector<std::string> words = {NIRK_BRIDGE_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string pathEntry = "PATH=" + path;
  std::vector<char*> env = {pathEntry.data(), nullptr};

  pid_t pid = 0;
  const int error = posix_spawn(&pid, NIRK_BRIDGE_PATH, &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  RunResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
  close(pipeEnds[0]);
  if (error != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void touch(const fs::path& file) {
  std::ofstream(file) << "rom";
}

// A ROM directory with a fake mgba on a PATH of its own, so the printed command
// does not depend on what the machine has installed.
class BridgeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "roms");
    std::ofstream(root_ / "bin" / "mgba") << "#!/bin/sh\nexit 0\n";
    fs::permissions(root_ / "bin" / "mgba", fs::perms::owner_all);
    touch(root_ / "roms" / "MELDAX.GB");
    touch(root_ / "roms" / "meldax.txt");
  }
  std::string mgba() const { return (root_ / "bin" / "mgba").string(); }
  std::string rom() const { return (root_ / "roms" / "MELDAX.GB").string(); }
  RunResult print(std::vector<std::string> args) {
    args.insert(args.begin(), "--print-command");
    return runBridge(args, (root_ / "bin").string(), root_);
  }

  vanto::testing::TempFolder temp_;
  fs::path root_;
};

struct MappingCase {
  const char* name;
  std::vector<std::string> switches;
  std::string mgbaOptions;  // what stands between mgba and the ROM
  std::string notes;        // the lines printed before the command
};

class BridgeMapping : public BridgeFixture, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(BridgeMapping, PrintsTheMgbaCommand) {
  const MappingCase& c = GetParam();
  std::vector<std::string> args = {(root_ / "roms" / "MELDAX.*").string()};
  args.insert(args.end(), c.switches.begin(), c.switches.end());
  const RunResult result = print(args);
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string options = c.mgbaOptions.empty() ? "" : c.mgbaOptions + " ";
  EXPECT_EQ(result.output, c.notes + mgba() + " " + options + rom() + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, BridgeMapping,
    ::testing::Values(
        MappingCase{"none", {}, "", ""}, MappingCase{"sound_off", {"-sound", "0"}, "-C mute=1", ""},
        MappingCase{"volume_default", {"-volume", "10"}, "-C volume=256", ""},
        MappingCase{"volume_zero", {"-volume", "0"}, "-C volume=0", ""},
        MappingCase{"volume_loudest", {"-volume", "15"}, "-C volume=384", ""},
        MappingCase{"volume_out_of_range",
                    {"-volume", "16"},
                    "",
                    "Valor inválido para -volume (0 a 15): 16\n"},
        MappingCase{"video_1", {"-video", "1"}, "-2", ""},
        MappingCase{"video_2", {"-video", "2"}, "-2", ""},
        MappingCase{"video_3", {"-video", "3"}, "-1", ""},
        MappingCase{"video_4", {"-video", "4"}, "-2", ""},
        MappingCase{"video_5", {"-video", "5"}, "-2", ""},
        MappingCase{"no_colour", {"-nocgb"}, "-C cgb.model=DMG", ""},
        MappingCase{"no_super", {"-nosgb"}, "-C sgb.model=DMG", ""},
        MappingCase{
            "cheat", {"-cheat", "00A-17B-C49"}, "-c '<arquivo de trapaças temporário>'", ""},
        MappingCase{
            "stereo_inverted", {"-stereo", "2"}, "", "Sem equivalente no mGBA: -stereo 2\n"},
        MappingCase{"worked_example",
                    {"-stereo", "2", "-volume", "12", "-video", "2", "-nocrc", "-csw"},
                    "-C volume=307 -2",
                    "Sem equivalente no mGBA: -stereo 2, -nocrc, -csw\n"},
        MappingCase{"no_equivalents",
                    {"-background", "c:\\nirk.gif", "-ifreq", "60", "-vp", "69905", "-up", "0",
                     "-nodelay", "-2p", "-2pk", "-nojoy", "-stereo", "0"},
                    "",
                    "Sem equivalente no mGBA: -background c:\\nirk.gif, -ifreq 60, -vp 69905, "
                    "-up 0, -nodelay, -2p, -2pk, -nojoy, -stereo 0\n"},
        MappingCase{"missing_value_at_end", {"-volume"}, "", "Falta o valor de -volume\n"},
        MappingCase{"missing_value_before_switch",
                    {"-cheat", "-nocgb"},
                    "-C cgb.model=DMG",
                    "Falta o valor de -cheat\n"},
        MappingCase{"unknown_switch", {"-turbo"}, "", "Opção desconhecida: -turbo\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeFixture, NamesTheRomThatIsNotThere) {
  const std::string missing = (root_ / "roms" / "POKEMON.*").string();
  const RunResult result = print({missing});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "ROM não encontrada: " + missing + "\n");
}

TEST_F(BridgeFixture, NoRomAtAllSaysWhereToChooseOne) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"-video", "2"}}) {
    const RunResult result = print(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Nenhuma ROM escolhida: escolha uma em \"Escolher rom\".\n");
  }
}

TEST_F(BridgeFixture, RunsMgbaAndPassesOnItsExitStatus) {
  std::ofstream(root_ / "bin" / "mgba")
      << "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args\"\nexit 7\n";
  const RunResult result =
      runBridge({rom(), "-nocgb"}, (root_ / "bin").string() + ":/usr/bin:/bin", root_);
  EXPECT_EQ(result.status, 7) << result.output;
  std::ifstream args(root_ / "bin" / "args");
  std::string line;
  std::getline(args, line);
  EXPECT_EQ(line, "-C cgb.model=DMG " + rom());
}

TEST_F(BridgeFixture, GivesMgbaACheatsFileAndRemovesItAfterwards) {
  std::ofstream(root_ / "bin" / "mgba")
      << "#!/bin/sh\n[ \"$1\" = -c ] && cp \"$2\" \"$(dirname \"$0\")/cheats\" && echo \"$2\" > "
         "\"$(dirname \"$0\")/cheats-path\"\nexit 0\n";
  const RunResult result = runBridge({rom(), "-cheat", "00A-17B-C49"},
                                     (root_ / "bin").string() + ":/usr/bin:/bin", root_);
  EXPECT_EQ(result.status, 0) << result.output;
  std::ifstream cheats(root_ / "bin" / "cheats");
  std::stringstream text;
  text << cheats.rdbuf();
  EXPECT_EQ(text.str(), "# Nirk\n00A-17B-C49\n");
  std::string cheatsPath;
  std::getline(std::ifstream(root_ / "bin" / "cheats-path"), cheatsPath);
  EXPECT_FALSE(cheatsPath.empty());
  EXPECT_FALSE(fs::exists(cheatsPath));
}

TEST_F(BridgeFixture, LooksForMgbaOnThePathThenInTheLastDirectory) {
  const std::string bin = (root_ / "bin").string();
  const std::string games = (root_ / "games").string();
  fs::create_directories(games);
  EXPECT_EQ(nirk::locateMgba("/nonexistent:" + bin, games), mgba());
  fs::copy_file(mgba(), games + "/mgba");
  EXPECT_EQ(nirk::locateMgba("/nonexistent:" + bin, games), mgba()) << "PATH wins";
  EXPECT_EQ(nirk::locateMgba("/nonexistent", games), games + "/mgba");
  EXPECT_EQ(nirk::locateMgba("", (root_ / "none").string()), std::nullopt);
  fs::permissions(games + "/mgba", fs::perms::owner_read);
  EXPECT_EQ(nirk::locateMgba("", games), std::nullopt) << "not executable";
}

TEST_F(BridgeFixture, PassesARequestToEndOnToTheGame) {
  // The game notes that it was asked to end, as mgba does when it writes the
  // save file, and then ends normally.
  std::ofstream(root_ / "bin" / "mgba") << "#!/bin/sh\ndir=\"$(dirname \"$0\")\"\n"
                                           "trap 'touch \"$dir/asked-to-end\"; exit 0' TERM\n"
                                           "touch \"$dir/started\"\nwhile :; do sleep 0.05; done\n";
  std::vector<std::string> words = {NIRK_BRIDGE_PATH, rom()};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string pathEntry = "PATH=" + (root_ / "bin").string() + ":/usr/bin:/bin";
  std::vector<char*> env = {pathEntry.data(), nullptr};
  pid_t bridge = 0;
  ASSERT_EQ(posix_spawn(&bridge, NIRK_BRIDGE_PATH, nullptr, nullptr, argv.data(), env.data()), 0);
  for (int i = 0; i < 500 && !fs::exists(root_ / "bin" / "started"); ++i) usleep(10000);
  ASSERT_TRUE(fs::exists(root_ / "bin" / "started"));

  kill(bridge, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(bridge, &status, 0), bridge);
  EXPECT_TRUE(WIFEXITED(status)) << "the bridge died of the signal instead of waiting for the game";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(root_ / "bin" / "asked-to-end"));
}

TEST_F(BridgeFixture, FindsTheFirstRomByNameAmongSeveralMatches) {
  const fs::path dir = root_ / "many";
  fs::create_directories(dir / "zelda.gb");  // a directory is never a ROM
  touch(dir / "Zelda.gbc");
  touch(dir / "zelda.sgb");
  touch(dir / "zelda.txt");
  touch(dir / "zelda a.gb");
  EXPECT_EQ(nirk::findRom((dir / "ZELDA.*").string()), (dir / "Zelda.gbc").string());
  EXPECT_EQ(nirk::findRom((dir / "zelda a.*").string()), (dir / "zelda a.gb").string());
  EXPECT_EQ(nirk::findRom((dir / "zelda.txt").string()), (dir / "zelda.txt").string())
      << "an existing file is used as it is";
  EXPECT_EQ(nirk::findRom((dir / "link.*").string()), std::nullopt);
  EXPECT_EQ(nirk::findRom((root_ / "nowhere" / "x.*").string()), std::nullopt);
}

// The built-in dir lists "Tetris*DX.gb" for "Tetris*.*"; the bridge must play it.
TEST_F(BridgeFixture, APatternStarAlsoMatchesAStarInTheName) {
  const fs::path dir = root_ / "stars";
  fs::create_directories(dir);
  touch(dir / "Tetris*DX.gb");
  EXPECT_EQ(nirk::findRom((dir / "Tetris*.*").string()), (dir / "Tetris*DX.gb").string());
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
  EXPECT_EQ(nirk::findRom((dir / "POKEMON.GBC.*").string()), (dir / "POKEMON.GBC").string());
  EXPECT_EQ(nirk::findRom((dir / "pokemon.gbc.*").string()), (dir / "POKEMON.GBC").string());
  EXPECT_EQ(nirk::findRom((dir / "TETRIS DX.GB.*").string()), (dir / "Tetris DX.gb").string());
  EXPECT_EQ(nirk::findRom((dir / "POKEMON.GB.*").string()), std::nullopt);
}

}  // namespace
