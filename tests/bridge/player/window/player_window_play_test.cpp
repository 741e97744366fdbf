// The game window's loop with a game of the test's own, on SDL's offscreen
// video driver: a key pressed after one refresh reaches the game at the very
// next, the window's keys reach the game's states and pictures, the engine's
// messages are taken, -sound 0 and -nojoy leave the sound card and the
// controllers alone, and every way out (Escape, closing the window, SIGTERM,
// SIGHUP) flushes the battery save and ends with the game's status.

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bridge/player/window/windowed_play.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_folder.hpp"

namespace nirk::player {
namespace {

SDL_Window* gameWindow();

class ScriptedGame : public WindowedGame {
 public:
  // Runs at each refresh, with the refresh's number (from 1) and its buttons.
  std::function<void(int refresh, PadState pad)> onRefresh;
  bool sound = false;
  bool controllers = false;
  int status = 0;

  std::vector<PadState> pads;
  std::vector<std::string> calls;
  std::vector<std::string> titles;  // the window's, at each call
  bool subsystemsSeen = false;
  Uint32 audioSeen = 0;
  Uint32 controllersSeen = 0;
  int flushes = 0;

  ScriptedGame() : frame_(320 * 224, 0x336699) {}
  // The picture's size from now on.
  void resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  bool rewinds = true;
  int rewound = 0;
  int rewindLimit = 1000;  // the steps back the game keeps
  std::function<void(int step)> onRewind;
  void changeVolume(int steps) override { record("volume " + std::to_string(steps)); }
  void nextPalette() override { record("palette"); }
  void toggleGhosting() override { record("ghosting"); }
  bool canRewind() const override { return rewinds; }
  bool rewindRefresh() override {
    if (rewound == rewindLimit) return false;
    ++rewound;
    if (onRewind) onRewind(rewound);
    return true;
  }
  void runRefresh(PadState pad, double) override {
    pads.push_back(pad);
    if (!subsystemsSeen) {
      audioSeen = SDL_WasInit(SDL_INIT_AUDIO);
      controllersSeen = SDL_WasInit(SDL_INIT_GAMECONTROLLER);
      subsystemsSeen = true;
    }
    if (onRefresh) onRefresh(static_cast<int>(pads.size()), pad);
  }
  Picture picture() const override { return {frame_.data(), width_, height_, true}; }
  void takeSound(std::vector<std::int16_t>& samples) override {
    samples.insert(samples.end(), 2 * 800, 0);
  }
  double refreshRate() const override { return 60; }
  bool noDelay() const override { return true; }  // the test runs as fast as it can
  bool soundOn() const override { return sound; }
  bool controllersIgnored() const override { return !controllers; }
  std::string title() const override { return "TESTE"; }
  bool saveState(int slot) override { return record("save " + std::to_string(slot)); }
  bool loadState(int slot) override { return record("load " + std::to_string(slot)); }
  bool saveScreenshot() override { return record("picture"); }
  void flushBattery() override { ++flushes; }
  std::vector<std::string> takeMessages() override {
    std::vector<std::string> lines;
    lines.swap(messages_);
    return lines;
  }
  int exitStatus() const override { return status; }

