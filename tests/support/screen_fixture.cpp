/*
 * Reads cells of the fixture's raster and finds out whether a click makes a screen act. The click
 * test counts recorded calls rather than comparing pixels, and the bounds check repeats it around
 * a box.
 */
#include "support/screen_fixture.hpp"

#include <cstddef>

#include "support/cell_reader.hpp"

namespace vanto::testing {

std::string ScreenFixture::shownAt(int row, int column, int length) const {
  return screenText(console.raster(), row, column, length);
}

int ScreenFixture::colourAt(int row, int column) const {
  return cellColour(console.raster(), row, column);
}

bool screenActsOn(ScreenRun run, int x, int y, const std::string& typedLine) {
  HeadlessConsole referenceConsole;
  CallRecorder reference{referenceConsole};
  ProgramState referenceState{reference};
  try {
    run(reference, referenceState);
  } catch (const ScriptExhausted&) {
  }
  // The run without input gives the calls the layout alone makes. If that is 40, a clicked run
  // still waiting after 40 calls did nothing, and one with 43 acted.
  const std::size_t layoutCalls = reference.calls().size();

  HeadlessConsole console;
  CallRecorder recorder{console};
  ProgramState state{recorder};
  console.queuePointer({kLeftButton, x, y});
  console.typeLine(typedLine);
  try {
    run(recorder, state);
    // Returning at all means the screen was left, which counts as acting whatever was drawn.
    return true;
  } catch (const ScriptExhausted&) {
    return recorder.calls().size() > layoutCalls;
  }
}

void expectOwnBounds(ScreenRun run, const ScreenBox& box, const std::string& typedLine) {
  SCOPED_TRACE(box.item);
  EXPECT_TRUE(screenActsOn(run, box.x1, box.y1, typedLine));
  EXPECT_TRUE(screenActsOn(run, box.x2, box.y1, typedLine));
  EXPECT_TRUE(screenActsOn(run, box.x1, box.y2, typedLine));
  EXPECT_TRUE(screenActsOn(run, box.x2, box.y2, typedLine));
  // Each of these points lies one pixel beyond a single side, so a failure tells which bound is
  // too wide.
  EXPECT_FALSE(screenActsOn(run, box.x1 - 1, box.y1, typedLine));
  EXPECT_FALSE(screenActsOn(run, box.x2 + 1, box.y2, typedLine));
  EXPECT_FALSE(screenActsOn(run, box.x1, box.y1 - 1, typedLine));
  EXPECT_FALSE(screenActsOn(run, box.x2, box.y2 + 1, typedLine));
}

}  // namespace vanto::testing
