// The console's services over the raster: drawing arguments, console time, the
// tone queue, random numbers, keys, the scripted pointer, the call record,
// runShell and program end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console_base/console_time.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/headless/png_image.hpp"
#include "platform/keys.hpp"
#include "platform/text/cp850.hpp"
#include "support/call_recorder.hpp"
#include "support/cell_reader.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

using console_time::kBusyCountSeconds;
using console_time::kDrawCallSeconds;

// Checks the headless console's services by calling them and reading back what it keeps: pixels,
// console time, tones, queued keys and pointer readings. Time here is computed, not measured:
// drawing calls, busy delays and waits between tones move it on by known amounts, so the results
// are exact and do not depend on the machine. Calls go either straight to the console or through
// the recorder, which passes them on and notes them as text. Input has to be queued before the
// call that reads it; a wait with nothing queued throws ScriptExhausted.
class ConsoleServices : public ::testing::Test {
 protected:
  void SetUp() override { console.setGraphicsMode(); }
  int pixel(int x, int y) const { return console.raster().pixel(x, y); }

  // Declared before the recorder, which is built from it: members are constructed in this order
  // and destroyed in reverse, so the recorder does not outlive its console.
  HeadlessConsole console;
  // For the tests of the call record: every call through it reaches the console.
  testing::CallRecorder recorder{console};
};

// ---- drawing ----

TEST_F(ConsoleServices, CoordinatesRoundToTheNearestPixelHalvesAwayFromZero) {
  // Both ends are the same point, so one pixel is drawn: 10.5 goes up to 11 and 20.49 down to 20.
  // The blank pixel at x = 10 rules out truncation and rounding halves to even.
  console.drawLine(10.5f, 20.49f, 10.5f, 20.49f, 9);
  EXPECT_EQ(pixel(11, 20), 9);
  EXPECT_EQ(pixel(10, 20), 0);
  // A slightly negative coordinate still lands on the screen: -0.4 rounds to 0.
  console.drawLine(-0.4f, 30.6f, -0.4f, 30.6f, 9);
  EXPECT_EQ(pixel(0, 31), 9);
}

TEST_F(ConsoleServices, TheDefaultColourIsTheForeground) {
  console.setTextColor(4);
  console.drawLine(0, 0, 9, 0, kDefaultColour);
  console.drawBox(20, 20, 30, 30, kDefaultColour);
  console.drawCircle(100, 100, 5, kDefaultColour, kFullCircle, 1);
  EXPECT_EQ(pixel(5, 0), 4);
  EXPECT_EQ(pixel(20, 25), 4);
  EXPECT_EQ(pixel(105, 100), 4);
}

TEST_F(ConsoleServices, PaintsBorderDefaultsToThePaintColour) {
  console.drawBox(10, 10, 20, 20, 5);
  // With no border given, the fill stops at its own colour, 5, which is the colour of the box. Any
  // other box colour would let it run out.
  console.paint(15, 15, 5, kDefaultColour);
  EXPECT_EQ(pixel(15, 15), 5);
  EXPECT_EQ(pixel(25, 15), 0);  // stopped at the box

  console.drawBox(40, 10, 50, 20, 2);
  // Here the border differs from the paint: the fill covers the inside with 6 but leaves the
  // outline itself in 2.
  console.paint(45, 15, 6, 2);
  EXPECT_EQ(pixel(45, 15), 6);
  EXPECT_EQ(pixel(40, 15), 2);
  EXPECT_EQ(pixel(55, 15), 0);
}

TEST_F(ConsoleServices, CircleVerticalRadiusIsRadiusTimesAspect) {
  console.drawCircle(200, 200, 20, 11, kFullCircle, 0.5f);
  // The horizontal radius stays 20, reaching x = 220; the vertical one is 20 * 0.5 = 10, reaching
  // y = 190, so y = 180 stays blank.
  EXPECT_EQ(pixel(220, 200), 11);
  EXPECT_EQ(pixel(200, 190), 11);
  EXPECT_EQ(pixel(200, 180), 0);
}

TEST_F(ConsoleServices, BlocksCopyBackWithAPlainCopy) {
  // Only the outline is 7; the inside of the 4 by 4 block stays 0, and that is what tells a copy
  // from a combination later on.
  console.drawBox(0, 0, 3, 3, 7);
  BlockBuffer block;
  console.getBlock(0, 0, 3, 3, block);
  console.drawBox(100, 100, 103, 103, 1);
  console.paint(101.4f, 101.4f, 1, kDefaultColour);  // solid 1 under the block
  console.putBlock(100.4f, 100.4f, block, 3);
  // The block's corner comes through as 7, where an XOR with the 1 beneath would give 6. Its inner
  // 0 must wipe the 1 as well, which neither OR nor XOR would do.
  EXPECT_EQ(pixel(100, 100), 7);
  EXPECT_EQ(pixel(101, 101), 0);  // replaced, not combined
}

