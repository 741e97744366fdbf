// The nirk bridge: how Nirk's command line becomes mGBA's, and which ROM file a
// ROM argument names.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/mgba_locator.hpp"
#include "bridge/rom_lookup.hpp"
#include "bridge/switch_mapping.hpp"
#include "bridge/window_scale.hpp"
#include "platform/text/utf8.hpp"
#include "support/temp_folder.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::string output;
};

// The bridge's environment: PATH, and a video driver that shows nothing, so that
// it cannot tell the desktop's size whatever machine runs the tests.
std::vector<std::string> bridgeEnvironment(const std::string& path,
                                           const std::vector<std::string>& more = {}) {
  std::vector<std::string> entries = {"PATH=" + path, "SDL_VIDEODRIVER=dummy"};
  entries.insert(entries.end(), more.begin(), more.end());
  return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& w : words) pointers.push_back(w.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Runs the built bridge with `args` and PATH set to `path`, capturing its output.
RunResult runBridge(const std::vector<std::string>& args, const std::string& path,
                    const fs::path& workingDirectory,
                    const std::vector<std::string>& moreEnv = {}) {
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
  std::vector<char*> argv = pointersTo(words);
  std::vector<std::string> entries = bridgeEnvironment(path, moreEnv);
  std::vector<char*> env = pointersTo(entries);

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

// The file findRom plays for `argument`, if any.
std::optional<std::string> fileFor(const std::string& argument) {
  // Drops the `chosen` flag and the other matches, so a check through here covers the picked file
  // alone; an empty result means that nothing matched.
  const std::optional<nirk::RomChoice> choice = nirk::findRom(argument);
  if (!choice) return std::nullopt;
  return choice->file;
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the next line runs. The parent directory must exist already: a failed open passes silently and
// the file would just be missing.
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

  // googletest builds a new fixture object for each test, so files left by one test are not in the
  // way of the next.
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
  EXPECT_EQ(result.output,
            c.notes + "ROM escolhida: MELDAX.GB\n" + mgba() + " " + options + rom() + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Switches, BridgeMapping,
    ::testing::Values(
        // Without a usable -video the window gets the scale for a desktop the
        // bridge cannot measure here: -3.
        MappingCase{"none", {}, "-3", ""},
        MappingCase{"sound_off", {"-sound", "0"}, "-C mute=1 -3", ""},
        MappingCase{"volume_default", {"-volume", "10"}, "-C volume=256 -3", ""},
        MappingCase{"volume_zero", {"-volume", "0"}, "-C volume=0 -3", ""},
        MappingCase{"volume_loudest", {"-volume", "15"}, "-C volume=384 -3", ""},
        MappingCase{"volume_out_of_range",
                    {"-volume", "16"},
                    "-3",
                    "Valor inválido para -volume (0 a 15): 16\n"},
        MappingCase{"video_1", {"-video", "1"}, "-2", ""},
        MappingCase{"video_2", {"-video", "2"}, "-2", ""},
        MappingCase{"video_3", {"-video", "3"}, "-1", ""},
        MappingCase{"video_4", {"-video", "4"}, "-2", ""},
        MappingCase{"video_5", {"-video", "5"}, "-2", ""},
        MappingCase{
            "video_unknown", {"-video", "9"}, "-3", "Valor inválido para -video (1 a 5): 9\n"},
        MappingCase{"no_colour", {"-nocgb"}, "-3 -C cgb.model=DMG", ""},
        MappingCase{"no_super", {"-nosgb"}, "-3 -C sgb.model=DMG", ""},
        MappingCase{
            "cheat", {"-cheat", "00A-17B-C49"}, "-3 -c '<arquivo de trapaças temporário>'", ""},
        MappingCase{
            "stereo_inverted", {"-stereo", "2"}, "-3", "Sem equivalente no mGBA: -stereo 2\n"},
        MappingCase{"worked_example",
                    {"-stereo", "2", "-volume", "12", "-video", "2", "-nocrc", "-csw"},
                    "-C volume=307 -2",
                    "Sem equivalente no mGBA: -stereo 2, -nocrc, -csw\n"},
        MappingCase{"no_equivalents",
                    {"-background", "c:\\nirk.gif", "-ifreq", "60", "-vp", "69905", "-up", "0",
                     "-nodelay", "-2p", "-2pk", "-nojoy", "-stereo", "0"},
                    "-3",
                    "Sem equivalente no mGBA: -background c:\\nirk.gif, -ifreq 60, -vp 69905, "
                    "-up 0, -nodelay, -2p, -2pk, -nojoy, -stereo 0\n"},
        MappingCase{"missing_value_at_end", {"-volume"}, "-3", "Falta o valor de -volume\n"},
        MappingCase{"missing_value_before_switch",
                    {"-cheat", "-nocgb"},
                    "-3 -C cgb.model=DMG",
                    "Falta o valor de -cheat\n"},
        MappingCase{"unknown_switch", {"-turbo"}, "-3", "Opção desconhecida: -turbo\n"}),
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
  EXPECT_EQ(line, "-3 -C cgb.model=DMG " + rom());
}

// mgba says why it failed in English ("Could not run game. ..."), and the
// front-end's screen shows whatever it wrote: the bridge adds a line of its own
// in Portuguese. A game that ends well gets none.
TEST_F(BridgeFixture, SaysInPortugueseThatMgbaFailed) {
  std::ofstream(root_ / "bin" / "mgba") << "#!/bin/sh\necho 'Could not run game.'\nexit 1\n";
  const RunResult failed = runBridge({rom()}, (root_ / "bin").string() + ":/usr/bin:/bin", root_);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.output, "Could not run game.\nO mGBA terminou com erro (código 1).\n");

  std::ofstream(root_ / "bin" / "mgba") << "#!/bin/sh\nexit 0\n";
  const RunResult played = runBridge({rom()}, (root_ / "bin").string() + ":/usr/bin:/bin", root_);
  EXPECT_EQ(played.status, 0);
  EXPECT_EQ(played.output, "");
}

TEST_F(BridgeFixture, GivesMgbaACheatsFileAndRemovesItAfterwards) {
  std::ofstream(root_ / "bin" / "mgba")
      << "#!/bin/sh\ndir=\"$(dirname \"$0\")\"\nwhile [ $# -gt 0 ]; do\n"
         "  [ \"$1\" = -c ] && cp \"$2\" \"$dir/cheats\" && echo \"$2\" > \"$dir/cheats-path\"\n"
         "  shift\ndone\nexit 0\n";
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

// Whether a process has ended. A zombie has: it only waits to be reaped.
bool processIsGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const std::size_t end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'Z';
}

// Waits until `file` exists and holds a whole line.
std::string waitForLine(const fs::path& file) {
  for (int i = 0; i < 500; ++i) {
    const std::string text = vanto::testing::readFile(file);
    if (!text.empty() && text.back() == '\n') return text.substr(0, text.size() - 1);
    usleep(10000);
  }
  return "";
}

class BridgeEnd : public BridgeFixture {
 protected:
  // Starts the bridge on the test ROM with `mgbaScript` as the game, and waits
  // until the script has written its "started" file.
  void startGame(const std::string& mgbaScript) {
    std::ofstream(root_ / "bin" / "mgba") << "#!/bin/sh\ndir=\"$(dirname \"$0\")\"\n" << mgbaScript;
    std::vector<std::string> words = {NIRK_BRIDGE_PATH, rom()};
    std::vector<char*> argv = pointersTo(words);
    std::vector<std::string> entries =
        bridgeEnvironment((root_ / "bin").string() + ":/usr/bin:/bin");
    std::vector<char*> env = pointersTo(entries);
    ASSERT_EQ(posix_spawn(&bridge_, NIRK_BRIDGE_PATH, nullptr, nullptr, argv.data(), env.data()),
              0);
    ASSERT_FALSE(waitForLine(root_ / "bin" / "started").empty());
  }
  // Asks the bridge to end and answers how it ended.
  // A bridge that is still there after ten seconds will not end by itself: it
  // is killed, and the test fails.
  int endBridge() {
    kill(bridge_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(bridge_, &status, WNOHANG) == bridge_) {
        bridge_ = 0;
        return status;
      }
      usleep(10000);
    }
    ADD_FAILURE() << "the bridge did not end";
    return -1;
  }
  void TearDown() override {
    if (bridge_ > 0) {
      kill(bridge_, SIGKILL);
      waitpid(bridge_, nullptr, 0);
    }
    BridgeFixture::TearDown();
  }

  pid_t bridge_ = 0;
};

TEST_F(BridgeEnd, PassesARequestToEndOnToTheGame) {
  // The game notes that it was asked to end, as mgba does when it writes the
  // save file, and then ends normally.
  startGame(
      "trap 'touch \"$dir/asked-to-end\"; exit 0' TERM\n"
      "echo $$ > \"$dir/started\"\nwhile :; do sleep 0.05; done\n");
  const int status = endBridge();
  EXPECT_TRUE(WIFEXITED(status)) << "the bridge died of the signal instead of waiting for the game";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(root_ / "bin" / "asked-to-end"));
}