 private:
  bool record(const std::string& call) {
    calls.push_back(call);
    titles.push_back(SDL_GetWindowTitle(gameWindow()));
    messages_.push_back(call + " feito");
    return true;
  }
  std::vector<std::uint32_t> frame_;
  int width_ = 320;
  int height_ = 200;
  std::vector<std::string> messages_;
};

// The game's window, there is only one.
SDL_Window* gameWindow() {
  for (Uint32 id = 1; id < 100; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

void pushKey(SDL_Keycode key, Uint16 modifiers, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void tapKey(SDL_Keycode key, Uint16 modifiers = 0) {
  pushKey(key, modifiers, true);
  pushKey(key, modifiers, false);
}

class WindowedPlay : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }
};

TEST_F(WindowedPlay, AKeyPressedAfterARefreshReachesTheGameAtTheNextAndEscapeEnds) {
  ScriptedGame game;
  game.status = 3;
  game.onRefresh = [](int refresh, PadState) {
    if (refresh == 3) pushKey(SDLK_x, 0, true);
    if (refresh == 6) pushKey(SDLK_x, 0, false);
    if (refresh == 8) tapKey(SDLK_ESCAPE);
  };
  EXPECT_EQ(playGameInWindow(game), 3);
  ASSERT_GE(game.pads.size(), 8u);
  EXPECT_EQ(game.pads[2], PadState{0});  // refresh 3
  EXPECT_EQ(game.pads[3], PadState{kPadA});
  EXPECT_EQ(game.pads[5], PadState{kPadA});
  EXPECT_EQ(game.pads[6], PadState{0});
  EXPECT_EQ(game.pads.size(), 8u);  // Escape ends before another refresh
  EXPECT_GE(game.flushes, 1);
}

TEST_F(WindowedPlay, TheWindowOpensByTheRuleAndFollowsTheFrameWhenItGrows) {
  // The offscreen driver's desktop is 1024x768.
  ScriptedGame game;
  std::vector<std::pair<int, int>> sizes;
  std::string title;
  game.onRefresh = [&](int refresh, PadState) {
    int width = 0, height = 0;
    SDL_GetWindowSize(gameWindow(), &width, &height);
    if (refresh == 1) {
      sizes.emplace_back(width, height);
      title = SDL_GetWindowTitle(gameWindow());
      game.resize(320, 224);  // the Super Game Boy's border came
    }
    if (refresh == 3) {
      sizes.emplace_back(width, height);
      tapKey(SDLK_ESCAPE);
    }
  };
  playGameInWindow(game);
  EXPECT_EQ(title, "TESTE");
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{960, 600}, {960, 672}}));
}

TEST_F(WindowedPlay, TheWindowsKeysSaveAndLoadStatesAndTakePictures) {
  ScriptedGame game;
  game.onRefresh = [](int refresh, PadState) {
    if (refresh == 2) {
      tapKey(SDLK_F3, KMOD_LSHIFT);
      tapKey(SDLK_F5);
      tapKey(SDLK_F12);
      tapKey(SDLK_F10);
      tapKey(SDLK_g);
      tapKey(SDLK_MINUS);
      tapKey(SDLK_EQUALS, KMOD_LSHIFT);
      tapKey(SDLK_F7, KMOD_LCTRL);
    }
    if (refresh == 4) tapKey(SDLK_ESCAPE);
  };
  playGameInWindow(game);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"save 3", "load 5", "picture", "palette",
                                                  "ghosting", "volume -1", "volume 1", "load 7"}));
}

TEST_F(WindowedPlay, PausedTheGameRunsNoRefreshUntilPIsPressedAgain) {
  ScriptedGame game;
  int refreshesWhilePaused = 0;
  bool paused = false;
  game.onRefresh = [&](int refresh, PadState) {
    if (paused) ++refreshesWhilePaused;
    if (refresh == 2) {
      tapKey(SDLK_p);
      paused = true;
      // Handled while paused: the pause holds, then P again lets it go.
      SDL_AddTimer(
          50,
          [](Uint32, void* flag) -> Uint32 {
            *static_cast<bool*>(flag) = false;
            tapKey(SDLK_p);
            return 0;
          },
          &paused);
    }
    if (refresh == 3) tapKey(SDLK_ESCAPE);
  };
  playGameInWindow(game);
  EXPECT_EQ(refreshesWhilePaused, 0);
  EXPECT_EQ(game.pads.size(), 3u);
}

