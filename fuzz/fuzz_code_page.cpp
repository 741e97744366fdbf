// Code page 850 and UTF-8, both ways. Every code page 850 text survives the trip
// to UTF-8 and back byte for byte; UTF-8 that a small table-driven reference
// finds well-formed decodes to the reference's characters, and any other input
// shows at least one replacement.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.hpp"
#include "platform/text/cp850.hpp"

namespace {

// The well-formed byte sequences of UTF-8, row by row as the Unicode standard
// tables them: the lead byte range, then the range of each following byte.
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

// The characters of `text`, or nothing when it is not well-formed UTF-8.
std::optional<std::u32string> referenceDecode(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    const SequenceForm* form = nullptr;
    for (const SequenceForm& f : kForms) {
      if (lead >= f.leadLow && lead <= f.leadHigh) form = &f;
    }
    if (form == nullptr || i + form->length > text.size()) return std::nullopt;
    char32_t cp = form->length == 1 ? lead : lead & (0xFF >> (form->length + 1));
    for (int k = 1; k < form->length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      const std::uint8_t low = k == 1 ? form->secondLow : 0x80;
      const std::uint8_t high = k == 1 ? form->secondHigh : 0xBF;
      if (next < low || next > high) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    out += cp;
    i += form->length;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  using namespace vanto;

  // Code page 850 -> UTF-8 -> code page 850 gives back every byte.
  const std::string utf8 = cp850::toUtf8(bytes);
  const std::optional<std::u32string> decodedBack = referenceDecode(utf8);
  FUZZ_CHECK(decodedBack.has_value());
  FUZZ_CHECK(decodedBack->size() == bytes.size());
  FUZZ_CHECK(cp850::fromUtf8(utf8) == bytes);

  // UTF-8 -> code page 850: one byte a character; a character the code page
  // lacks is the replacement, and so is every bad byte.
  const char kReplacement = '\x01';
  const std::string converted = cp850::fromUtf8(bytes, kReplacement);
  FUZZ_CHECK(converted.size() <= bytes.size());
  if (const auto reference = referenceDecode(bytes)) {
    FUZZ_CHECK(converted.size() == reference->size());
    for (std::size_t i = 0; i < reference->size(); ++i) {
      const auto expected = cp850::fromUnicode((*reference)[i]);
      FUZZ_CHECK(converted[i] == (expected ? static_cast<char>(*expected) : kReplacement));
    }
  } else {
    // A replacement is there: another replacement byte changes the result.
    FUZZ_CHECK(cp850::fromUtf8(bytes, '\x02') != converted);
  }
  return 0;
}
