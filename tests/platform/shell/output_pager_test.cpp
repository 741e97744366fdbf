// The pager of "|more": a page under the rows above the listing, the last page
// drawn again full, the keys at "-- Mais --", rows that wrap, and a program's
// output paged as the listings are.

#include "platform/shell/output_pager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless_console.hpp"
#include "platform/shell/command_interpreter.hpp"
#include "support/cell_reader.hpp"
#include "support/fake_shell_host.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

using testing::FakeShellHost;
using testing::TempFolder;
constexpr int kRows = FakeShellHost::kRows;

class PagedListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "ROM%04d.GB", i);
      names_.push_back(name);
      std::ofstream(temp_.path() / name) << "x";
    }
  }
  TempFolder temp_;
  std::vector<std::string> names_;
};

// The ROM screen's listing: it starts at row 8, under the header and the prompt
// rows, which must stay as they are.
TEST_F(PagedListingTest, PagesInPlaceUnderTheRowsAbove) {
  FakeShellHost host(8, 2);
  for (int row = 1; row <= 7; ++row) host.setRow(row, "above " + std::to_string(row));
  runCommandLine("dir " + temp_.path().string() + "/*.gb* /on |more", host);
  EXPECT_EQ(host.unreadRowsLost(), 0);
  EXPECT_EQ(host.rowsScrolled, 0);
  // 2004 rows from row 8, 22 a page: every page fills rows 8 to 29.
  EXPECT_EQ(host.pauses.size(), 91u);
  for (const auto& screen : host.pauses) {
    EXPECT_EQ(screen[kRows - 1], "-- Mais --");
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(screen[row - 1], "above " + std::to_string(row));
  }
  // The listing started at column 2 of row 8; each later page at column 1 there.
  EXPECT_EQ(host.pauses[0][7], "  Pasta de " + temp_.path().string() + "/");
  EXPECT_EQ(host.pauses[0][9], "ROM0000.GB");
  EXPECT_EQ(host.pauses[0][28], "ROM0019.GB");
  EXPECT_EQ(host.pauses[1][7], "ROM0020.GB");
  EXPECT_EQ(host.pauses[1][28], "ROM0041.GB");
  // Every name was shown, in order, and the rows above are still there.
  std::vector<std::string> shown;
  for (const auto& row : host.allRows()) {
    if (row.rfind("ROM", 0) == 0) shown.push_back(row);
  }
  ASSERT_GE(shown.size(), names_.size());
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2000), names_);
  const auto last = host.rows();
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(last[row - 1], "above " + std::to_string(row));
  for (const auto& row : last) EXPECT_NE(row, "-- Mais --");
  // The last wait showed every name; the two rows left (a blank one and the
  // summary) come as the last page full, with the 20 names before them.
  EXPECT_EQ(host.pauses.back()[28], "ROM1999.GB");
  EXPECT_EQ(last[7], "ROM1980.GB");
  EXPECT_EQ(last[26], "ROM1999.GB");
  EXPECT_EQ(last[27], "");
  EXPECT_EQ(last[28], "   2.000 arquivo(s)          2.000 bytes");
  EXPECT_EQ(host.shellCursorRow(), kRows);
  EXPECT_EQ(host.keyDrops, 1);
}

// A last page short of rows is drawn again full, whatever its length, and a page
// that is full already, or output that never waited, is left as it is.
TEST(OutputPager, ShowsTheLastPageFull) {
  // From row 8 a page holds 22 rows: 23 lines wait once and leave one on the
  // last page; 44 fill the second page exactly.
  for (const int lines : {22, 23, 40, 44}) {
    SCOPED_TRACE(lines);
    FakeShellHost host(8, 2);
    OutputPager pager(host);
    for (int i = 0; i < lines; ++i) pager.write("line " + std::to_string(i) + "\n");
    pager.finish();
    EXPECT_EQ(host.pauses.size(), lines > 22 ? 1u : 0u);
    EXPECT_EQ(host.unreadRowsLost(), 0);
    const auto last = host.rows();
    if (lines == 22) {
      EXPECT_EQ(last[7], " line 0");
      EXPECT_EQ(host.keyDrops, 0) << "nothing waited, so no key was pressed ahead";
      continue;
    }
    // Rows 8 to 29 hold the last 22 lines, the cursor rests on row 30.
    for (int row = 8; row <= 29; ++row) {
      EXPECT_EQ(last[row - 1], "line " + std::to_string(lines - 30 + row)) << row;
    }
    EXPECT_EQ(host.shellCursorRow(), kRows);
  }
}

