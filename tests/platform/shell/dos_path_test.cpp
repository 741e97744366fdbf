// DOS-form paths found on the host without regard to case, a part at a time,
// where they do not exist as written.

#include "platform/shell/dos_path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program_state.hpp"
#include "platform/headless/headless_console.hpp"
#include "screens/screens.hpp"
#include "support/cell_reader.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;

class DosPathCase : public testing::CurrentDirFixture {
 protected:
  void SetUp() override {
    CurrentDirFixture::SetUp();
    fs::create_directories("my roms/Jogos");
    writeFile("my roms/Jogos/Zelda.gbc", "rom");
    // Two entries that differ only by case: neither is taken for the other.
    fs::create_directories("dup/ab");
    fs::create_directories("dup/AB");
    fs::create_directories("ação");
  }
};

TEST_F(DosPathCase, TakesEachPartThatMatchesOneEntry) {
  struct Case {
    std::string word;  // code page 850
    std::string path;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"MY ROMS\\JOGOS\\ZELDA.GBC", "my roms/Jogos/Zelda.gbc"},
      {"My Roms\\jogos\\", "my roms/Jogos/"},
      // As written when it exists so.
      {"my roms\\Jogos\\Zelda.gbc", "my roms/Jogos/Zelda.gbc"},
      {"dup\\AB\\", "dup/AB/"},
      // Several entries match, or none: that part and the rest stay as written.
      {"DUP\\Ab\\X", "dup/Ab/X"},
      {"MY ROMS\\NADA\\JOGOS", "my roms/NADA/JOGOS"},
      // A pattern is no name, and the parts before it are still found.
      {"MY ROMS\\JOGOS\\*.GB*", "my roms/Jogos/*.GB*"},
      {"MY ROMS\\JOGOS\\ZELDA.*", "my roms/Jogos/ZELDA.*"},
      // Letters outside ASCII fold too (code page 850: 0x80 is "Ç", 0xC7 "Ã").
      {"A\x80\xC7O\\", "ação/"},
      // Not in DOS form: the host's own paths are taken as they are.
      {"MY ROMS/JOGOS", "MY ROMS/JOGOS"},
      {"ZELDA.GBC", "ZELDA.GBC"},
  };
  for (const auto& c : cases) EXPECT_EQ(hostPathOf(c.word), c.path) << c.word;
}

TEST_F(DosPathCase, FindsAPathFromTheRootWrittenWithADrive) {
  // The test's folder as a user would type it at the prompt's own example:
  // "C:\" and the parts in capitals.
  std::string dos = "C:";
  for (char c : dir().string()) dos += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
  ASSERT_NE(dos, "C:" + dir().string());
  EXPECT_EQ(hostPathOf(dos + "\\MY ROMS\\JOGOS\\"), (dir() / "my roms/Jogos/").string());
}

// The ROM screen lists a directory stored in capitals, and path.cfg and the
// path row keep it as it was typed.
TEST_F(DosPathCase, TheRomScreenListsADirectoryStoredInCapitals) {
  writeFile("path.cfg", "\"MY ROMS\\JOGOS\\\"\r\n");
  HeadlessConsole console;
  ProgramState state(console);
  console.typeLine("ZELDA");
  EXPECT_EQ(runRomScreen(console, state), Screen::MainMenu);
  std::string shown;
  for (int row = 8; row <= 30; ++row) shown += testing::screenText(console.raster(), row, 1, 80);
  EXPECT_NE(shown.find("Zelda.gbc"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Pasta de MY ROMS\\JOGOS\\"), std::string::npos) << shown;
  EXPECT_TRUE(testing::cellsShow(console.raster(), 6, 2, "O path atual eh MY ROMS\\JOGOS\\", 2));
  EXPECT_EQ(state.settings.romPath, "MY ROMS\\JOGOS\\");
  EXPECT_EQ(readFile("path.cfg"), "\"MY ROMS\\JOGOS\\\"\r\n");
}

}  // namespace
}  // namespace vanto
