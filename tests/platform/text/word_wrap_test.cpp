// Vanto's own messages broken into rows at blanks.

#include "platform/text/word_wrap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanto {
namespace {

struct WrapCase {
  const char* what;
  std::string text;
  std::size_t width;
  std::vector<std::string> rows;
};

// The left column is counted in characters: "CÓDIGOS" is seven wide.
TEST(ColumnLine, FillsTheLeftColumnToItsWidthInCharacters) {
  EXPECT_EQ(columnLine("-up N", "a cada N", 8), "  -up N   a cada N\n");
  EXPECT_EQ(columnLine("CÓDIGOS", "vários", 8), "  CÓDIGOS vários\n");
  EXPECT_EQ(columnLine("longer than it", "x", 4), "  longer than it x\n");
  EXPECT_EQ(columnLine("", "went on", 3), "     went on\n");
}

TEST(WrapAtBlanks, BreaksAtBlanksAndPartsOnlyWordsLongerThanARow) {
  const std::vector<WrapCase> cases = {
      {"fits", "um arquivo comum", 20, {"um arquivo comum"}},
      {"empty", "", 10, {""}},
      {"exactly_the_width", "abcde fghij", 11, {"abcde fghij"}},
      // The word that would cross the row's end goes whole to the next row.
      {"word_kept_whole", "nao e um arquivo comum", 12, {"nao e um", "arquivo", "comum"}},
      {"word_ends_at_the_edge", "abcde fghij klm", 11, {"abcde fghij", "klm"}},
      // The blanks where it breaks are gone, and no row starts with one.
      {"blanks_at_the_break", "abcde     fghij", 7, {"abcde", "fghij"}},
      // A word longer than the row fills rows and goes on.
      {"long_word", "/home/ana/roms/muito/longe", 10, {"/home/ana/", "roms/muito", "/longe"}},
      {"long_word_after_short", "em /home/ana/roms/x", 8, {"em", "/home/an", "a/roms/x"}},
      {"leading_blanks_kept", "  ab cd", 5, {"  ab", "cd"}},
      {"trailing_blanks", "abc   ", 4, {"abc"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrapAtBlanks(c.text, c.width), c.rows) << c.what;
  }
}

// No row is wider than asked or starts with a blank, and the text comes back in
// order, whatever the width.
TEST(WrapAtBlanks, KeepsEveryWordInOrder) {
  const std::string text =
      "vanto: nao foi possivel gravar path.cfg em /home/ana/jogos/antigos:   o arquivo esta "
      "protegido contra gravacao";
  for (std::size_t width = 1; width <= 90; ++width) {
    std::string joined;
    for (const auto& row : wrapAtBlanks(text, width)) {
      EXPECT_LE(row.size(), width);
      EXPECT_NE(row.front(), ' ');
      joined += row;
    }
    std::erase(joined, ' ');
    std::string words = text;
    std::erase(words, ' ');
    EXPECT_EQ(joined, words) << width;
  }
}

}  // namespace
}  // namespace vanto
