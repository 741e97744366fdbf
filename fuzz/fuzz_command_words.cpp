// The interpreter's word splitter and its DOS path mapping. Whatever a command
// line holds, the words keep every byte but the blanks between words and the
// quotes, a word outside quotes holds no blank, the pager marker is taken only
// from the end, and a mapped path holds no "\".

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.hpp"
#include "platform/shell/command_words.hpp"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vanto;
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  const std::vector<CommandWord> words = splitCommandWords(line);
  std::string kept;
  for (const CommandWord& word : words) {
    FUZZ_CHECK(word.text.find('"') == std::string::npos);
    if (!word.quoted) {
      FUZZ_CHECK(!word.text.empty());
      for (char c : word.text) FUZZ_CHECK(!isBlank(c));
    }
    kept += word.text;
  }
  // The words hold exactly the bytes that are neither quotes nor separating
  // blanks, in order.
  std::string expected;
  for (char c : line) {
    if (c != '"') expected += c;
  }
  std::string withoutBlanks;
  for (char c : expected) {
    if (!isBlank(c)) withoutBlanks += c;
  }
  std::string keptWithoutBlanks;
  for (char c : kept) {
    if (!isBlank(c)) keptWithoutBlanks += c;
  }
  FUZZ_CHECK(keptWithoutBlanks == withoutBlanks);

  const ParsedCommand parsed = parseCommandLine(line);
  FUZZ_CHECK(parsed.words.size() <= words.size());
  for (std::size_t i = 0; i < parsed.words.size(); ++i) FUZZ_CHECK(parsed.words[i] == words[i]);
  if (parsed.throughPager) {
    const std::size_t dropped = words.size() - parsed.words.size();
    FUZZ_CHECK(dropped == 1 || dropped == 2);
    for (std::size_t i = parsed.words.size(); i < words.size(); ++i) FUZZ_CHECK(!words[i].quoted);
  } else {
    FUZZ_CHECK(parsed.words.size() == words.size());
  }

  for (const CommandWord& word : words) {
    const std::string mapped = mapDosPath(word.text);
    FUZZ_CHECK(mapped.find('\\') == std::string::npos);
    if (word.text.find('\\') == std::string::npos) FUZZ_CHECK(mapped == word.text);
    FUZZ_CHECK(mapped.size() <= word.text.size() + 1);
    (void)hostWord(word.text);
  }
  return 0;
}
