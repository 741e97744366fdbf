#pragma once
// One typed line as a case of a table: where its prompt starts, the keys typed
// before Enter, what the console answers, and what the screen and the cursor
// show after it. A case is written as
//   TypedLine("Name", row, column, "keys", "line").shows(row, column, "text").cursorAt(r, c)

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_console.hpp"

namespace vanto::testing {

struct TypedLine {
  // Text read back from the 1-based cell (row, column), one cell a character.
  struct Shown {
    int row;
    int column;
    std::string utf8;
  };

  // `keys` is a key script (support/key_script.hpp), Enter follows; `line` is
  // what inputLine answers, in UTF-8.
  TypedLine(std::string name, int row, int column, std::string keys, std::string line)
      : name(std::move(name)),
        row(row),
        column(column),
        keys(std::move(keys)),
        line(std::move(line)) {}

  TypedLine withPrompt(std::string text) && {
    prompt = std::move(text);
    return std::move(*this);
  }
  TypedLine shows(int shownRow, int shownColumn, std::string utf8) && {
    shown.push_back({shownRow, shownColumn, std::move(utf8)});
    return std::move(*this);
  }
  TypedLine cursorAt(int cursorRow, int cursorColumn) && {
    cursor = {cursorRow, cursorColumn};
    return std::move(*this);
  }

  std::string name;
  int row;
  int column;
  std::string keys;
  std::string line;
  std::string prompt;  // of form A
  std::vector<Shown> shown;
  std::optional<std::pair<int, int>> cursor;  // row and column after Enter

  friend void PrintTo(const TypedLine& typed, std::ostream* os) { *os << typed.name; }
};

// Types `typed` on `console` and checks what it answers and shows.
void expectTypedLine(HeadlessConsole& console, const TypedLine& typed);

// The case's name, for INSTANTIATE_TEST_SUITE_P.
inline std::string typedLineName(const ::testing::TestParamInfo<TypedLine>& info) {
  return info.param.name;
}

}  // namespace vanto::testing
