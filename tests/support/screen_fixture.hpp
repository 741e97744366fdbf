#pragma once
// The one screen fixture: a settings screen run through the headless console and
// the call recorder, in a current directory of its own. A test presses the
// pointer (press), types lines, runs the screen once (visit) and reads what it
// shows (shownAt, colourAt). Each screen's test keeps its hit boxes in one table
// of ScreenBox, which its presses and its bounds checks both use.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "support/call_recorder.hpp"
#include "support/temp_folder.hpp"

namespace vanto::testing {

// A hit box as the tests spell it out: pixel bounds, both included.
struct ScreenBox {
  const char* item;
  int x1, x2, y1, y2;
  constexpr int middleX() const { return (x1 + x2) / 2; }
  constexpr int middleY() const { return (y1 + y2) / 2; }
};

using ScreenRun = Screen (*)(Console&, ProgramState&);

class ScreenFixture : public CurrentDirFixture {
 protected:
  explicit ScreenFixture(ScreenRun run) : run_(run) {}

  // Pointer polls at (x, y) with these buttons, `polls` times over.
  void press(int x, int y, int polls = 1, int buttons = kLeftButton) {
    console.queuePointer({buttons, x, y}, polls);
  }
  // Polls in the middle of `box`.
  void press(const ScreenBox& box, int polls = 1, int buttons = kLeftButton) {
    press(box.middleX(), box.middleY(), polls, buttons);
  }
  // A line typed at the next prompt, then Enter.
  void typeLine(const std::string& utf8) { console.typeLine(utf8); }

  // Runs the screen once: the screen it hands over to, nothing when it was still
  // waiting as the script ran out.
  std::optional<Screen> visit() {
    try {
      return run_(recorder, state);
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }

  // The code page 850 bytes shown from cell (row, column), 1-based; see screenText.
  std::string shownAt(int row, int column, int length) const;
  // The colour of a cell's glyph; see cellColour.
  int colourAt(int row, int column) const;

  HeadlessConsole console;
  CallRecorder recorder{console};
  ProgramState state{recorder};

 private:
  ScreenRun run_;
};

// Whether one left-button poll at (x, y) makes a fresh screen do anything (draw,
// open a prompt or leave); `typedLine` answers a prompt should one open.
bool screenActsOn(ScreenRun run, int x, int y, const std::string& typedLine);

// A poll at each corner inside `box` acts, a poll just outside each side does not.
void expectOwnBounds(ScreenRun run, const ScreenBox& box, const std::string& typedLine);

}  // namespace vanto::testing