// ---- console time ----

TEST_F(ConsoleServices, EachDrawingCallCostsTheSameConsoleTime) {
  BlockBuffer block;
  console.drawLine(0, 0, 1, 1, 1);
  console.drawBox(0, 0, 1, 1, 1);
  console.drawCircle(5, 5, 2, 1, kFullCircle, 1);
  console.paint(5, 5, 1, kDefaultColour);
  console.getBlock(0, 0, 1, 1, block);
  console.putBlock(0, 0, block, 3);
  console.printText("a long text that costs the same as a short one");
  console.printLine("b");
  // Eight calls were made above, each charged once, whatever the size of the shape or the length
  // of the text.
  EXPECT_DOUBLE_EQ(console.consoleTime(), 8 * kDrawCallSeconds);

  // Set-up calls cost nothing.
  console.locate(3, 3);
  console.setTextColor(2);
  console.clearScreen();
  console.random();
  console.pollKey();
  EXPECT_DOUBLE_EQ(console.consoleTime(), 8 * kDrawCallSeconds);
}

TEST_F(ConsoleServices, BusyDelaysCostTimeButAreNoRecordedCall) {
  recorder.busyDelay(1000);
  recorder.busyDelay(250);
  // A negative count adds nothing and takes nothing back, so the total is 1000 + 250 = 1250.
  recorder.busyDelay(-5);
  EXPECT_DOUBLE_EQ(console.consoleTime(), 1250 * kBusyCountSeconds);
  EXPECT_EQ(console.busyCounts(), 1250);
  EXPECT_TRUE(recorder.calls().empty());
}

// ---- tones ----

TEST_F(ConsoleServices, TonesQueueOnTheConsoleClockWithoutOverlap) {
  // 18.2f is not exactly the double 18.2, so the quotient is not exactly 1; computing it the same
  // way keeps the comparisons below tight.
  const double firstEnd = 18.2f / 18.2;  // about 1 s: ticks are floats
  console.playTone(440, 18.2f);          // starts at once
  EXPECT_DOUBLE_EQ(console.consoleTime(), 0.0);
  console.drawLine(0, 0, 1, 1, 1);  // drawing goes on while it sounds
  console.playTone(880, 9.1f);      // waits for the first to end
  // A tone that has to wait moves the clock to the end of the one before. The time of the line
  // drawn meanwhile lies within that wait and is not added on top.
  EXPECT_DOUBLE_EQ(console.consoleTime(), firstEnd);
  console.busyDelay(100000);  // 1 s: the second tone has ended meanwhile
  console.playTone(220, 1);
  // The second tone lasts 9.1 / 18.2, about half a second, so after the delay the third starts at
  // once. Its own tick is not in the time: playTone returns when a tone starts, not when it ends.
  EXPECT_DOUBLE_EQ(console.consoleTime(), firstEnd + 1.0);

  const std::vector<RecordedTone>& tones = console.tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].freqHz, 440.0f);
  EXPECT_EQ(tones[0].ticks, 18.2f);
  EXPECT_DOUBLE_EQ(tones[0].startTime, 0.0);
  EXPECT_EQ(tones[1].freqHz, 880.0f);
  EXPECT_EQ(tones[1].ticks, 9.1f);
  EXPECT_DOUBLE_EQ(tones[1].startTime, firstEnd);
  EXPECT_EQ(tones[2].ticks, 1.0f);
  EXPECT_DOUBLE_EQ(tones[2].startTime, firstEnd + 1.0);
}

TEST_F(ConsoleServices, ToneDurationsAreTicksOverTheTimerRate) {
  console.playTone(1000, 2);
  console.playTone(1000, 3);
  // The third call is there to make the clock wait for the first two: 2 + 3 = 5 ticks, about 0.275
  // s. A tone of zero length is still recorded, with its start time.
  console.playTone(1000, 0);
  EXPECT_NEAR(console.consoleTime(), 5 / 18.2, 1e-9);
  EXPECT_NEAR(console.tones()[2].startTime, 5 / 18.2, 1e-9);
}

// ---- random numbers ----