// An mgba of the user's own that is a script and starts the emulator without
// exec: the request to end reaches everything the script started.
TEST_F(BridgeEnd, EndsEverythingTheGameStarted) {
  startGame("sleep 300 &\necho $! > \"$dir/started\"\nwait\n");
  const pid_t emulator = std::stoi(waitForLine(root_ / "bin" / "started"));
  endBridge();
  EXPECT_TRUE(processIsGone(emulator)) << "the game's own child outlived the bridge";
  if (!processIsGone(emulator)) kill(emulator, SIGKILL);
}

// A game that does not end when asked is killed, with all it started, once the
// grace time is over.
TEST_F(BridgeEnd, KillsAGameThatDoesNotEndWhenAsked) {
  startGame("trap '' TERM\nsleep 300 &\necho $! > \"$dir/started\"\nwait\nwait\n");
  const pid_t emulator = std::stoi(waitForLine(root_ / "bin" / "started"));
  const int status = endBridge();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGKILL);
  EXPECT_TRUE(processIsGone(emulator));
  if (!processIsGone(emulator)) kill(emulator, SIGKILL);
}

TEST_F(BridgeFixture, FindsTheFirstRomByNameAmongSeveralMatches) {
  const fs::path dir = root_ / "many";
  // Creates `dir` as well. Without regard to case, "zelda.gb" sorts before "Zelda.gbc", so this
  // directory would be picked first if directories counted.
  fs::create_directories(dir / "zelda.gb");  // a directory is never a ROM
  touch(dir / "Zelda.gbc");
  touch(dir / "zelda.sgb");
  touch(dir / "zelda.txt");
  touch(dir / "zelda a.gb");
  // Two ROMs match whatever their case, and .gbc comes before .sgb. "zelda a.gb" is no match,
  // since the pattern wants a dot right after "zelda".
  EXPECT_EQ(fileFor((dir / "ZELDA.*").string()), (dir / "Zelda.gbc").string());
  EXPECT_EQ(fileFor((dir / "zelda a.*").string()), (dir / "zelda a.gb").string());
  EXPECT_EQ(fileFor((dir / "zelda.txt").string()), (dir / "zelda.txt").string())
      << "an existing file is used as it is";
  EXPECT_EQ(fileFor((dir / "link.*").string()), std::nullopt);
  // A directory that does not exist gives no match rather than an exception.
  EXPECT_EQ(fileFor((root_ / "nowhere" / "x.*").string()), std::nullopt);
}

