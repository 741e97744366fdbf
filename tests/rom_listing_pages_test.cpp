// A ROM listing longer than the screen, on the ROM screen itself: it pages in
// place on rows 8 to 30, so the header, the prompt row and the path row above it
// stay as they are, and every name is shown once, readable. Escape at a page
// ends the listing and the prompt follows.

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

constexpr int kNames = 200;

class RomListingPages : public testing::CurrentDirFixture {
 protected:
  void SetUp() override {
    CurrentDirFixture::SetUp();
    fs::create_directory("roms");
    for (int i = 0; i < kNames; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Jogo %03d (Mundo).gb", i);
      names_.push_back(name);
      writeFile(std::string("roms/") + name, "rom");
    }
    writeFile("path.cfg", "\"roms\\\"\r\n");
    console_.setKeyWaitObserver([this] {
      if (row(30).rfind("-- Mais --", 0) == 0) pages_.push_back(screen());
    });
  }

  std::string row(int r) const { return screenText(console_.raster(), r, 1, 80); }
  std::vector<std::string> screen() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 30; ++r) rows.push_back(row(r));
    return rows;
  }

  HeadlessConsole console_;
  ProgramState state_{console_};
  std::vector<std::string> names_;
  std::vector<std::vector<std::string>> pages_;  // the screen at each "-- Mais --"
};

TEST_F(RomListingPages, EveryNameOnceAndTheRowsAboveIntact) {
  // 67 rows of three names and the listing's four other rows: four pages.
  console_.queueKeys("   ");
  console_.typeLine("JOGO 007");
  EXPECT_EQ(runRomScreen(console_, state_), Screen::MainMenu);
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

  // Each name shows on exactly one page, whole.
  std::map<std::string, int> times;
  auto count = [&](const std::vector<std::string>& rows, int lastRow) {
    for (int r = 8; r <= lastRow; ++r) {
      for (const auto& name : names_) {
        for (std::size_t at = rows[r - 1].find(name); at != std::string::npos;
             at = rows[r - 1].find(name, at + 1)) {
          ++times[name];
        }
      }
    }
  };
  for (const auto& page : pages_) count(page, 29);
  count(last, 30);
  for (const auto& name : names_) EXPECT_EQ(times[name], 1) << name;
  bool summary = false;
  for (int r = 8; r <= 30; ++r) summary |= last[r - 1].find("200 arquivo(s)") != std::string::npos;
  EXPECT_TRUE(summary);
}

TEST_F(RomListingPages, EscapeEndsTheListingAndThePromptFollows) {
  console_.queueKey(keys::kEscape);
  console_.typeLine("JOGO 100");
  EXPECT_EQ(runRomScreen(console_, state_), Screen::MainMenu);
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
