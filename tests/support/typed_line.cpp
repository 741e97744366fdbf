/*
 * Plays one table case on a headless console and checks the answer, the cells and the cursor. The
 * whole script, Enter last, is queued before inputLine is called. The checks are non-fatal, so one
 * run reports every mismatch of a case.
 */
#include "support/typed_line.hpp"

#include "platform/keys.hpp"
#include "platform/text/cp850.hpp"
#include "support/cell_reader.hpp"
#include "support/key_script.hpp"

namespace vanto::testing {

void expectTypedLine(HeadlessConsole& console, const TypedLine& typed) {
  console.locate(typed.row, typed.column);
  for (char32_t key : keysOf(typed.keys)) console.queueKey(key);
  console.queueKey(keys::kEnter);
  EXPECT_EQ(console.inputLine(typed.prompt, PromptForm::A), cp850::fromUtf8(typed.line));
  for (const TypedLine::Shown& text : typed.shown) {
    // Converted first so that size() counts cells: é is two bytes in UTF-8 but one in code page
    // 850.
    const std::string cells = cp850::fromUtf8(text.utf8);
    EXPECT_EQ(screenText(console.raster(), text.row, text.column, static_cast<int>(cells.size())),
              cells)
        << "at row " << text.row << ", column " << text.column;
  }
  if (typed.cursor) {
    EXPECT_EQ(console.cursorRow(), typed.cursor->first);
    EXPECT_EQ(console.cursorColumn(), typed.cursor->second);
  }
}

}  // namespace vanto::testing