TEST_F(ConsoleServices, RandomSequenceStartsWithThePinnedValues) {
  const std::vector<float> expected = {0.7055475115776062f,  0.5334240198135376f,
                                       0.5795186161994934f,  0.289562463760376f,
                                       0.30194801092147827f, 0.7747400999069214f};
  // Compared exactly, not within a tolerance: a change in the generator's arithmetic, or one extra
  // draw before the first, breaks the sequence.
  for (float value : expected) EXPECT_EQ(console.random(), value);
}

TEST_F(ConsoleServices, RandomSequenceIsTheSameForEveryConsoleAndStaysInRange) {
  HeadlessConsole other;
  double sum = 0;
  const int count = 1 << 16;
  for (int i = 0; i < count; ++i) {
    float value = console.random();
    // The two consoles draw in turn, so a generator shared between them would hand out different
    // values here.
    ASSERT_EQ(value, other.random()) << i;
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    sum += value;
  }
  // For 65536 even draws the mean strays by only about 0.001, so 0.01 leaves ample room while
  // still catching a skewed generator.
  EXPECT_NEAR(sum / count, 0.5, 0.01);
}

// ---- keys ----

TEST_F(ConsoleServices, PollKeyNeverWaitsAndGivesCodePage850Bytes) {
  EXPECT_EQ(console.pollKey(), "");
  console.queueKeys("aé€");
  console.queueKey(keys::kEnter);
  // 72 is the code of "H": a special key comes back as two bytes, a zero and then that character.
  console.queueKey(keys::kSpecialBase + 72);
  EXPECT_EQ(console.pollKey(), "a");
  EXPECT_EQ(console.pollKey(), cp850::fromUtf8("é"));
  EXPECT_EQ(console.pollKey(), "\r");  // the euro sign is no key of the code page
  // The length is given because a string built from the literal alone would end at the leading
  // zero byte and be empty.
  EXPECT_EQ(console.pollKey(), std::string("\0H", 2));
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleServices, WaitForKeyConsumesOneKeyAndAnUnscriptedWaitEndsTheTest) {
  console.queueKeys("xy");
  console.waitForKey();
  EXPECT_EQ(console.keysLeft(), 1u);
  console.waitForKey();
  // A real console would wait here forever; throwing turns a script that is too short into a
  // visible failure and not a hang.
  EXPECT_THROW(console.waitForKey(), ScriptExhausted);
}

// ---- the scripted pointer ----

TEST_F(ConsoleServices, PointerReadingsRepeatForTheirPollsThenRunOut) {
  // The first reading answers two polls and the second, with no count given, one, which makes the
  // 3 left below.
  console.queuePointer(PointerReading{1, 10, 20}, 2);
  console.queuePointer(PointerReading{0, 30, 40});
  EXPECT_EQ(console.pointerReadingsLeft(), 3u);
  PointerDriver& pointer = console.pointer();
  for (int i = 0; i < 2; ++i) {
    PointerReading reading = pointer.read();
    EXPECT_EQ(reading.buttons, 1);
    EXPECT_EQ(reading.x, 10);
    EXPECT_EQ(reading.y, 20);
  }
  EXPECT_EQ(pointer.read().x, 30);
  EXPECT_EQ(console.pointerX(), 30);
  EXPECT_THROW(pointer.read(), ScriptExhausted);
}

TEST_F(ConsoleServices, PointerStateFollowsTheDriverCallsOutsideTheCallRecord) {
  // Taken through the recorder on purpose: the driver it hands out acts on the console's pointer,
  // yet none of the calls made on it appear in the record.
  PointerDriver& pointer = recorder.pointer();
  EXPECT_EQ(pointer.reset(), 3);
  EXPECT_EQ(pointer.reset(), 3);
  EXPECT_EQ(console.pointerResets(), 2);
  pointer.show();
  EXPECT_TRUE(console.pointerVisible());
  pointer.hide();
  EXPECT_FALSE(console.pointerVisible());
  pointer.setPosition(0, 0);
  EXPECT_EQ(console.pointerX(), 0);
  EXPECT_EQ(console.pointerY(), 0);
  EXPECT_TRUE(recorder.calls().empty());
}

// ---- the call record ----

