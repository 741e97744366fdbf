// A ROM listing longer than the screen, on the ROM screen itself: it pages in
// place on rows 8 to 30, so the header, the prompt row and the path row above it
// stay as they are, and every name is shown, readable. The last page is shown
// full, so the name is typed while the last names stand above the prompt. Keys
// pressed at the pages work with the name prompt that follows: spaces and Enters
// pressed ahead for pages that never came are dropped, Escape ends the listing,
// and a typed character ends it too and begins the name.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "platform/keys.hpp"
#include "platform/text/cp850.hpp"
#include "screens/screens.hpp"
#include "support/cell_reader.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;
using testing::screenText;

class RomListingPages : public testing::CurrentDirFixture {
 protected:
  // `count` ROMs named after `format` (a printf format for the number).
  void givenRoms(int count, const char* format) {
    fs::create_directory("roms");
    for (int i = 0; i < count; ++i) {
      char name[96];
      std::snprintf(name, sizeof name, format, i);
      names_.push_back(name);
      writeFile(std::string("roms/") + name, "rom");
    }
    writeFile("path.cfg", "\"roms\\\"\r\n");
    console_.setKeyWaitObserver([this] {
      if (row(30).rfind("-- Mais --", 0) == 0) pages_.push_back(screen());
    });
  }
  // Thirty-seven names of 29 cells, two to a row: 19 rows of names and the
  // listing's four other rows, one more than the first page holds, so the
  // summary alone is left for the second page.
  void given37Roms() { givenRoms(37, "Jogo %02d - Aventura (Mundo).gb"); }

  std::string row(int r) const { return screenText(console_.raster(), r, 1, 80); }
  std::vector<std::string> screen() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 30; ++r) rows.push_back(row(r));
    return rows;
  }
  // How many times each name shows on rows 8 to `lastRow` of `rows`.
  void countNames(const std::vector<std::string>& rows, int lastRow,
                  std::map<std::string, int>& times) const {
    for (int r = 8; r <= lastRow; ++r) {
      for (const auto& name : names_) {
        for (std::size_t at = rows[r - 1].find(name); at != std::string::npos;
             at = rows[r - 1].find(name, at + 1)) {
          ++times[name];
        }
      }
    }
  }
  Screen visit() { return runRomScreen(console_, state_); }

  HeadlessConsole console_;
  ProgramState state_{console_};
  std::vector<std::string> names_;
  std::vector<std::vector<std::string>> pages_;  // the screen at each "-- Mais --"
};

TEST_F(RomListingPages, EveryNameShownAndTheRowsAboveIntact) {
  // 67 rows of three names and the listing's four other rows: four pages.
  givenRoms(200, "Jogo %03d (Mundo).gb");
  console_.queueKeys("   ");
  console_.typeLine("JOGO 007");
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state_.settings.romName, "JOGO 007.*");
  ASSERT_EQ(pages_.size(), 3u);

  const std::vector<std::string> last = screen();
  for (const auto& page : pages_) {
    // The header's three rows are the ones left at the end, on every page.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(page[r - 1], last[r - 1]) << "row " << r;
  }
  EXPECT_NE(last[1].find(cp850::fromUtf8("■ESCOLHER ROM")), std::string::npos) << last[1];
  EXPECT_EQ(last[3].rfind(cp850::fromUtf8(" Nome da rom (EX: MELDAX ou POKEMON.GBC) "), 0), 0u)
      << last[3];
  EXPECT_NE(last[3].find("JOGO 007"), std::string::npos) << last[3];
  EXPECT_EQ(last[5].rfind(" O path atual eh roms\\ para mudar, coloque '?'", 0), 0u) << last[5];

  // Each name shows on one page, whole, or on the last page full as well.
  std::map<std::string, int> times;
  for (const auto& page : pages_) countNames(page, 29, times);
  countNames(last, 30, times);
  for (const auto& name : names_) {
    EXPECT_GE(times[name], 1) << name;
    EXPECT_LE(times[name], 2) << name;
  }
  // The last page is full: rows 8 to 29 hold the last 20 rows of names, a blank
  // row and the summary.
  EXPECT_NE(last[7].find("Jogo 141 (Mundo).gb"), std::string::npos) << last[7];
  EXPECT_NE(last[26].find("Jogo 199 (Mundo).gb"), std::string::npos) << last[26];
  EXPECT_NE(last[28].find("200 arquivo(s)"), std::string::npos) << last[28];
}

