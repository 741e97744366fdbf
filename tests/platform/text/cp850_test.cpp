// Code page 850 <-> Unicode: the whole table, UTF-8 conversion both ways and the
// handling of what code page 850 cannot hold.

#include "platform/text/cp850.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vanto {
namespace {

// Distinct code points alone would not prove the way back, so each code is also sent through
// fromUnicode. An empty result there fails the comparison too, since it equals no byte.
TEST(Cp850, EveryCodeSurvivesTheRoundTrip) {
  std::set<char32_t> seen;
  std::string all;
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = cp850::toUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(unicode).second) << "code " << code << " shares its code point";
    EXPECT_EQ(cp850::fromUnicode(unicode), static_cast<std::uint8_t>(code)) << "code " << code;
    all += static_cast<char>(code);
  }
  // The string holds all 256 codes, the zero byte among them, so the text conversions must go by
  // length and not stop at a terminator.
  EXPECT_EQ(cp850::fromUtf8(cp850::toUtf8(all)), all);
}

struct KnownCode {
  std::uint8_t code;
  char32_t unicode;
};

// A table with two entries swapped would still pass the round trip; these pairs pin codes to their
// actual characters.
TEST(Cp850, HoldsTheGlyphsTheScreensUse) {
  // 0xF0 and 0xFF are given as numbers because the soft hyphen and the no-break space cannot be
  // seen in the source.
  const KnownCode known[] = {
      {0x01, U'☺'},   {0x04, U'♦'}, {0x0A, U'◙'}, {0x1F, U'▼'}, {0x7F, U'⌂'}, {0xFE, U'■'},
      {0xC9, U'╔'},   {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'}, {0xCD, U'═'}, {0xBA, U'║'},
      {0xCE, U'╬'},   {0xC4, U'─'}, {0xB3, U'│'}, {0xC6, U'ã'}, {0xC7, U'Ã'}, {0x87, U'ç'},
      {0x80, U'Ç'},   {0xA0, U'á'}, {0x82, U'é'}, {0x90, U'É'}, {0xA2, U'ó'}, {0xE4, U'õ'},
      {0x83, U'â'},   {0x88, U'ê'}, {0x93, U'ô'}, {0xB5, U'Á'}, {0xD5, U'ı'}, {0xF0, 0x00AD},
      {0xFF, 0x00A0}, {0xF4, U'¶'}, {0xF5, U'§'}, {0x9E, U'×'}, {0xDB, U'█'}, {'A', U'A'},
      {' ', U' '}};
  for (const auto& [code, unicode] : known) {
    EXPECT_EQ(cp850::toUnicode(code), unicode) << "code " << int{code};
  }
}

TEST(Cp850, ProgramTextsCountOneCellACharacter) {
  const std::string text = cp850::fromUtf8("Versão");
  EXPECT_EQ(text, "Vers\xC6o");
  // The literal is split because a hex escape takes in every hex digit after it, and the "E" would
  // be read as part of "\xFE".
  EXPECT_EQ(cp850::fromUtf8("■EXECUTAR"),
            "\xFE"
            "EXECUTAR");
  EXPECT_EQ(cp850::fromUtf8("╔═╗"), "\xC9\xCD\xBB");
  EXPECT_EQ(cp850::toUtf8("Op\x87\xE4"
                          "es"),
            "Opçõe"
            "s");
}

// Some codes are reached from two code points: U+000A and U+25D9 both give 0x0A, U+007F and U+2302
// both give 0x7F. toUnicode returns the glyph, so a line feed does not come back from the code
// page as a line feed.
TEST(Cp850, ControlCharactersStayThemselves) {
  EXPECT_EQ(cp850::fromUtf8("a\tb\nc\r"), "a\tb\nc\r");
  EXPECT_EQ(cp850::fromUnicode(0x7F), 0x7F);
}

struct BadInput {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  std::string name;
  std::string utf8;
  std::string expected;
};

class Cp850Replacement : public ::testing::TestWithParam<BadInput> {};

TEST_P(Cp850Replacement, BecomesTheReplacement) {
  EXPECT_EQ(cp850::fromUtf8(GetParam().utf8), GetParam().expected);
}

// A well-formed character the code page lacks costs one "?", whatever its length, but malformed
// input costs one for each byte. After E2 96 the "b" is no continuation byte, so two marks are
// written and the "b" is kept.
INSTANTIATE_TEST_SUITE_P(Inputs, Cp850Replacement,
                         ::testing::Values(BadInput{"NotInTheCodePage", "5€ ok", "5? ok"},
                                           BadInput{"FourByteCharacter", "a😀b", "a?b"},
                                           BadInput{"StrayContinuation",
                                                    "a\x80"
                                                    "b",
                                                    "a?b"},
                                           BadInput{"TruncatedAtTheEnd", "a\xC3", "a?"},
                                           BadInput{"TruncatedBeforeAscii",
                                                    "\xE2\x96"
                                                    "b",
                                                    "??b"},
                                           BadInput{"Overlong", "\xC0\xAF", "??"},
                                           BadInput{"Surrogate", "\xED\xA0\x80", "???"},
                                           BadInput{"BeyondUnicode", "\xF4\x90\x80\x80", "????"},
                                           BadInput{"InvalidLead",
                                                    "\xFF"
                                                    "x",
                                                    "?x"}),
                         [](const auto& info) { return info.param.name; });

TEST(Cp850, ReplacementCanBeChosen) {
  EXPECT_EQ(cp850::fromUtf8("€", '_'), "_");
  // A single code point gets no replacement: the empty result lets a caller tell a missing
  // character from a real "?".
  EXPECT_FALSE(cp850::fromUnicode(U'€').has_value());
}

}  // namespace
}  // namespace vanto
