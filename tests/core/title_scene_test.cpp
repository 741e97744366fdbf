// The title scene through the headless console: the calls it makes, its tones,
// captions and pacing, and what the screen shows at the end of each phase.

#include "core/title_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/main_menu.hpp"
#include "core/title_scene_phases.hpp"
#include "platform/headless/headless_console.hpp"
#include "support/call_recorder.hpp"
#include "support/golden.hpp"

namespace vanto {
namespace {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

// What the console records for one call, made on a console of its own, so the
// expectations do not depend on how the record spells the arguments.
template <typename Call>
testing::RecordedCall recorded(Call call) {
  HeadlessConsole reference;
  testing::CallRecorder recorder{reference};
  call(recorder);
  return recorder.calls().back();
}

// A fresh console as the main menu hands it to the scene: graphics mode set,
// screen cleared, no calls recorded yet.
class TitleSceneTest : public ::testing::Test {
 protected:
  TitleSceneTest() : state(console) {
    console.setGraphicsMode();
    console.clearScreen();
  }

  std::size_t indexOf(const testing::RecordedCall& call) const {
    const auto& calls = recorder.calls();
    return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }

  std::size_t occurrences(const testing::RecordedCall& call) const {
    const auto& calls = recorder.calls();
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
  }

  HeadlessConsole console;
  testing::CallRecorder recorder{console};
  ProgramState state;
};

testing::RecordedCall printed(const std::string& text) {
  return recorded([&](Console& c) { c.printLine(text); });
}

testing::RecordedCall located(int row, int column) {
  return recorded([&](Console& c) { c.locate(row, column); });
}

// The outline a fireball starts each frame with: its facing half at centre x.
testing::RecordedCall fireballArc(float x, int colour, bool facesRight) {
  const ArcAngles half = facesRight ? ArcAngles{4.71f, 1.57f} : ArcAngles{1.57f, 4.71f};
  return recorded([&](Console& c) { c.drawCircle(x, 210, 20, colour, half, 1.0f); });
}

// The box a frame of the right fireball ends with, at offset i.
testing::RecordedCall rightEraseBox(int i) {
  const float x = 486.0f - static_cast<float>(i);
  return recorded([&](Console& c) { c.drawBox(x + 21, 230, x + 22, 190, 0); });
}

TEST_F(TitleSceneTest, MakesTheSameCallsOfEachKindOnEveryEntry) {
  playTitleScene(recorder, state);

  struct Expected {
    const char* name;
    std::size_t count;
  };
  const Expected expected[] = {
      {"drawCircle", 4799}, {"drawLine", 2134}, {"drawBox", 388}, {"paint", 445},
      {"playTone", 32},     {"locate", 8},      {"printLine", 8}, {"clearScreen", 2},
      {"setTextColor", 0},  {"printText", 0},   {"pollKey", 0},   {"getBlock", 0},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(recorder.countCalls(e.name), e.count) << e.name;
  }
  EXPECT_EQ(recorder.calls().size(), 7816u);
  EXPECT_EQ(console.busyCounts(), 27'500 + 20'300);
}

TEST_F(TitleSceneTest, EveryReplayMakesTheIdenticalCallsAndTakesNoInput) {
  playTitleScene(recorder, state);
  const std::vector<testing::RecordedCall> first = recorder.calls();

  // A key waiting and a button held while the scene plays change nothing in it.
  console.queueKeys("x");
  console.queuePointer(PointerReading{1, 100, 100}, 5);
  console.clearScreen();
  recorder.clearCalls();
  playTitleScene(recorder, state);

  EXPECT_EQ(recorder.calls(), first);
  EXPECT_EQ(console.pointerReadingsLeft(), 5u);
  EXPECT_EQ(console.pollKey(), "x");
}

TEST_F(TitleSceneTest, PlaysTheTwoRisingRunsOfTones) {
  playTitleScene(console, state);

  std::vector<std::pair<float, float>> expected;
  for (int i = 1; i <= 23; ++i) expected.emplace_back(500.0f + 2 * i, 1.0f);
  for (int r = 0; r <= 8; ++r) expected.emplace_back(480.0f + 5 * r, (1500.0f + 5 * r) / 500.0f);

  const auto& tones = console.tones();
  ASSERT_EQ(tones.size(), expected.size());
  float totalTicks = 0;
  for (std::size_t k = 0; k < tones.size(); ++k) {
    EXPECT_FLOAT_EQ(tones[k].freqHz, expected[k].first) << "tone " << k;
    EXPECT_FLOAT_EQ(tones[k].ticks, expected[k].second) << "tone " << k;
    totalTicks += tones[k].ticks;
  }
  EXPECT_NEAR(totalTicks, 50.36f, 0.001f);
}

TEST_F(TitleSceneTest, ShowsEachCaptionOnceAtItsStepOfTheFireballs) {
  playTitleScene(recorder, state);
  const testing::RecordedCall superHaduken = printed("SUPER HADUKEN");
  const testing::RecordedCall pinicooo = printed("PINICOOO !!!!");
  ASSERT_EQ(occurrences(superHaduken), 1u);
  ASSERT_EQ(occurrences(pinicooo), 1u);
  const auto& calls = recorder.calls();

  // The first caption comes between the right fireball at rest, whose last call
  // blanks the columns behind it, and the left ball's first frame.
  const std::size_t first = indexOf(superHaduken);
  ASSERT_GE(first, 2u);
  EXPECT_EQ(calls[first - 1], located(10, 37));
  EXPECT_EQ(calls[first - 2], rightEraseBox(0));
  EXPECT_EQ(calls[first + 1], fireballArc(154, kBlue, true));

  // The shout follows the right ball's frame at i = 157 and comes before its
  // frame at i = 159; the left ball has stopped by then.
  const std::size_t shout = indexOf(pinicooo);
  EXPECT_EQ(calls[shout - 1], located(5, 10));
  EXPECT_EQ(calls[shout - 2], rightEraseBox(157));
  EXPECT_EQ(calls[shout + 1], recorded([](Console& c) { c.drawLine(102, 165, 106, 165, 0); }));
  EXPECT_EQ(calls[shout + 2],
            recorded([](Console& c) { c.drawCircle(103, 165, 3, kYellow, kFullCircle, 1.0f); }));
  EXPECT_EQ(calls[shout + 3], fireballArc(486 - 159 + 1, kYellow, false));

  // Between the two: 78 frames of the left ball (i = 1 to 155) and 79 of the
  // right (i = 1 to 157), 20 calls each, and the shout's locate.
  EXPECT_EQ(shout - first, 1 + (78 + 79) * 20 + 1u);
}

TEST_F(TitleSceneTest, TheLeftFireballStopsHalfWay) {
  playTitleScene(recorder, state);
  // Its last frame is at offset 155: arcs centred at 308 and 309.
  EXPECT_EQ(occurrences(fireballArc(309, kBlue, true)), 1u);
  EXPECT_EQ(occurrences(fireballArc(310, kBlue, true)), 0u);
  EXPECT_EQ(occurrences(fireballArc(311, kBlue, true)), 0u);
  // The right one runs on to offset 539, far off the raster.
  EXPECT_EQ(occurrences(fireballArc(486 - 539, kYellow, false)), 1u);
}

TEST_F(TitleSceneTest, LeavesTheCursorBelowTheShoutAndTheColourAsItFoundIt) {
  console.setTextColor(10);
  playTitleScene(console, state);
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.foreground(), 10);
}

TEST_F(TitleSceneTest, DrawsBodiesAndTextInTheColourItFinds) {
  console.setTextColor(10);
  title::playGathering(console, state.rightAccentColor);
  const Raster& r = console.raster();
  EXPECT_EQ(r.pixel(95, 220), 10);            // the left fighter's body
  EXPECT_EQ(r.pixel(545, 220), 10);           // the right fighter's
  EXPECT_EQ(r.pixel(95, 160 - 15), kYellow);  // the heads are always yellow

  // "MELDAX" at row 3, column 2: some pixel of its first cell is lit in colour 10.
  bool lit = false;
  for (int y = 32; y < 48; ++y) {
    for (int x = 8; x < 16; ++x) lit = lit || r.pixel(x, y) == 10;
  }
  EXPECT_TRUE(lit);
}

TEST_F(TitleSceneTest, TheRightAccentColourTintsTheRightFighterOnly) {
  state.rightAccentColor = 13;
  title::playGathering(console, state.rightAccentColor);
  const Raster& r = console.raster();
  EXPECT_EQ(r.pixel(525, 240), 13);  // the right fighter's lit fists
  EXPECT_EQ(r.pixel(565, 240), 13);
  EXPECT_EQ(r.pixel(75, 240), kBlue);
  EXPECT_EQ(r.pixel(115, 240), kBlue);
}

// Counts the pixels that are not black: a paint that leaked out of its shape
// would flood a large part of the screen.
int litPixels(const Raster& r) {
  int lit = 0;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) lit += r.pixel(x, y) != kBlack;
  }
  return lit;
}

