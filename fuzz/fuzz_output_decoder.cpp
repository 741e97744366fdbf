// The decoder of other programs' output, fed the same bytes whole and in pieces
// cut anywhere (inside a UTF-8 sequence, between "\r" and "\n", inside a colour
// sequence): the screen text is the same either way, and a new line on the
// screen comes only from a line end in the output. Every other byte is a glyph.

#include <cstdint>
#include <string>

#include "fuzz_input.hpp"
#include "platform/text/host_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vanto::fuzz::FuzzInput input(data, size);
  // The first bytes say where to cut; the rest is the output itself.
  const std::string_view cuts = input.part(16);
  const std::string_view bytes = input.rest();

  vanto::ChildOutputDecoder whole;
  const std::string expected = whole.decode(bytes) + whole.finish();

  vanto::ChildOutputDecoder pieces;
  std::string got;
  std::string_view left = bytes;
  for (char cut : cuts) {
    const std::size_t length = static_cast<std::uint8_t>(cut) % (left.size() + 1);
    got += pieces.decode(left.substr(0, length));
    left.remove_prefix(length);
  }
  got += pieces.decode(left);
  got += pieces.finish();
  FUZZ_CHECK(got == expected);

  std::size_t lineEnds = 0;
  for (char c : bytes) lineEnds += (c == '\n' || c == '\r') ? 1 : 0;
  std::size_t newLines = 0;
  for (char c : expected) newLines += c == '\n' ? 1 : 0;
  FUZZ_CHECK(newLines <= lineEnds);
  return 0;
}
