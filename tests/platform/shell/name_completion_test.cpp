// Tab's choices from the host's folders: ROM names of a folder and folder names
// of a typed path, in DOS and host form.

#include "platform/shell/name_completion.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/cp850.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_folder.hpp"

namespace vanto {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class NameCompletion : public testing::CurrentDirFixture {
 protected:
  void SetUp() override {
    CurrentDirFixture::SetUp();
    fs::create_directories("roms/Meus Jogos");
    fs::create_directories("roms/mapas");
    fs::create_directories("roms/.escondida");
    for (const char* name : {"roms/Tetris (World).gb", "roms/tetris dx.gbc", "roms/Zelda.GB",
                             "roms/Tetris.txt", "roms/.oculto.gb", "roms/Ação.gb"}) {
      writeFile(name, "");
    }
    fs::create_directory("roms/Tetris.gbdir");  // a folder, not a ROM
    roms = (dir() / "roms").string();
  }

  // The DOS form of a host folder: "C:" for the root, "\" between the names.
  static std::string dosForm(std::string host) {
    for (char& c : host) {
      if (c == '/') c = '\\';
    }
    return "C:" + host;
  }

  std::string roms;
};

TEST_F(NameCompletion, FileNamesThatMatchThePatternAndBeginWithTheLine) {
  const std::string folder = dosForm(roms) + "\\";
  EXPECT_EQ(fileNameChoices(folder, {"*.gb*"}, "tet"),
            (Names{"Tetris (World).gb", "tetris dx.gbc"}));
  EXPECT_EQ(fileNameChoices(folder, {"*.gb*"}, ""),
            (Names{cp850::fromUtf8("Ação.gb"), "Tetris (World).gb", "tetris dx.gbc", "Zelda.GB"}));
  EXPECT_EQ(fileNameChoices(folder, {"*.gb*"}, "ZEL"), (Names{"Zelda.GB"}));
  EXPECT_EQ(fileNameChoices(folder, {"*.gb*"}, "x"), Names{});
}

// The ROM screen offers the archives that hold a ROM beside the listing's names.
TEST_F(NameCompletion, ANameMatchingAnyOfSeveralPatterns) {
  writeFile("roms/Tetris.ZIP", "");
  writeFile("roms/tetris.7z", "");
  EXPECT_EQ(fileNameChoices(roms + "/", {"*.gb*", "*.zip", "*.7z"}, "tet"),
            (Names{"Tetris (World).gb", "tetris dx.gbc", "tetris.7z", "Tetris.ZIP"}));
  EXPECT_EQ(fileNameChoices(roms + "/", {}, "tet"), Names{});
}

TEST_F(NameCompletion, FileNamesInHostFormAndInTheCurrentFolder) {
  EXPECT_EQ(fileNameChoices(roms + "/", {"*.gb*"}, "Z"), (Names{"Zelda.GB"}));
  fs::current_path(roms);
  EXPECT_EQ(fileNameChoices("", {"*.gb*"}, "Z"), (Names{"Zelda.GB"}));
}

TEST_F(NameCompletion, HiddenNamesOnlyWhenTheLineBeginsWithADot) {
  EXPECT_EQ(fileNameChoices(roms + "/", {"*.gb*"}, "."), (Names{".oculto.gb"}));
  EXPECT_EQ(folderChoices(roms + "/."), (Names{roms + "/.escondida/"}));
}

TEST_F(NameCompletion, AFolderThatCannotBeReadOffersNothing) {
  EXPECT_EQ(fileNameChoices(roms + "/nada/", {"*"}, ""), Names{});
  EXPECT_EQ(folderChoices(roms + "/nada/x"), Names{});
}

TEST_F(NameCompletion, FoldersKeepTheLineAndItsSeparator) {
  const std::string dos = dosForm(roms);
  EXPECT_EQ(folderChoices(dos + "\\m"), (Names{dos + "\\mapas\\", dos + "\\Meus Jogos\\"}));
  EXPECT_EQ(folderChoices(dos + "\\meus"), (Names{dos + "\\Meus Jogos\\"}));
  EXPECT_EQ(folderChoices(roms + "/M"), (Names{roms + "/mapas/", roms + "/Meus Jogos/"}));
  // Files are no folders.
  EXPECT_EQ(folderChoices(roms + "/T"), (Names{roms + "/Tetris.gbdir/"}));
}

// The listing and the emulator find a folder typed in DOS form whatever its
// case ("C:\ROMS\MEUS JOGOS\" for "Meus Jogos"); Tab finds it the same way.
TEST_F(NameCompletion, AFolderInDosFormIsFoundWithoutRegardToCase) {
  writeFile("roms/Meus Jogos/Meldax.gb", "");
  fs::create_directories("roms/Meus Jogos/Mais");
  const std::string dos = dosForm(dir().string()) + "\\ROMS\\MEUS JOGOS\\";
  EXPECT_EQ(fileNameChoices(dos, {"*.gb*"}, "me"), (Names{"Meldax.gb"}));
  EXPECT_EQ(folderChoices(dos + "ma"), (Names{dos + "Mais\\"}));
  EXPECT_EQ(folderChoices(dosForm(dir().string()) + "\\ROMS\\me"),
            (Names{dosForm(dir().string()) + "\\ROMS\\Meus Jogos\\"}));
}

TEST_F(NameCompletion, AFolderWithoutAPathIsInTheCurrentFolder) {
  EXPECT_EQ(folderChoices("ro"), (Names{"roms\\"}));
  EXPECT_EQ(folderChoices("roms\\Me"), (Names{"roms\\Meus Jogos\\"}));
}

// A name the line cannot carry as itself would reach nirk as another name: "?"
// for a character code page 850 lacks is a pattern that picks some other ROM, and
// a "\\" becomes a folder's "/". Tab passes over such names; the dir still lists
// them.
TEST_F(NameCompletion, OffersOnlyNamesThatReachTheHostAsThemselves) {
  fs::create_directories("outros/pasta \xE3\x83\x9D");
  fs::create_directories("outros/pasta boa");
  for (const char* name :
       {"outros/\xE3\x83\x9D\xE3\x82\xB1\xE3\x83\xA2\xE3\x83\xB3.gb", "outros/Mega.gb",
        "outros/m\xFF.gb", "outros/m\\x.gb", "outros/m\xC3\xA1.gb", "outros/m\xE2\x97\x99.gb"}) {
    writeFile(name, "");
  }
  const std::string folder = (dir() / "outros").string() + "/";
  // "má.gb" and the glyph of code 10 are in code page 850, and come back whole.
  EXPECT_EQ(fileNameChoices(folder, {"*.gb*"}, ""),
            (Names{"Mega.gb", cp850::fromUtf8("má.gb"), cp850::fromUtf8("m\u25D9.gb")}));
  EXPECT_EQ(folderChoices(folder + "pa"), (Names{folder + "pasta boa/"}));
}

TEST_F(NameCompletion, ALeadingTildeIsTheHomeFolder) {
  const testing::ScopedHome home(dir().string());
  EXPECT_EQ(folderChoices("~/ro"), (Names{"~/roms/"}));
  EXPECT_EQ(folderChoices("~\\roms\\ma"), (Names{"~\\roms\\mapas\\"}));
  EXPECT_EQ(fileNameChoices("~/roms/", {"*.gb*"}, "z"), (Names{"Zelda.GB"}));
}

}  // namespace
}  // namespace vanto