// The built-in dir lists "Tetris*DX.gb" for "Tetris*.*"; the bridge must play it.
TEST_F(BridgeFixture, APatternStarAlsoMatchesAStarInTheName) {
  const fs::path dir = root_ / "stars";
  fs::create_directories(dir);
  touch(dir / "Tetris*DX.gb");
  // The first star takes "*DX" and the ".*" takes ".gb".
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
  // "Tetris DX.gb.bak" fits the pattern too, with ".*" standing for ".bak", but it is not a ROM
  // and must not be picked or preferred.
  EXPECT_EQ(fileFor((dir / "TETRIS DX.GB.*").string()), (dir / "Tetris DX.gb").string());
  EXPECT_EQ(fileFor((dir / "POKEMON.GBA.*").string()), std::nullopt);
}

// A name that matches nothing is tried as the start of a name, then as a part
// of one; a name that matches keeps its matches, however many names it starts.
TEST_F(BridgeFixture, ANameThatMatchesNothingIsTriedAsAPrefixThenAsAPart) {
  const fs::path dir = root_ / "long";
  fs::create_directories(dir);
  // The text file also contains "World", so "world.*" shows that the search by part leaves out
  // files that are not ROMs.
  for (const char* name : {"Checker Game (World) (Rev 1).gb", "Tetris.gb", "Tetris DX.gbc",
                           "Super Tetris.gb", "notes (World).txt"}) {
    touch(dir / name);
  }
  // Names are given without their directory; an empty `file` means that no match is expected.
  struct Case {
    const char* argument;
    std::optional<std::string> file;
    std::vector<std::string> others;
  };
  // "etris.*" fits no name and starts none, so it is tried as a part and finds three; "Super
  // Tetris.gb" sorts first and is played. "tetris.*" stops at the first step with "Tetris.gb",
  // although "Tetris DX.gbc" starts the same way. In "tetris*.*" the DX name leads because a space
  // sorts before a dot.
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
      {".*", std::nullopt, {}},       // nothing typed matches nothing
  };
  for (const Case& c : cases) {
    const std::optional<nirk::RomChoice> choice = nirk::findRom((dir / c.argument).string());
    // Stops the test on a mismatch, because the lines below read both values and need them
    // present.
    ASSERT_EQ(choice.has_value(), c.file.has_value()) << c.argument;
    if (!choice) continue;
    EXPECT_EQ(choice->file, (dir / *c.file).string()) << c.argument;
    // True even where there are no other matches: it tells that the search picked the file, not
    // that there were several to pick from.
    EXPECT_TRUE(choice->chosen) << c.argument;
    EXPECT_EQ(choice->others, c.others) << c.argument;
  }
}

