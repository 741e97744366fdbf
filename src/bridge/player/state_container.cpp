/*
 * Wraps a core's state in a checked file and takes it out again. packState writes the header with
 * a zero where the CRC goes, appends the state, then sums the rest of the file and patches the
 * result in. unpackState reads the same fields back and tests them in a fixed order: magic word,
 * version, sizes, CRC, ROM, core, and last the state's size. What it answers is a view into the
 * caller's bytes, not a copy.
 */
#include "bridge/player/state_container.hpp"

#include <array>
#include <cstring>

namespace nirk::player {
namespace {

constexpr char kMagic[8] = {'N', 'I', 'R', 'K', 'S', 'T', 'A', 'T'};
constexpr std::uint16_t kVersion = 1;
// The fields before it have fixed sizes: 8 of magic word, 2 of version, 2 of checksum and 4 of ROM
// size make 16.
constexpr std::size_t kNameAt = 16;
// A core's name is a word or two; nothing longer is a name.
constexpr std::size_t kLongestName = 64;

// Where the state begins. For "mGBA" that is 16 + 1 + 4 + 8 = 29; the last 8 are the state's
// length, at header - 8, and the CRC, at header - 4.
std::size_t headerSize(std::size_t nameLength) {
  return kNameAt + 1 + nameLength + 8;
}

void putNumber(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Goes from the last byte to the first, so 34 12 gives 0x1234. The caller must have checked that
// the bytes are there.
std::uint32_t number(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The CRC over the whole file but its own four bytes.
std::uint32_t fileCrc(std::span<const std::uint8_t> file, std::size_t crcAt) {
  // The first part's CRC is the start of the second's, which gives the same sum as one run over
  // both joined.
  return crc32(file.subspan(crcAt + 4), crc32(file.first(crcAt)));
}

const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  const auto& table = crcTable();
  // Undoes the inversion that ended an earlier call, so that a sum can go on over several pieces;
  // the default 0 becomes the usual start of all ones.
  crc = ~crc;
  for (std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<std::uint8_t> packState(const StateOwner& owner, std::span<const std::uint8_t> state) {
  // The cut keeps the length within its one byte. unpackState cuts the owner's name in the same
  // way, or a long name would never match.
  const std::string name = owner.coreName.substr(0, kLongestName);
  std::vector<std::uint8_t> file(std::begin(kMagic), std::end(kMagic));
  putNumber(file, kVersion, 2);
  putNumber(file, owner.romChecksum, 2);
  putNumber(file, owner.romSize, 4);
  file.push_back(static_cast<std::uint8_t>(name.size()));
  file.insert(file.end(), name.begin(), name.end());
  putNumber(file, static_cast<std::uint32_t>(state.size()), 4);
  const std::size_t crcAt = file.size();
  putNumber(file, 0, 4);
  file.insert(file.end(), state.begin(), state.end());
  const std::uint32_t crc = fileCrc(file, crcAt);
  // The CRC's place is known before the state is appended, but its value only after.
  for (int i = 0; i < 4; ++i) file[crcAt + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return file;
}

std::optional<std::span<const std::uint8_t>> unpackState(const StateOwner& owner,
                                                         std::span<const std::uint8_t> file,
                                                         std::string& reason) {
  if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    // A session whose states measure 0 would otherwise match an empty file.
    if (file.size() == owner.coreStateSize && !file.empty()) return file;
    reason = "não é um estado deste núcleo";
    return std::nullopt;
  }
  // From here on the fixed fields and the name's length can be read without running past the end.
  if (file.size() < kNameAt + 1) {
    reason = "o arquivo está incompleto";
    return std::nullopt;
  }
  const std::uint32_t version = number(file, 8, 2);
  if (version != kVersion) {
    reason = "foi feito por outra versão do nirk (formato " + std::to_string(version) + ")";
    return std::nullopt;
  }
  const std::size_t nameLength = file[kNameAt];
  const std::size_t header = headerSize(nameLength);
  // The first test keeps the subtraction from wrapping below zero. The second asks for an exact
  // fit, so bytes left over at the end are refused as well as missing ones.
  if (file.size() < header || file.size() - header != number(file, header - 8, 4)) {
    reason = "o arquivo está incompleto ou corrompido";
    return std::nullopt;
  }
  // Comes before the ROM and the core are compared, so that a damaged field is told as damage and
  // not as another game.
  if (fileCrc(file, header - 4) != number(file, header - 4, 4)) {
    reason = "o arquivo está corrompido";
    return std::nullopt;
  }
  if (number(file, 10, 2) != owner.romChecksum || number(file, 12, 4) != owner.romSize) {
    reason = "é de outra ROM";
    return std::nullopt;
  }
  std::string name(reinterpret_cast<const char*>(file.data()) + kNameAt + 1, nameLength);
  if (name != owner.coreName.substr(0, kLongestName)) {
    // The name goes on the screen: nothing but plain letters of it.
    for (char& c : name) c = (c >= 0x20 && c < 0x7F) ? c : '?';
    reason = "é do núcleo " + name + ", não do " + owner.coreName;
    return std::nullopt;
  }
  const std::span<const std::uint8_t> state = file.subspan(header);
  if (state.size() != owner.coreStateSize) {
    reason = "o tamanho não é o dos estados desta versão do " + owner.coreName;
    return std::nullopt;
  }
  // Points into `file`, whose bytes must outlive it.
  return state;
}

}  // namespace nirk::player