// N while paused runs one refresh at a time, and the pause holds.
TEST_F(WindowedPlay, NWhilePausedRunsOneRefreshAndNOtherwiseNothing) {
  ScriptedGame game;
  std::vector<std::string> titles;
  game.onRefresh = [&](int refresh, PadState) {
    titles.push_back(SDL_GetWindowTitle(gameWindow()));
    if (refresh == 2) {
      tapKey(SDLK_n);  // not paused: nothing more than the refresh due
      tapKey(SDLK_p);
      tapKey(SDLK_n);
    }
    if (refresh == 3) tapKey(SDLK_n, 0);
    if (refresh == 4) tapKey(SDLK_ESCAPE);
  };
  testing::internal::CaptureStdout();
  playGameInWindow(game);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.pads.size(), 4u);
  EXPECT_EQ(titles, (std::vector<std::string>{"TESTE", "TESTE", "TESTE (pausa)", "TESTE (pausa)"}));
}

// M turns the sound off and on, and where no device plays, says there is
// nothing to turn on; Shift+Tab runs ahead until pressed again.
TEST_F(WindowedPlay, MAndShiftTabSayWhatTheyChanged) {
  for (const bool sound : {true, false}) {
    ScriptedGame game;
    game.sound = sound;
    game.onRefresh = [](int refresh, PadState) {
      if (refresh == 2) {
        tapKey(SDLK_m);
        tapKey(SDLK_TAB, KMOD_LSHIFT);
      }
      if (refresh == 3) {
        tapKey(SDLK_m);
        tapKey(SDLK_TAB, KMOD_RSHIFT);
      }
      if (refresh == 4) tapKey(SDLK_ESCAPE);
    };
    testing::internal::CaptureStdout();
    playGameInWindow(game);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, sound ? "Som desligado (M liga)\nAcelerado (Shift+Tab volta ao normal)\n"
                            "Som ligado\nVelocidade normal\n"
                          : "Sem som neste jogo: nada a ligar\nAcelerado (Shift+Tab volta ao "
                            "normal)\nSem som neste jogo: nada a ligar\nVelocidade normal\n");
  }
}

// L turns the dot matrix on and off; below scale 3 it says where it shows.
TEST_F(WindowedPlay, LSaysWhetherTheDotMatrixShows) {
  for (const bool narrow : {false, true}) {
    ScriptedGame game;
    if (narrow) game.resize(360, 144);  // scale 2 on the offscreen desktop
    game.onRefresh = [](int refresh, PadState) {
      if (refresh == 2) tapKey(SDLK_l);
      if (refresh == 3) tapKey(SDLK_l);
      if (refresh == 4) tapKey(SDLK_ESCAPE);
    };
    testing::internal::CaptureStdout();
    playGameInWindow(game);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(narrow ? "A imagem em pontos só aparece da escala 3 em diante\n"
                                 : "Imagem em pontos (L volta aos quadrados)\n") +
                  "Imagem em quadrados\n");
  }
}

TEST_F(WindowedPlay, WhilePausedTheTitleSaysSo) {
  ScriptedGame game;
  game.onRefresh = [](int refresh, PadState) {
    if (refresh == 2) {
      tapKey(SDLK_p);
      tapKey(SDLK_F12);
      tapKey(SDLK_p);
    }
    if (refresh == 3) {
      tapKey(SDLK_F12);
      tapKey(SDLK_ESCAPE);
    }
  };
  playGameInWindow(game);
  EXPECT_EQ(game.titles, (std::vector<std::string>{"TESTE (pausa)", "TESTE"}));
}

TEST_F(WindowedPlay, HeldBackquoteRunsTheGameBackwardsUntilLetGo) {
  ScriptedGame game;
  game.rewindLimit = 5;
  game.onRefresh = [](int refresh, PadState) {
    if (refresh == 2) pushKey(SDLK_BACKQUOTE, 0, true);
    if (refresh == 3) tapKey(SDLK_ESCAPE);
  };
  // Held on past the last state kept, the way back says so once and waits.
  game.onRewind = [&](int step) {
    if (step == 5) {
      SDL_AddTimer(
          100,
          [](Uint32, void*) -> Uint32 {
            pushKey(SDLK_BACKQUOTE, 0, false);
            return 0;
          },
          nullptr);
    }
  };
  testing::internal::CaptureStdout();
  playGameInWindow(game);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.rewound, 5);
  EXPECT_EQ(game.pads.size(), 3u) << "no refresh forwards while it runs backwards";
  EXPECT_EQ(said, "Volta no tempo: nada mais antigo guardado\n");
}