TEST_F(BridgeFixture, SaysWhichRomItChoseAndWhichOthersMatched) {
  const fs::path dir = root_ / "several";
  fs::create_directories(dir);
  for (const char* name : {"Zelda DX.gbc", "zelda.gb", "Zelda (Rev 1).gb"}) touch(dir / name);
  const RunResult result = print({(dir / "ZELDA*").string(), "-video", "3"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output,
            "ROM escolhida: Zelda (Rev 1).gb\n"
            "Também servem: Zelda DX.gbc, zelda.gb\n" +
                mgba() + " -1 '" + (dir / "Zelda (Rev 1).gb").string() + "'\n");

  // A file named as it is was not chosen: nothing to say.
  const RunResult named = print({(dir / "zelda.gb").string(), "-video", "3"});
  EXPECT_EQ(named.output, mgba() + " -1 " + (dir / "zelda.gb").string() + "\n");
}

TEST_F(BridgeFixture, ListsTheOtherMatchesOnOneLineOfTheScreen) {
  const fs::path dir = root_ / "crowd";
  fs::create_directories(dir);
  for (int i = 10; i < 40; ++i) touch(dir / ("Jogo número " + std::to_string(i) + ".gb"));
  const RunResult result = print({(dir / "jogo*").string(), "-video", "3"});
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

// mgba reads a word that starts with "-" as one of its options, so such a ROM
// goes as a path, whether chosen by a pattern or named as it is.
TEST_F(BridgeFixture, NeverHandsMgbaARomThatLooksLikeAnOption) {
  const fs::path dir = root_ / "dash";
  fs::create_directories(dir);
  touch(dir / "-C.gb");
  const RunResult chosen =
      runBridge({"--print-command", "*", "-video", "3"}, (root_ / "bin").string(), dir);
  EXPECT_EQ(chosen.output, "ROM escolhida: -C.gb\n" + mgba() + " -1 ./-C.gb\n");
  const RunResult named =
      runBridge({"--print-command", "-C.gb", "-video", "3"}, (root_ / "bin").string(), dir);
  EXPECT_EQ(named.output, mgba() + " -1 ./-C.gb\n");
}

TEST_F(BridgeFixture, HelpPrintsTheUsageAndTheMappingTable) {
  const RunResult result = runBridge({"--help"}, (root_ / "bin").string(), root_);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.output.starts_with("Uso: nirk ROM")) << result.output;
  EXPECT_EQ(result.output.find("ROM não encontrada"), std::string::npos) << result.output;
  for (const char* row : {"-sound 0", "-C mute=1", "-volume N (0 a 15)", "-video 3", "escala -1",
                          "sem -video", "-cheat", "-nocgb", "-C cgb.model=DMG", "-nosgb",
                          "-stereo, -background, -ifreq, -vp, -up, -nodelay, -nocrc, -csw, -2p, "
                          "-2pk, -nojoy"}) {
    EXPECT_NE(result.output.find(row), std::string::npos) << row;
  }
}

TEST_F(BridgeFixture, LeavesTheWindowToAUserConfigurationThatAsksForTheFullScreen) {
  fs::create_directories(root_ / "config" / "mgba");
  std::ofstream(root_ / "config" / "mgba" / "config.ini") << "[ports.sdl]\nfullscreen=1\n";
  const std::string config = "XDG_CONFIG_HOME=" + (root_ / "config").string();
  const RunResult result =
      runBridge({"--print-command", rom()}, (root_ / "bin").string(), root_, {config});
  EXPECT_EQ(result.output, mgba() + " " + rom() + "\n");
  const RunResult video = runBridge({"--print-command", rom(), "-video", "1"},
                                    (root_ / "bin").string(), root_, {config});
  EXPECT_EQ(video.output, mgba() + " -2 " + rom() + "\n") << "a mode asked for still counts";
}

TEST(BridgeWindowScale, TheLargestWholeScaleThatFitsTheUsableArea) {
  struct Case {
    std::optional<nirk::DesktopArea> usable;
    int scale;
  };
  const Case cases[] = {
      {std::nullopt, 3},  // no desktop to ask
      {nirk::DesktopArea{1280, 1024}, 6},
      {nirk::DesktopArea{1280, 994}, 6},   // a panel takes 30 rows
      {nirk::DesktopArea{3840, 2160}, 6},  // mGBA's largest
      {nirk::DesktopArea{1920, 1053}, 6},
      {nirk::DesktopArea{1366, 741}, 4},  // 5 would leave no room for the title bar
      {nirk::DesktopArea{1024, 768}, 5},
      {nirk::DesktopArea{800, 600}, 3},
      {nirk::DesktopArea{640, 480}, 3},
      {nirk::DesktopArea{320, 240}, 1},
      {nirk::DesktopArea{100, 100}, 1},  // too small for any: the smallest
      {nirk::DesktopArea{0, 0}, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nirk::scaleToFit(c.usable), c.scale)
        << (c.usable ? std::to_string(c.usable->width) + "x" + std::to_string(c.usable->height)
                     : "unknown");
  }
}

TEST(BridgeWindowScale, ReadsTheFullScreenSettingOfMgbasConfiguration) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},
      {"fullscreen=1\n", true},
      {"fullscreen = 1\r\n", true},
      {"fullscreen=0\n", false},
      {"[ports.sdl]\nfullscreen=1\n", true},
      {"[ports.qt]\nfullscreen=1\n", false},                 // another program's
      {"[gb.GAME]\nfullscreen=1\n", false},                  // one game's
      {"fullscreen=1\n[ports.sdl]\nfullscreen=0\n", false},  // the port's own wins
      {"[ports.sdl]\nfullscreen=0\n[ports.qt]\n", false},
      {"fullscreenx=1\nvolume=1\n", false},
  };
  for (const auto& [config, fullScreen] : cases) {
    EXPECT_EQ(nirk::configAsksForFullScreen(config), fullScreen) << config;
  }
}

}  // namespace