// A line with no end yet is the last row of the redrawn page, and the rows that
// wrapped count as the rows they take.
TEST(OutputPager, TheLastPageKeepsWrappedRowsAndAnUnendedLine) {
  FakeShellHost host(8, 1);
  OutputPager pager(host);
  for (int i = 0; i < 20; ++i) pager.write("line " + std::to_string(i) + "\n");
  pager.write(std::string(80, 'a') + std::string(10, 'b') + "\n");  // two rows
  pager.write("tail");
  pager.finish();
  ASSERT_EQ(host.pauses.size(), 1u);
  const auto last = host.rows();
  // 21 rows and the unended one fill rows 8 to 29.
  EXPECT_EQ(last[7], "line 1");
  EXPECT_EQ(last[25], "line 19");
  EXPECT_EQ(last[26], std::string(80, 'a'));
  EXPECT_EQ(last[27], std::string(10, 'b'));
  EXPECT_EQ(last[28], "tail");
  EXPECT_EQ(last[29], "");
  EXPECT_EQ(host.unreadRowsLost(), 0);
}

// Escape, or a key that types a character, at "-- Mais --" ends the listing
// there: the prompt is wiped and nothing more is shown. The typed character is
// kept for the prompt that follows, and the keys pressed ahead are let go of
// only after Escape. Space, Enter and the keys without a character go on.
TEST_F(PagedListingTest, EscapeOrATypedCharacterEndsTheListingAtThePrompt) {
  struct Case {
    char32_t key;
    std::size_t pauses;
    bool kept;
  };
  const std::vector<Case> cases = {
      {0x1B, 1, false},   {U'q', 1, true},    {U'Q', 1, true},     {U'x', 1, true},
      {U'?', 1, true},    {U'\xE7', 1, true}, {U'\r', 91, false},  {U' ', 91, false},
      {U'\t', 91, false}, {U'\b', 91, false}, {0xE050, 91, false},  // the down arrow
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    FakeShellHost host(8, 2);
    host.keys = {c.key};
    runCommandLine("dir " + temp_.path().string() + "/*.gb* /on |more", host);
    EXPECT_EQ(host.pauses.size(), c.pauses);
    EXPECT_EQ(host.kept, c.kept ? std::vector<char32_t>{c.key} : std::vector<char32_t>{});
    EXPECT_EQ(host.keyDrops, c.kept ? 0 : 1);
    if (c.pauses > 1) continue;
    const auto screen = host.rows();
    EXPECT_EQ(screen[28], "ROM0019.GB");
    EXPECT_EQ(screen[kRows - 1], "");
    EXPECT_EQ(host.printed.find("ROM0020.GB"), std::string::npos);
    EXPECT_EQ(host.printed.find("arquivo(s)"), std::string::npos);
    // The cursor rests on the wiped prompt row, where the listing ended.
    EXPECT_EQ(host.shellCursorRow(), kRows);
    EXPECT_EQ(host.shellCursorColumn(), 1);
  }
}

TEST_F(PagedListingTest, TheKeyGetsThroughWhenTheWholeCommandCountsAsAProgram) {
  FakeShellHost host(8, 2);
  // The console's runShell brackets the command as a program run.
  host.childStarting();
  runCommandLine("dir " + temp_.path().string() + "/*.gb* /on /w |more", host);
  host.childEnded();
  EXPECT_EQ(host.pauses.size(), 15u);
  EXPECT_EQ(host.keyWaitsWhileHeldBack, 0);
  EXPECT_EQ(host.programDepth, 0);
  EXPECT_EQ(host.unreadRowsLost(), 0);
}

TEST_F(PagedListingTest, WideListingPagesToo) {
  FakeShellHost host(8, 2);
  runCommandLine("DIR " + temp_.path().string() + "/*.gb* /ON /W | MORE", host);
  EXPECT_EQ(host.unreadRowsLost(), 0);
  std::vector<std::string> shown;
  for (const auto& row : host.allRows()) {
    for (std::size_t at = row.find("ROM"); at != std::string::npos; at = row.find("ROM", at + 1)) {
      shown.push_back(row.substr(at, 10));
    }
  }
  // In order; the last page, drawn again full, shows some of them twice.
  std::set<std::string> seen;
  std::vector<std::string> inOrder;
  for (const auto& name : shown) {
    if (seen.insert(name).second) inOrder.push_back(name);
  }
  EXPECT_EQ(inOrder, names_);
  // Six 12-cell columns to a row: 334 rows of names and 4 more, 22 a page.
  EXPECT_EQ(host.pauses.size(), 15u);
}

TEST_F(PagedListingTest, WithoutThePagerNothingWaits) {
  FakeShellHost host(8, 2);
  runCommandLine("dir " + temp_.path().string() + "/*.gb* /on", host);
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_GT(host.unreadRowsLost(), 0);
}

