// A Game Boy ROM read from a .zip, a .7z or a .gz in memory: the one played,
// the others named, and every archive that must not play refused with its line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/player/rom_archive.hpp"
#include "bridge/player/rom_image.hpp"
#include "support/archive_maker.hpp"
#include "support/nirk_run.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;
using nirk::player::ArchivedRom;
using nirk::player::readRomArchive;
using vanto::testing::ArchiveEntry;
using vanto::testing::ArchiveKind;
using vanto::testing::Bytes;
using vanto::testing::makeArchive;

namespace {

// Byte i is seed + 7 * i, cut to eight bits: seed 3 gives 3, 10, 17 and so on, repeating after 256
// bytes. Two different seeds differ at every position, so comparing bytes shows which entry was
// handed back.
Bytes pattern(std::size_t size, std::uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

TEST(RomArchive, EachKindGivesItsRomAsItWas) {
  const Bytes rom = pattern(32 * 1024, 3);
  struct Case {
    ArchiveKind kind;
    const char* file;
    const char* name;
  };
  // The .gz case packs its ROM as Meldax.gb yet expects Meldax.gbc: the name comes from the path,
  // with the folder and the ending dropped, and the ending is matched in capitals too.
  const Case cases[] = {
      {ArchiveKind::Zip, "Meldax.zip", "Meldax.gb"},
      {ArchiveKind::SevenZip, "Meldax.7z", "Meldax.gb"},
      // A .gz keeps no name of its own: the file's, without ".gz".
      {ArchiveKind::Gzip, "/roms/Meldax.gbc.GZ", "Meldax.gbc"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<ArchivedRom> got =
        readRomArchive(makeArchive(c.kind, {{"Meldax.gb", rom}}), c.file, error);
    // A failed ASSERT leaves the whole test, not just this case, because the lines below
    // dereference the result.
    ASSERT_TRUE(got) << c.file << ": " << error;
    EXPECT_TRUE(nirk::player::looksLikeArchive(makeArchive(c.kind, {{"Meldax.gb", rom}})));
    EXPECT_EQ(got->name, c.name) << c.file;
    EXPECT_EQ(got->bytes, rom) << c.file;
    EXPECT_TRUE(got->others.empty()) << c.file;
  }
}

TEST(RomArchive, OfSeveralRomsTheFirstByNamePlaysAndTheOthersAreNamed) {
  for (ArchiveKind kind : {ArchiveKind::Zip, ArchiveKind::SevenZip}) {
    // Whole entry paths are ordered, folder included: "Beta.sgb" comes before "jogos/Alpha.GBC",
    // though Alpha would win by file name alone. The .GBC in capitals counts as a ROM, while
    // alpha.gba is neither played nor named among the others.
    const std::vector<ArchiveEntry> entries = {
        {"leia-me.txt", pattern(100, 1)},     {"zelda.gb", pattern(400, 2)},
        {"jogos/Alpha.GBC", pattern(400, 3)}, {"Beta.sgb", pattern(400, 4)},
        {"alpha.gba", pattern(400, 5)},       {"Capa.png", pattern(400, 6)},
    };
    std::string error;
    // The .7z is read under the name c.zip as well, so the ending of the path must not decide how
    // the bytes are unpacked.
    const std::optional<ArchivedRom> got =
        readRomArchive(makeArchive(kind, entries), "c.zip", error);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(got->name, "Beta.sgb");
    EXPECT_EQ(got->bytes, pattern(400, 4));
    EXPECT_EQ(got->others, (std::vector<std::string>{"jogos/Alpha.GBC", "zelda.gb"}));
  }
}

TEST(RomArchive, WhatMustNotPlayIsRefusedWithItsLine) {
  const Bytes rom = pattern(32 * 1024, 9);
  const Bytes zip = makeArchive(ArchiveKind::Zip, {{"Game.gb", rom}});
  // A zip keeps its central directory at the end, so the first half alone has lost it.
  const Bytes truncated(zip.begin(), zip.begin() + static_cast<long>(zip.size() / 2));
  const Bytes gz = makeArchive(ArchiveKind::Gzip, {{"Game.gb", pattern(200000, 1)}});
  Bytes corruptGz = gz;
  // Every third byte is spoilt from offset 20 up to the last eight, which spares gzip's fixed
  // ten-byte header and its closing checksum and length. It still begins as a .gz, and the damage
  // shows only while unpacking.
  for (std::size_t i = 20; i < corruptGz.size() - 8; i += 3) corruptGz[i] ^= 0x5A;
  Bytes tar(1024, 0);
  // A tar header carries its "ustar" mark at offset 257; the rest stays zero, so this mark alone
  // gives it away.
  std::copy_n("ustar", 5, tar.begin() + 257);
  std::vector<ArchiveEntry> crowd;
  // The <= makes one entry more than kMostEntries, the smallest crowd that is refused.
  for (int i = 0; i <= nirk::player::kMostEntries; ++i) crowd.push_back({std::to_string(i), {}});
  std::vector<ArchiveEntry> swollen;
  // Nine parts of 8 MiB come to 72 MiB, past the 64 MiB limit, while eight would only reach it.
  // The zeros pack small, and the good ROM added last means the refusal cannot be for want of one.
  for (int i = 0; i < 9; ++i) {
    swollen.push_back({"parte" + std::to_string(i) + ".bin", Bytes(8 * 1024 * 1024, 0)});
  }
  swollen.push_back({"Game.gb", rom});

  struct Case {
    const char* what;
    Bytes archive;
    std::string line;
  };
  const std::string path = "/roms/Game.zip";
  // Two cases separate name from content: Game.7z holds plain ROM bytes, so only its name betrays
  // it, and Game.gb holds a zip, so only its bytes do. The ROM too large is one byte over
  // kLargestRom.
  const Case cases[] = {
      {"no ROM", makeArchive(ArchiveKind::Zip, {{"leia-me.txt", rom}}),
       "Nenhuma ROM de Game Boy (.gb, .gbc ou .sgb) no arquivo " + path},
      {"an archive by its name", makeArchive(ArchiveKind::Zip, {{"Game.7z", rom}}),
       "O arquivo " + path + " guarda outro arquivo compactado, não uma ROM"},
      {"an archive in a ROM's name", makeArchive(ArchiveKind::Zip, {{"Game.gb", zip}}),
       "O arquivo " + path + " guarda outro arquivo compactado, não uma ROM"},
      {"a zip in a .gz", makeArchive(ArchiveKind::Gzip, {{"x", zip}}),
       "O arquivo " + path + " guarda outro arquivo compactado, não uma ROM"},
      {"a tar in a .gz", makeArchive(ArchiveKind::Gzip, {{"x", tar}}),
       "O arquivo " + path + " guarda outro arquivo compactado, não uma ROM"},
      {"a password", makeArchive(ArchiveKind::Zip, {{"Game.gb", rom}}, "senha"),
       "A ROM Game.gb em " + path + " tem senha: abra o arquivo e jogue-a"},
      {"a cut zip", truncated,
       "O arquivo compactado está danificado ou não é um .zip, .7z ou .gz: " + path},
      {"a spoilt .gz", corruptGz,
       "O arquivo compactado está danificado ou não é um .zip, .7z ou .gz: " + path},
      {"no archive", pattern(5000, 0),
       "O arquivo compactado está danificado ou não é um .zip, .7z ou .gz: " + path},
      {"a ROM larger than a cartridge",
       makeArchive(ArchiveKind::Zip, {{"Game.gb", Bytes(nirk::player::kLargestRom + 1, 0)}}),
       "A ROM Game.gb em " + path + " é grande demais para um Game Boy (mais de 8 MiB)"},
      {"a bomb", makeArchive(ArchiveKind::Zip, swollen),
       "O arquivo " + path + " se descompactaria em mais de 64 MiB: recusado"},
      {"a crowd", makeArchive(ArchiveKind::Zip, crowd),
       "O arquivo " + path + " tem entradas demais (mais de 10000): recusado"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readRomArchive(c.archive, path, error)) << c.what;
    EXPECT_EQ(error, c.line) << c.what;
  }
}

// Through the ROM's own reading: an archive is told by its bytes, and its
// ROM is checked as any other.
TEST(RomArchive, TheRomInAnArchiveIsCheckedAsAPlainOne) {
  vanto::testing::TempFolder temp;
  const fs::path plain = temp / "plain.gb";
  vanto::testing::makeTestRom(plain, "plain");
  std::ifstream in(plain, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const Bytes rom((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // b.gb and c.gb hold the same bytes, so only the names tell which was chosen. In Falso.zip the
  // entry has a ROM's name but 400 bytes of 1, so it gets past the archive's reading and fails the
  // ROM check, whose line adds the entry's name in parentheses.
  for (const auto& [name, archive, error] :
       std::vector<std::tuple<std::string, Bytes, std::string>>{
           {"Jogo.7z", makeArchive(ArchiveKind::SevenZip, {{"b.gb", rom}, {"c.gb", rom}}), ""},
           {"Falso.zip", makeArchive(ArchiveKind::Zip, {{"a.gb", Bytes(400, 1)}}),
            "Não é uma ROM de Game Boy: " + (temp / "Falso.zip").string() + " (a.gb)"},
       }) {
    const fs::path file = temp / name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before readRomImage opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<long>(archive.size()));
    std::string said;
    const std::optional<nirk::player::RomImage> image =
        nirk::player::readRomImage(file.string(), said);
    EXPECT_EQ(said, error) << name;
    // An empty expected error marks a ROM that must load; a refused one has no image to look into.
    if (!error.empty()) continue;
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->bytes, rom);
    EXPECT_EQ(image->title, "VANTO TEST");
    EXPECT_EQ(image->archivedName, "b.gb");
    EXPECT_EQ(image->archivedOthers, std::vector<std::string>{"c.gb"});
  }
}

}  // namespace
