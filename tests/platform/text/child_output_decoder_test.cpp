// The output of a child as the screen gets it.

#include <gtest/gtest.h>

#include <string>

#include "platform/text/host_text.hpp"

namespace vanto {
namespace {

struct OutputCase {
  const char* name;
  std::string output;  // as the program wrote it
  std::string screen;  // code page 850, '\n' for a new line
};

class ProgramOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ProgramOutput, ReachesTheScreenAsItsGlyphsAndLineEnds) {
  const OutputCase& c = GetParam();
  ChildOutputDecoder decoder;
  EXPECT_EQ(decoder.decode(c.output) + decoder.finish(), c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramOutput,
    ::testing::Values(OutputCase{"LineEnds", "a\r\nb\nc\rd", "a\nb\nc\nd"},
                      // U+25D9 is the glyph of code 10: shown as that byte it would end the line.
                      OutputCase{"TheGlyphOfTheLineFeedIsNoNewLine",
                                 "a\xe2\x97\x99"
                                 "b",
                                 "a?b"},
                      // U+2190 is the glyph of code 27, which the screen draws like any other.
                      OutputCase{"OtherLowGlyphsStay", "\xe2\x86\x90", "\x1b"},
                      OutputCase{"ColourSequencesGo", "\x1b[1;31mred\x1b[0m", "red"}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vanto