TEST(OutputPager, WaitsOnlyWhenMoreFollowsAFullScreen) {
  struct Case {
    int startRow;
    int rows;
    std::size_t pauses;
  };
  const std::vector<Case> cases = {
      {1, 29, 0},  // fills rows 1 to 29: the cursor rests on row 30, nothing waits
      {1, 30, 1},      {1, 29 + 29, 1},     {1, 29 + 29 + 1, 2}, {8, 22, 0}, {8, 23, 1},
      {8, 22 + 22, 1}, {8, 22 + 22 + 1, 2}, {30, 1, 0},          {30, 2, 1},
  };
  for (const auto& c : cases) {
    FakeShellHost host(c.startRow);
    OutputPager pager(host);
    for (int i = 0; i < c.rows; ++i) pager.write("line " + std::to_string(i) + "\n");
    EXPECT_EQ(host.pauses.size(), c.pauses) << c.startRow << " " << c.rows;
    EXPECT_EQ(host.unreadRowsLost(), 0) << c.startRow << " " << c.rows;
  }
}

TEST(OutputPager, CountsRowsThatWrap) {
  FakeShellHost host(1, 1);
  OutputPager pager(host);
  // Each line takes three rows: 200 cells; one piece of 80 cells ends exactly at the edge.
  for (int i = 0; i < 40; ++i) {
    pager.write(std::string(199, static_cast<char>('a' + i % 26)) + "!\n");
    pager.write(std::string(80, '=') + "\n");
  }
  EXPECT_EQ(host.unreadRowsLost(), 0);
  EXPECT_EQ(host.pauses.size(), 5u);  // 160 rows: 29 a page
}

TEST(OutputPager, LosesNothingWhenTheConsoleCannotBlankTheRow) {
  FakeShellHost host(1, 1, false);
  OutputPager pager(host);
  for (int i = 0; i < 100; ++i) pager.write("row " + std::to_string(i) + "\n");
  EXPECT_EQ(host.unreadRowsLost(), 0);
  std::vector<std::string> shown;
  for (const auto& row : host.allRows()) {
    if (row.rfind("row ", 0) == 0) shown.push_back(row);
  }
  ASSERT_EQ(shown.size(), 100u);
  EXPECT_EQ(shown.back(), "row 99");
}

TEST(OutputPager, PagesTheOutputOfAProgram) {
  std::string lines;
  for (int i = 0; i < 70; ++i) lines += "line" + std::to_string(i) + "%0A";
  FakeShellHost host(1, 1);
  host.childStarting();  // as the console's runShell does
  runCommandLine(testing::shellStandIn() + " --out " + lines + " |more", host);
  host.childEnded();
  EXPECT_EQ(host.unreadRowsLost(), 0);
  EXPECT_EQ(host.pauses.size(), 2u);
  // The window, not the program, has the keys while the pager waits.
  EXPECT_EQ(host.keyWaitsWhileHeldBack, 0);
  EXPECT_EQ(host.programDepth, 0);
  EXPECT_EQ(host.allRows().back(), "line69");
}

TEST(OutputPager, EscapeDropsTheRestOfAChildsOutput) {
  std::string lines;
  for (int i = 0; i < 70; ++i) lines += "line" + std::to_string(i) + "%0A";
  FakeShellHost host(1, 1);
  host.keys = {0x1B};
  host.childStarting();
  runCommandLine(testing::shellStandIn() + " --out " + lines + " --out done |more", host);
  host.childEnded();
  EXPECT_EQ(host.pauses.size(), 1u);
  EXPECT_EQ(host.rows()[28], "line28");
  EXPECT_EQ(host.printed.find("line29"), std::string::npos);
  EXPECT_EQ(host.printed.find("done"), std::string::npos);
  EXPECT_EQ(host.programDepth, 0);
}

TEST(CommandInterpreterOnTheConsole, ThePagerWaitsForKeysOnTheConsole) {
  TempFolder temp;
  for (int i = 0; i < 100; ++i)
    std::ofstream(temp.path() / ("R" + std::to_string(100 + i) + ".gb"));
  HeadlessConsole console;
  console.setGraphicsMode();
  console.locate(8, 2);
  console.locate(3, 5);
  console.printText("header");
  console.locate(8, 2);
  console.queueKeys(" \r \r");
  console.runShell("dir " + temp.path().string() + "/*.gb* /on |more");
  // 104 rows from row 8, 22 a page: four waits. The last page's 16 rows come
  // as a full page, the last 22 rows, which end on row 29. Row 3 never scrolled.
  EXPECT_EQ(console.keysLeft(), 0u);
  EXPECT_EQ(testing::screenText(console.raster(), 8, 1, 7), "R180.gb");
  EXPECT_EQ(testing::screenText(console.raster(), 27, 1, 7), "R199.gb");
  EXPECT_EQ(testing::screenText(console.raster(), 29, 1, 40),
            "     100 arquivo(s)              0 bytes");
  EXPECT_EQ(testing::screenText(console.raster(), 3, 5, 6), "header");
  EXPECT_EQ(testing::screenText(console.raster(), 30, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace vanto
