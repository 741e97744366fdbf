/*
 * Turns a path into a checked ROM whose header has been read. readRomImage loads the bytes, puts
 * an archive's ROM in their place when they begin like an archive, and calls describeRom only once
 * the size and logo checks have passed. chooseModel works afterwards from the flags describeRom
 * set. A failed read returns nothing and leaves a line for the player in `error`.
 */
#include "bridge/player/rom_image.hpp"

#include <cstring>

#include "bridge/player/rom_archive.hpp"
#include "platform/files/regular_file.hpp"

namespace nirk::player {
namespace {

constexpr std::size_t kHeaderEnd = 0x150;

// The top half of the logo's bitmap, which every model's boot ROM compares
// (the colour one checks no more) before it runs a cartridge.
constexpr std::uint8_t kLogoTop[24] = {0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B,
                                       0x03, 0x73, 0x00, 0x83, 0x00, 0x0C, 0x00, 0x0D,
                                       0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E};

}  // namespace

RomImage describeRom(std::vector<std::uint8_t> bytes) {
  RomImage rom;
  const std::uint8_t cgbFlag = bytes[0x143];
  // Bit 7 is set in both 0x80 and 0xC0, so a colour-only game sets both flags.
  rom.forColour = (cgbFlag & 0x80) != 0;
  rom.colourOnly = cgbFlag == 0xC0;
  rom.forSuperGameBoy = bytes[0x146] == 0x03 && bytes[0x14B] == 0x33;
  // A colour game's title is shorter: its last byte is the colour flag.
  const std::size_t titleEnd = rom.forColour ? 0x143 : 0x144;
  for (std::size_t i = 0x134; i < titleEnd && bytes[i] != 0; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) rom.title += c;
  }
  while (!rom.title.empty() && rom.title.back() == ' ') rom.title.pop_back();

  std::uint8_t header = 0;
  // The sum wraps at 8 bits: 25 zero bytes give 0 - 25 = 0xE7, which 0x14D would have to hold.
  for (std::size_t i = 0x134; i <= 0x14C; ++i)
    header = static_cast<std::uint8_t>(header - bytes[i] - 1);
  rom.headerChecksumGood = header == bytes[0x14D];
  std::uint16_t global = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The two bytes that store the sum are left out of it; they are compared high byte first.
    if (i != 0x14E && i != 0x14F) global = static_cast<std::uint16_t>(global + bytes[i]);
  }
  rom.globalChecksumGood = global == ((bytes[0x14E] << 8) | bytes[0x14F]);
  rom.globalChecksum = global;
  rom.cartridge = cartridgeMemory(bytes[0x147], bytes[0x149]);
  // Moved last, because every line above still reads `bytes`.
  rom.bytes = std::move(bytes);
  return rom;
}

std::optional<RomImage> readRomImage(const std::string& path, std::string& error) {
  // Read as far as an archive may go; a plain ROM is held to a cartridge's size.
  vanto::RegularFile file(path);
  if (!file.kind().empty()) {
    error = "A ROM é " + file.kind() + ", não um arquivo: " + path;
    return std::nullopt;
  }
  bool tooLarge = false;
  std::optional<std::vector<std::uint8_t>> bytes(std::in_place);
  if (!file.isOpen() || !file.readAll(*bytes, kLargestArchive, tooLarge)) {
    error = "Não foi possível ler a ROM " + path + ": " + file.reason();
    return std::nullopt;
  }
  if (bytes->empty()) {
    error = "A ROM está vazia: " + path;
    return std::nullopt;
  }
  std::string shownName = path;
  std::optional<ArchivedRom> archived;
  if (looksLikeArchive(*bytes)) {
    // An archive longer than the limit is refused before any of it is parsed.
    if (tooLarge) {
      error = "O arquivo compactado é grande demais (mais de " +
              std::to_string(kLargestArchive / (1024 * 1024)) + " MiB): " + path;
      return std::nullopt;
    }
    archived = readRomArchive(*bytes, path, error);
    if (!archived) return std::nullopt;
    // From here `bytes` is the unpacked ROM, so the header checks below apply to it just as to a
    // plain file.
    bytes->swap(archived->bytes);
    shownName = path + " (" + archived->name + ")";
  } else if (tooLarge || bytes->size() > kLargestRom) {
    error = "A ROM é grande demais para um Game Boy (mais de 8 MiB): " + path;
    return std::nullopt;
  }
  // The size is tested first: the comparison reads 0x104 to 0x11B, and describeRom indexes up to
  // 0x14F without checking.
  if (bytes->size() < kHeaderEnd ||
      std::memcmp(bytes->data() + 0x104, kLogoTop, sizeof kLogoTop) != 0) {
    error = "Não é uma ROM de Game Boy: " + shownName;
    return std::nullopt;
  }
  RomImage rom = describeRom(std::move(*bytes));
  if (archived) {
    rom.archivedName = std::move(archived->name);
    rom.archivedOthers = std::move(archived->others);
  }
  return rom;
}

CoreModel chooseModel(const RomImage& rom, bool noColour, bool noSuperGameBoy) {
  // Colour wins for a game that supports both; with noColour set, the same game falls through to
  // the Super Game Boy test.
  if (rom.forColour && !noColour) return CoreModel::GameBoyColour;
  if (rom.forSuperGameBoy && !noSuperGameBoy) return CoreModel::SuperGameBoy;
  return CoreModel::GameBoy;
}

}  // namespace nirk::player