void expectBlackAroundTheFighters(const Raster& r) {
  EXPECT_LT(litPixels(r), Raster::kWidth * Raster::kHeight / 20);
  for (auto [x, y] : {std::pair{0, 479},
                      {639, 479},
                      {320, 240},
                      {320, 100},
                      {95, 400},
                      {545, 400},
                      {250, 60},
                      {400, 300}}) {
    EXPECT_EQ(r.pixel(x, y), kBlack) << x << "," << y;
  }
}

void expectFullBar(const Raster& r, int x0) {
  EXPECT_EQ(r.pixel(x0, 1), kWhite);
  EXPECT_EQ(r.pixel(x0 + 200, 21), kWhite);
  EXPECT_EQ(r.pixel(x0 + 1, 2), kLightRed);
  for (int x = x0 + 2; x < x0 + 199; x += 16) EXPECT_EQ(r.pixel(x, 11), kLightRed) << x;
}

TEST_F(TitleSceneTest, EndOfTheGathering) {
  title::playGathering(console, state.rightAccentColor);
  const Raster& r = console.raster();
  expectBlackAroundTheFighters(r);
  expectFullBar(r, 1);
  expectFullBar(r, 431);
  // The fists have taken their fighters' accent colours.
  EXPECT_EQ(r.pixel(75, 240), kBlue);
  EXPECT_EQ(r.pixel(565, 240), kYellow);
  testing::expectMatchesGolden(r, "title_gathering_end");
}

