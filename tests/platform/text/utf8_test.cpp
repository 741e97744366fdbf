// The one UTF-8 decoder: which bytes are bad, what each caller turns them into,
// and that a text fed in pieces decodes as the whole text does.

#include "platform/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vanto {
namespace {

// Gives the kept form of a bad byte, its value added to a fixed base. The parameter is unsigned so
// that 0x80 to 0xFF add as 128 to 255 and not as negative numbers.
constexpr char32_t bad(unsigned char byte) {
  return utf8::kBadByteBase + byte;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string kept;  // what BadByte::Kept gives; the other rules follow from it
};

// The Nul case passes its lengths because a literal alone would end at the first zero. When a
// sequence fails, each of its bytes is bad by itself: E2 82 before "z" gives two bad bytes and
// then the "z".
const DecodeCase kCases[] = {
    {"Ascii", "abc", U"abc"},
    {"Nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    {"TwoBytes", "\xC3\xA9", U"\u00E9"},
    {"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
    {"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"SmallestOfEachLength", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", U"\u0080\u0800\U00010000"},
    {"LargestBelowTheSurrogates", "\xED\x9F\xBF", U"\uD7FF"},
    {"LargestOfAll", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"StrayContinuation", "a\x80z", {U'a', bad(0x80), U'z'}},
    {"CutAtTheEnd", "a\xE2\x82", {U'a', bad(0xE2), bad(0x82)}},
    {"CutBeforeAscii", "\xE2\x82z", {bad(0xE2), bad(0x82), U'z'}},
    {"CutBeforeAnotherLead", "\xC3\xC3\xA9", {bad(0xC3), U'\u00E9'}},
    {"OverlongTwoBytes", "\xC0\xAF", {bad(0xC0), bad(0xAF)}},
    {"OverlongThreeBytes", "\xE0\x80\xAF", {bad(0xE0), bad(0x80), bad(0xAF)}},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {bad(0xF0), bad(0x8F), bad(0xBF), bad(0xBF)}},
    {"Surrogate", "\xED\xA0\x80", {bad(0xED), bad(0xA0), bad(0x80)}},
    {"BeyondUnicode", "\xF4\x90\x80\x80", {bad(0xF4), bad(0x90), bad(0x80), bad(0x80)}},
    {"LeadOfNothing", "\xF5\x80\xFFz", {bad(0xF5), bad(0x80), bad(0xFF), U'z'}},
};

// One replacement character for each bad byte, not one for a whole broken sequence.
std::u32string replaced(const std::u32string& kept) {
  std::u32string out;
  for (char32_t c : kept) out += utf8::isKeptBadByte(c) ? utf8::kReplacementCharacter : c;
  return out;
}

std::u32string dropped(const std::u32string& kept) {
  std::u32string out;
  for (char32_t c : kept) {
    if (!utf8::isKeptBadByte(c)) out += c;
  }
  return out;
}

TEST(Utf8, EachBadByteBecomesWhatTheCallerChose) {
  for (const DecodeCase& c : kCases) {
    EXPECT_EQ(utf8::decode(c.bytes, utf8::BadByte::Kept), c.kept) << c.name;
    EXPECT_EQ(utf8::decode(c.bytes, utf8::BadByte::Replaced), replaced(c.kept)) << c.name;
    EXPECT_EQ(utf8::decode(c.bytes, utf8::BadByte::Dropped), dropped(c.kept)) << c.name;
  }
}

TEST(Utf8, PiecesDecodeAsTheWholeText) {
  for (const DecodeCase& c : kCases) {
    // The cut runs from 0 to the size inclusive, so an empty first or second piece is tried too.
    // In E2 82 AC a cut at 1 leaves the decoder holding the lead byte between the calls.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      std::u32string out;
      utf8::Decoder decoder(utf8::BadByte::Kept);
      auto sink = [&out](char32_t codePoint) { out += codePoint; };
      decoder.decode(std::string_view(c.bytes).substr(0, cut), sink);
      decoder.decode(std::string_view(c.bytes).substr(cut), sink);
      // A text such as "a" E2 82 ends inside a sequence. Only finish tells the decoder that no
      // more bytes come, so that it gives the two held ones out as bad.
      decoder.finish(sink);
      EXPECT_EQ(out, c.kept) << c.name << " cut at " << cut;
    }
  }
}

TEST(Utf8, KeptBadBytesEncodeBackToTheSameBytes) {
  for (const DecodeCase& c : kCases) {
    EXPECT_EQ(utf8::encode(utf8::decode(c.bytes, utf8::BadByte::Kept)), c.bytes) << c.name;
  }
  // In rising order no lead byte is followed by a continuation byte, so 0x80 to 0xFF are all bad
  // here and each must survive by itself.
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  EXPECT_EQ(utf8::encode(utf8::decode(everyByte, utf8::BadByte::Kept)), everyByte);
}

TEST(Utf8, WhatIsNoCodePointEncodesAsTheReplacementCharacter) {
  EXPECT_EQ(utf8::encode(U"\u00E9\U0010FFFF"), "\xC3\xA9\xF4\x8F\xBF\xBF");
  // A surrogate and two values beyond U+10FFFF; each becomes EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(utf8::encode(std::u32string{0xD800, 0x110000 + 0x100, 0x7FFFFFFF}),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vanto
