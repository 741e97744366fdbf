// UTF-8 and code page 850, both ways. The one UTF-8 decoder agrees with a small
// reference read off the table of well-formed sequences, whether it gets the
// bytes whole or in pieces; what it keeps of bad bytes encodes back to the same
// bytes. Every code page 850 text survives the trip to UTF-8 and back, and UTF-8
// comes into the code page one byte a character, the replacement for each bad
// byte and each character the code page lacks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_input.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/utf8.hpp"

namespace {

using vanto::utf8::BadByte;

// The well-formed byte sequences of UTF-8, row by row as the Unicode standard
// tables them: the lead byte's range, the length, then the second byte's range
// (every later byte is 80..BF).
struct SequenceForm {
  std::uint8_t leadLow, leadHigh;
  int length;
  std::uint8_t secondLow, secondHigh;
};
constexpr SequenceForm kForms[] = {
    {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The code point of the well-formed sequence at the start of `text`, and its
// length; nothing when none starts there.
std::optional<std::pair<char32_t, int>> sequenceAt(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  for (const SequenceForm& form : kForms) {
    if (lead < form.leadLow || lead > form.leadHigh) continue;
    if (text.size() < static_cast<std::size_t>(form.length)) return std::nullopt;
    char32_t cp = form.length == 1 ? lead : lead & (0xFF >> (form.length + 1));
    for (int k = 1; k < form.length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[k]);
      const std::uint8_t low = k == 1 ? form.secondLow : 0x80;
      const std::uint8_t high = k == 1 ? form.secondHigh : 0xBF;
      if (next < low || next > high) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    return std::make_pair(cp, form.length);
  }
  return std::nullopt;
}

// A well-formed sequence where one starts, else one bad byte, kept.
std::u32string referenceDecode(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    if (const auto sequence = sequenceAt(text)) {
      out += sequence->first;
      text.remove_prefix(static_cast<std::size_t>(sequence->second));
    } else {
      out += vanto::utf8::kBadByteBase + static_cast<std::uint8_t>(text[0]);
      text.remove_prefix(1);
    }
  }
  return out;
}

std::u32string decodeInPieces(std::string_view cuts, std::string_view bytes, BadByte badByte) {
  vanto::utf8::Decoder decoder(badByte);
  std::u32string out;
  auto sink = [&out](char32_t cp) { out += cp; };
  for (char cut : cuts) {
    const std::size_t length = static_cast<std::uint8_t>(cut) % (bytes.size() + 1);
    decoder.decode(bytes.substr(0, length), sink);
    bytes.remove_prefix(length);
  }
  decoder.decode(bytes, sink);
  decoder.finish(sink);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vanto;
  fuzz::FuzzInput input(data, size);
  const std::string_view cuts = input.part(8);
  const std::string bytes(input.rest());

  // UTF-8 -> code points, each rule for a bad byte.
  const std::u32string kept = utf8::decode(bytes, BadByte::Kept);
  FUZZ_CHECK(kept == referenceDecode(bytes));
  FUZZ_CHECK(decodeInPieces(cuts, bytes, BadByte::Kept) == kept);
  FUZZ_CHECK(utf8::encode(kept) == bytes);
  std::u32string replaced;
  std::u32string dropped;
  for (char32_t cp : kept) {
    replaced += utf8::isKeptBadByte(cp) ? utf8::kReplacementCharacter : cp;
    if (!utf8::isKeptBadByte(cp)) dropped += cp;
  }
  FUZZ_CHECK(utf8::decode(bytes, BadByte::Replaced) == replaced);
  FUZZ_CHECK(decodeInPieces(cuts, bytes, BadByte::Dropped) == dropped);

  // Code page 850 -> UTF-8 -> code page 850 gives back every byte, and the UTF-8
  // is well-formed: one character a byte.
  const std::string asUtf8 = cp850::toUtf8(bytes);
  const std::u32string characters = referenceDecode(asUtf8);
  FUZZ_CHECK(characters.size() == bytes.size());
  for (char32_t cp : characters) FUZZ_CHECK(!utf8::isKeptBadByte(cp));
  FUZZ_CHECK(cp850::fromUtf8(asUtf8) == bytes);

  // UTF-8 -> code page 850: one byte a decoded unit, the replacement for a bad
  // byte and for a character the code page lacks.
  const char kReplacement = '\x01';
  const std::string converted = cp850::fromUtf8(bytes, kReplacement);
  FUZZ_CHECK(converted.size() == kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const auto byte = utf8::isKeptBadByte(kept[i]) ? std::nullopt : cp850::fromUnicode(kept[i]);
    FUZZ_CHECK(converted[i] == (byte ? static_cast<char>(*byte) : kReplacement));
  }
  return 0;
}