// After the one wait of 37 ROMs only the summary is left: the last page shows
// it with the 37 names before it, above the name prompt.
TEST_F(RomListingPages, TheLastPageShowsTheFinalNamesWithTheSummary) {
  given37Roms();
  console_.queueKeys(" ");
  console_.typeLine("JOGO 36");
  EXPECT_EQ(visit(), Screen::MainMenu);
  ASSERT_EQ(pages_.size(), 1u);
  EXPECT_EQ(pages_[0][28], std::string(80, ' '));  // the blank row before the summary

  const std::vector<std::string> last = screen();
  std::map<std::string, int> times;
  countNames(last, 30, times);
  for (const auto& name : names_) EXPECT_EQ(times[name], 1) << name;
  EXPECT_NE(last[28].find("37 arquivo(s)"), std::string::npos) << last[28];
  EXPECT_NE(last[26].find("Jogo 36 - Aventura (Mundo).gb"), std::string::npos) << last[26];
  EXPECT_NE(last[3].find("JOGO 36"), std::string::npos) << last[3];
}

struct TypedAheadCase {
  const char* what;
  std::string keys;     // UTF-8, pressed at the first "-- Mais --" and after it
  std::string romName;  // what the name prompt then gives
  std::size_t pages;    // the waits at "-- Mais --"
  friend void PrintTo(const TypedAheadCase& c, std::ostream* os) { *os << c.what; }
};

class RomListingTypedAhead : public RomListingPages,
                             public ::testing::WithParamInterface<TypedAheadCase> {};

TEST_P(RomListingTypedAhead, ReachesTheNamePromptAsMeant) {
  const TypedAheadCase& c = GetParam();
  given37Roms();
  console_.queueKeys(c.keys);
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state_.settings.romName, c.romName);
  EXPECT_EQ(pages_.size(), c.pages);
  EXPECT_EQ(console_.keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RomListingTypedAhead,
    ::testing::Values(
        // The spaces and Enters meant for pages never come to the name.
        TypedAheadCase{"spaces_ahead", "         zzz\n", "zzz.*", 1},
        TypedAheadCase{"enters_and_spaces_ahead", "\n\n \n zzz\n", "zzz.*", 1},
        // Blanks inside the name typed ahead stay.
        TypedAheadCase{"name_with_blank_ahead", "  \nMEU JOGO\n", "MEU JOGO.*", 1},
        // A character at "-- Mais --" ends the listing and begins the name.
        TypedAheadCase{"letter_at_the_page", "zelda\n", "zelda.*", 1},
        TypedAheadCase{"q_at_the_page", "quest\n", "quest.*", 1},
        TypedAheadCase{"accented_letter_at_the_page", "ábaco\n", cp850::fromUtf8("ábaco.*"), 1},
        TypedAheadCase{"blank_after_the_first_letter", "z z\n", "z z.*", 1},
        // An empty entry is still possible: a key, erased, then Enter.
        TypedAheadCase{"empty_entry_after_an_erased_key", "  x\b\n", ".*", 1}),
    [](const ::testing::TestParamInfo<TypedAheadCase>& info) { return info.param.what; });

// "?" typed at "-- Mais --" is the path change's entry, as at the prompt.
TEST_F(RomListingPages, AQuestionMarkAtThePageStartsThePathChange) {
  given37Roms();
  console_.typeLine("?");
  EXPECT_EQ(visit(), Screen::ChangeRomPath);
  EXPECT_EQ(pages_.size(), 1u);
  EXPECT_EQ(state_.settings.romName, "?");
}

// An Enter pressed ahead after the listing has ended is still one for the prompt
// when no wait came: a listing that fits takes no key.
TEST_F(RomListingPages, AListingThatFitsLeavesTheKeysAlone) {
  givenRoms(5, "Jogo %d.gb");
  console_.queueKeys(" \n");
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_TRUE(pages_.empty());
  EXPECT_EQ(state_.settings.romName, " .*");
}

TEST_F(RomListingPages, EscapeEndsTheListingAndThePromptFollows) {
  givenRoms(200, "Jogo %03d (Mundo).gb");
  console_.queueKey(keys::kEscape);
  console_.queueKeys("  ");  // pressed ahead, for pages Escape cut off
  console_.typeLine("JOGO 100");
  EXPECT_EQ(visit(), Screen::MainMenu);
  EXPECT_EQ(state_.settings.romName, "JOGO 100.*");
  ASSERT_EQ(pages_.size(), 1u);
  // The first page stays, its prompt wiped; the rest never came.
  const std::vector<std::string> last = screen();
  for (int r = 8; r <= 29; ++r) EXPECT_EQ(last[r - 1], pages_[0][r - 1]) << "row " << r;
  EXPECT_EQ(last[29], std::string(80, ' '));
  EXPECT_NE(last[3].find("JOGO 100"), std::string::npos) << last[3];
}

}  // namespace
}  // namespace vanto