TEST_F(WindowedPlay, ACoreThatCannotKeepItsStateSaysSoAtTheBackquote) {
  ScriptedGame game;
  game.rewinds = false;
  game.onRefresh = [](int refresh, PadState) {
    if (refresh == 2) pushKey(SDLK_BACKQUOTE, 0, true);
    if (refresh == 4) pushKey(SDLK_BACKQUOTE, 0, false);
    if (refresh == 5) tapKey(SDLK_ESCAPE);
  };
  testing::internal::CaptureStdout();
  playGameInWindow(game);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(game.rewound, 0);
  EXPECT_EQ(game.pads.size(), 5u) << "the game plays on forwards";
  EXPECT_EQ(said, "Este núcleo não guarda estados: não volta no tempo\n");
}

TEST_F(WindowedPlay, WithoutSoundAndControllersNeitherIsTaken) {
  ScriptedGame game;
  game.onRefresh = [](int refresh, PadState) {
    if (refresh == 1) tapKey(SDLK_ESCAPE);
  };
  playGameInWindow(game);
  EXPECT_EQ(game.audioSeen, 0u);
  EXPECT_EQ(game.controllersSeen, 0u);

  ScriptedGame withBoth;
  withBoth.sound = true;
  withBoth.controllers = true;
  withBoth.onRefresh = game.onRefresh;
  playGameInWindow(withBoth);
  EXPECT_NE(withBoth.audioSeen, 0u);
  EXPECT_NE(withBoth.controllersSeen, 0u);
}

// With no sound device to be had (ALSA with nothing configured), what the
// sound libraries say while they are tried stays off the standard error, and
// one line of ours says it on the standard output, as the window's other lines.
TEST_F(WindowedPlay, WithoutASoundDeviceOneLineOfOursSaysSoAndTheLibrariesKeepQuiet) {
  vanto::testing::TempFolder temp;
  vanto::testing::writeFile(temp.path() / "empty.conf", "");
  const vanto::testing::ScopedEnvironment alsa("SDL_AUDIODRIVER", "alsa");
  const vanto::testing::ScopedEnvironment configuration("ALSA_CONFIG_PATH",
                                                        (temp.path() / "empty.conf").string());
  ScriptedGame game;
  game.sound = true;
  game.onRefresh = [](int refresh, PadState) {
    if (refresh == 3) tapKey(SDLK_ESCAPE);
  };
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  playGameInWindow(game);
  const std::string said = testing::internal::GetCapturedStdout();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "");
  EXPECT_EQ(said, "Sem som: nenhum dispositivo de som pôde ser aberto\n");
  EXPECT_EQ(game.pads.size(), 3u) << "the game plays on, silent";
}

TEST_F(WindowedPlay, ClosingTheWindowEndsTheGameWithItsSaveFlushed) {
  ScriptedGame game;
  game.onRefresh = [](int refresh, PadState) {
    if (refresh != 2) return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
  };
  playGameInWindow(game);
  EXPECT_EQ(game.pads.size(), 2u);
  EXPECT_GE(game.flushes, 1);
}

