// The word syntax of a command line and the DOS path mapping. Whatever a line
// holds: a word outside quotes is never empty and holds no blank, the pager's
// mark is taken only from the end, and a mapped path holds no "\". Any words at
// all, written with quoteWord and joined by blanks, split back into exactly those
// words, byte for byte, and never into the pager's mark. The input is one command
// line, then (after a NUL) words cut at each further NUL.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.hpp"
#include "platform/text/command_words.hpp"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

void checkLine(std::string_view line) {
  using namespace vanto;
  const std::vector<CommandWord> words = splitCommandWords(line);
  for (const CommandWord& word : words) {
    if (word.quoted) continue;
    FUZZ_CHECK(!word.text.empty());
    for (char c : word.text) FUZZ_CHECK(!isBlank(c) && c != '"');
  }

  const ParsedCommand parsed = parseCommandLine(line);
  FUZZ_CHECK(parsed.words.size() <= words.size());
  for (std::size_t i = 0; i < parsed.words.size(); ++i) FUZZ_CHECK(parsed.words[i] == words[i]);
  const std::size_t dropped = words.size() - parsed.words.size();
  FUZZ_CHECK(parsed.throughPager ? (dropped == 1 || dropped == 2) : dropped == 0);
  for (std::size_t i = parsed.words.size(); i < words.size(); ++i) FUZZ_CHECK(!words[i].quoted);

  for (const CommandWord& word : words) {
    const std::string mapped = mapDosPath(word.text);
    FUZZ_CHECK(mapped.find('\\') == std::string::npos);
    if (word.text.find('\\') == std::string::npos) FUZZ_CHECK(mapped == word.text);
    FUZZ_CHECK(mapped.size() <= word.text.size() + 1);
  }
}

void checkQuoting(const std::vector<std::string>& words) {
  using namespace vanto;
  std::string line = "nirk";
  for (const std::string& word : words) line += " " + quoteWord(word);
  const ParsedCommand parsed = parseCommandLine(line);
  FUZZ_CHECK(!parsed.throughPager);
  FUZZ_CHECK(parsed.words.size() == words.size() + 1);
  for (std::size_t i = 0; i < words.size(); ++i) FUZZ_CHECK(parsed.words[i + 1].text == words[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t end = bytes.find('\0');
  checkLine(std::string_view(bytes).substr(0, end));
  if (end != std::string::npos) checkQuoting(vanto::fuzz::splitAt(bytes.substr(end + 1), '\0'));
  return 0;
}