TEST_F(TitleSceneTest, EndOfTheWindUp) {
  title::playGathering(console, state.rightAccentColor);
  title::playWindUp(console);
  const Raster& r = console.raster();
  expectBlackAroundTheFighters(r);
  expectFullBar(r, 1);
  expectFullBar(r, 431);
  // The grown balls are concentric outlines, blue on the left, yellow on the right.
  EXPECT_EQ(r.pixel(65, 207), kBlue);
  EXPECT_EQ(r.pixel(65 + 8, 207), kBlue);
  EXPECT_EQ(r.pixel(575, 207), kYellow);
  EXPECT_EQ(r.pixel(575 - 8, 207), kYellow);
  testing::expectMatchesGolden(r, "title_wind_up_end");
}

TEST_F(TitleSceneTest, LastFrameOfTheScene) {
  playTitleScene(console, state);
  const Raster& r = console.raster();
  expectBlackAroundTheFighters(r);

  // The left bar is drained to black inside its white frame.
  EXPECT_EQ(r.pixel(1, 1), kWhite);
  EXPECT_EQ(r.pixel(201, 21), kWhite);
  for (int x = 2; x <= 200; ++x) {
    for (int y : {2, 10, 20}) ASSERT_EQ(r.pixel(x, y), kBlack) << x << "," << y;
  }
  // The right bar is full.
  expectFullBar(r, 431);

  // The right ball has wiped the band y = 190..230 left of x = 508.
  for (int x = 0; x <= 508; x += 7) {
    for (int y = 190; y <= 230; y += 5) ASSERT_EQ(r.pixel(x, y), kBlack) << x << "," << y;
  }
  // The left fighter's mouth is open: a yellow ring under its eye.
  EXPECT_EQ(r.pixel(103, 168), kYellow);
  EXPECT_EQ(r.pixel(103, 165), kBlack);
  testing::expectMatchesGolden(r, "title_scene_end");
}

TEST_F(TitleSceneTest, TheMenuOverTheLastFrame) {
  programStart(console, state);
  // No pointer readings: the menu is drawn, then its first poll runs out.
  EXPECT_THROW(mainMenu(console, state), ScriptExhausted);
  testing::expectMatchesGolden(console.raster(), "title_menu_over_scene");
}

// Console time the scene takes, phase by phase. The window sleeps to keep up
// with it, so these are the durations a user sees.
TEST_F(TitleSceneTest, PlaysForAboutSixSeconds) {
  const double start = console.consoleTime();
  title::playGathering(console, state.rightAccentColor);
  const double gathered = console.consoleTime();
  title::playWindUp(console);
  const double woundUp = console.consoleTime();
  title::playFireballs(console, state.rightAccentColor);
  const double end = console.consoleTime();

  const double gathering = gathered - start;
  const double windUp = woundUp - gathered;
  const double fireballs = end - woundUp;
  const double whole = end - start;

  // Within a tenth of what the scene is meant to take...
  EXPECT_NEAR(gathering, 1.3, 0.13);
  EXPECT_NEAR(windUp, 1.4, 0.14);
  EXPECT_NEAR(fireballs, 3.5, 0.35);
  EXPECT_NEAR(whole, 6.2, 0.62);
  // ...and pinned to what it takes now. The gathering waits for its 23 tones of
  // one tick; the wind-up for eight of its nine three-tick tones, the last one
  // sounding on into the fireballs, which are 7068 drawing calls.
  EXPECT_NEAR(gathering, 1.3148, 0.0005);
  EXPECT_NEAR(windUp, 1.3831, 0.0005);
  EXPECT_NEAR(fireballs, 7068 * 0.0005, 1e-9);
  EXPECT_NEAR(whole, 6.2319, 0.0005);
}

}  // namespace
}  // namespace vanto