// A game whose picture is in two layers, as the session gives it: the core's
// own 160x144 pixels of RGB565 over a frame of another colour; paced as a game
// plays.
class CoreDrawnGame : public ScriptedGame {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 144;
  static constexpr std::uint32_t kUnder = 0x336699;
  CoreDrawnGame() : under_(320 * 200, kUnder), core_(kWidth * kHeight, 0x001F) {}  // blue
  void paint(int x, int y, std::uint16_t rgb565) { core_[y * kWidth + x] = rgb565; }
  PictureLayers layers() const override {
    return {{under_.data(), 320, 200, true},
            {reinterpret_cast<const std::uint8_t*>(core_.data()), PixelFormat::Rgb565, kWidth,
             kHeight, kWidth * 2, 80, 28}};
  }
  bool noDelay() const override { return false; }

 private:
  std::vector<std::uint32_t> under_;
  std::vector<std::uint16_t> core_;
};

// The colour the window shows at the centre of frame pixel (x, y), at the
// scale of the offscreen desktop's window (3, no bars).
std::uint32_t shownAt(int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(gameWindow());
  if (!surface || SDL_LockSurface(surface) != 0) return 0xDEADBEEF;
  const auto* row = reinterpret_cast<const std::uint8_t*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(3 * y + 1) * surface->pitch;
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, row + 4 * (3 * x + 1), 4);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  SDL_UnlockSurface(surface);
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

// Only the part that changed is drawn again: what the window shows after a
// few rows and a lone pixel changed, and then two pixels at the ends of a
// narrow part, is the new picture everywhere, and the frame around the game's
// picture stands.
TEST_F(WindowedPlay, ThePartThatChangedIsDrawnAndTheRestStands) {
  CoreDrawnGame game;
  std::vector<std::uint32_t> first, second;
  const auto look = [](std::vector<std::uint32_t>& into) {
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0},
                                                               {79, 100},
                                                               {80, 28},
                                                               {239, 171},
                                                               {100, 38},
                                                               {100, 41},
                                                               {90, 128},
                                                               {91, 128},
                                                               {240, 100},
                                                               {319, 199}}) {
      into.push_back(shownAt(x, y));
    }
  };
  game.onRefresh = [&](int refresh, PadState) {
    if (refresh == 2) {
      look(first);
      for (int y = 10; y <= 12; ++y) {
        for (int x = 0; x < CoreDrawnGame::kWidth; ++x) game.paint(x, y, 0xF800);  // red
      }
      game.paint(10, 100, 0xFFFF);  // white
    }
    if (refresh == 3) {
      game.paint(70, 50, 0x07E0);  // green
      game.paint(75, 60, 0x07E0);
    }
    if (refresh == 4) {
      look(second);
      for (const auto& [x, y] : std::vector<std::pair<int, int>>{{150, 78}, {155, 88}, {156, 88}}) {
        second.push_back(shownAt(x, y));
      }
      tapKey(SDLK_ESCAPE);
    }
  };
  playGameInWindow(game);
  const std::uint32_t under = CoreDrawnGame::kUnder, blue = 0x0000FF, red = 0xFF0000;
  EXPECT_EQ(first, (std::vector<std::uint32_t>{under, under, blue, blue, blue, blue, blue, blue,
                                               under, under}));
  EXPECT_EQ(second, (std::vector<std::uint32_t>{under, under, blue, blue, red, blue, 0xFFFFFF, blue,
                                                under, under, 0x00FF00, 0x00FF00, blue}));
}

// A stop signal's flag stays set for the process, so each runs in a child.
class WindowedPlayStopped : public WindowedPlay, public testing::WithParamInterface<int> {};

TEST_P(WindowedPlayStopped, AStopSignalEndsTheGameWithItsSaveFlushed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int signal = GetParam();
  EXPECT_EXIT(
      {
        ScriptedGame game;
        game.status = 5;
        game.onRefresh = [signal](int refresh, PadState) {
          if (refresh == 3) std::raise(signal);
        };
        const int status = playGameInWindow(game);
        std::exit(status == 5 && game.flushes >= 1 && game.pads.size() == 3 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowedPlayStopped, testing::Values(SIGTERM, SIGHUP, SIGINT));

}  // namespace
}  // namespace nirk::player
