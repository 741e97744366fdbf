#pragma once
// Checks a settings screen's boxes as rectangles of pixels, bounds included: one
// left-button poll at a corner inside makes a fresh screen act (draw, open a
// prompt or leave), a poll just outside does nothing.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "support/call_recorder.hpp"

namespace vanto::testing {

struct ScreenBox {
  const char* item;
  int x1, x2, y1, y2;
};

using ScreenRun = Screen (*)(Console&, ProgramState&);

// Whether one left-button poll at (x, y) makes a fresh screen do anything;
// `typedLine` answers a prompt should one open.
inline bool screenActsOn(ScreenRun run, int x, int y, const std::string& typedLine) {
  HeadlessConsole referenceConsole;
  CallRecorder reference{referenceConsole};
  ProgramState referenceState{reference};
  try {
    run(reference, referenceState);
  } catch (const ScriptExhausted&) {
  }
  const std::size_t layoutCalls = reference.calls().size();

  HeadlessConsole console;
  CallRecorder recorder{console};
  ProgramState state{recorder};
  console.queuePointer({1, x, y});
  console.typeLine(typedLine);
  try {
    run(recorder, state);
    return true;
  } catch (const ScriptExhausted&) {
    return recorder.calls().size() > layoutCalls;
  }
}

inline void expectOwnBounds(ScreenRun run, const ScreenBox& box, const std::string& typedLine) {
  SCOPED_TRACE(box.item);
  EXPECT_TRUE(screenActsOn(run, box.x1, box.y1, typedLine));
  EXPECT_TRUE(screenActsOn(run, box.x2, box.y2, typedLine));
  EXPECT_FALSE(screenActsOn(run, box.x1 - 1, box.y1, typedLine));
  EXPECT_FALSE(screenActsOn(run, box.x2 + 1, box.y2, typedLine));
  EXPECT_FALSE(screenActsOn(run, box.x1, box.y1 - 1, typedLine));
  EXPECT_FALSE(screenActsOn(run, box.x2, box.y2 + 1, typedLine));
}

}  // namespace vanto::testing