TEST_F(ConsoleServices, CallsAreRecordedWithReadableArguments) {
  BlockBuffer block;
  recorder.locate(5, 12);
  recorder.setTextColor(kDefaultColour);
  recorder.printText(cp850::fromUtf8("Olá, mundo"));
  recorder.drawLine(1.5f, 2, 300, 400.25f, 7);
  recorder.drawCircle(320, 240, 10, kDefaultColour, kFullCircle, 1);
  recorder.drawCircle(320, 240, 10, 4, ArcAngles{4.71f, 1.57f}, 0.5f);
  recorder.paint(5, 6, 3, kDefaultColour);
  recorder.getBlock(0, 0, 25, 25, block);
  recorder.putBlock(10, 11, block, 3);
  recorder.playTone(523.25f, 2);
  // Queued straight on the console, so it is not recorded itself; it gives the inputLine below an
  // answer, without which that call would throw.
  console.typeLine("x");
  recorder.inputLine("Nome", PromptForm::B);
  recorder.busyDelay(10);

  // The format the record keeps: whole numbers without decimals, the default colour as -1, and two
  // empty fields for the angles of a full circle. A block's contents are left out, and the busy
  // delay has no entry.
  const std::vector<testing::RecordedCall> expected = {
      {"locate", "5,12"},
      {"setTextColor", "-1"},
      {"printText", cp850::fromUtf8("Olá, mundo")},
      {"drawLine", "1.5,2,300,400.25,7"},
      {"drawCircle", "320,240,10,-1,,,1"},
      {"drawCircle", "320,240,10,4,4.71,1.57,0.5"},
      {"paint", "5,6,3,-1"},
      {"getBlock", "0,0,25,25"},
      {"putBlock", "10,11,3"},
      {"playTone", "523.25,2"},
      {"inputLine", "Nome,B"},
  };
  EXPECT_EQ(recorder.calls(), expected);
  EXPECT_EQ(recorder.countCalls("drawCircle"), 2u);
  EXPECT_EQ(recorder.countCalls("busyDelay"), 0u);
}

TEST_F(ConsoleServices, ACallThatRunsOutOfScriptIsStillRecorded) {
  EXPECT_THROW(recorder.waitForKey(), ScriptExhausted);
  // An assertion that stops the test, since the next line reads the first element and must not do
  // so on an empty record.
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_EQ(recorder.calls()[0].name, "waitForKey");
}

// ---- shell and program end ----

TEST_F(ConsoleServices, RunShellGoesThroughTheHandler) {
  std::vector<std::string> commands;
  console.setShellHandler([&](const std::string& command) { commands.push_back(command); });
  console.runShell("nirk C:\\ROMS\\MELDAX.* -stereo 2 ");
  // The command arrives unchanged, with its wildcard and even the trailing blank.
  EXPECT_EQ(commands, std::vector<std::string>{"nirk C:\\ROMS\\MELDAX.* -stereo 2 "});
}

TEST_F(ConsoleServices, KeysPressedWhileAProgramRunsAreDroppedWhenItEnds) {
  std::string seenDuring;
  // The handler stands in for the running program, so polling inside it sees what is pressed
  // during the run.
  console.setShellHandler([&](const std::string&) { seenDuring = console.pollKey(); });
  console.queueKeysDuringChild("zq");
  console.queueKeys("k");
  console.runShell("nirk");
  // The program takes "z"; "q" is still unread when it ends and is dropped. The "k" queued outside
  // the run is neither seen by the program nor lost.
  EXPECT_EQ(seenDuring, "z");
  EXPECT_EQ(console.pollKey(), "k");
  EXPECT_EQ(console.pollKey(), "");

  // Only the next program gets them.
  console.runShell("nirk");
  // The handler ran again and overwrote the "z" with an empty poll, so the keys for a child are
  // used up by one run.
  EXPECT_EQ(seenDuring, "");
}

TEST_F(ConsoleServices, EndProgramEndsWithStatusZero) {
  try {
    console.endProgram();
    // Reached only if endProgram comes back; FAIL records the failure and returns without
    // throwing, so the handler below cannot hide it.
    FAIL() << "endProgram returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
}

TEST_F(ConsoleServices, WritePngKeepsEveryPixelsColourNumber) {
  // The box runs along the outermost pixels, so a row or column lost at an edge of the image would
  // show.
  console.drawBox(0, 0, 639, 479, 9);
  console.drawCircle(320, 240, 100, 14, kFullCircle, 1);
  console.paint(320, 240, 4, 14);
  console.locate(2, 2);
  console.printText("PNG");
  const testing::TempFolder temp;
  const std::string path = (temp / "snapshot.png").string();
  console.writePng(path);
  int width = 0;
  int height = 0;
  std::optional<std::vector<std::uint8_t>> pixels = readIndexedPng(path, width, height);
  ASSERT_TRUE(pixels.has_value());
  // The sizes are checked before the pixels because std::equal takes its length from the image
  // alone and would read past the raster if the image were larger.
  ASSERT_EQ(width, Raster::kWidth);
  ASSERT_EQ(height, Raster::kHeight);
  EXPECT_TRUE(std::equal(pixels->begin(), pixels->end(), console.raster().data()));
}

}  // namespace
}  // namespace vanto
