/*
 * Splits a typed command line into words, takes a closing pager mark off them, and turns DOS-form
 * paths into host paths. The splitter records whether a word held quotes, and the pager check
 * relies on that flag: a quoted "|more" stays an ordinary word. Quoting is the splitter's inverse,
 * so its rules and the splitter's must change together.
 */
#include "platform/text/command_words.hpp"

#include "platform/text/cp850.hpp"
#include "platform/text/name_pattern.hpp"

namespace vanto {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // One byte is one character in code page 850, so texts of different length cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldCase(cp850::toUnicode(static_cast<std::uint8_t>(a[i]))) !=
        foldCase(cp850::toUnicode(static_cast<std::uint8_t>(b[i]))))
      return false;
  }
  return true;
}

std::vector<CommandWord> splitCommandWords(std::string_view commandLine) {
  std::vector<CommandWord> words;
  CommandWord current;
  bool inWord = false;
  bool inQuotes = false;
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    // Tested before the plain quote, or the pair would close and reopen the run and lose its
    // character: `"a""b"` gives `a"b`.
    if (c == '"' && inQuotes && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
      current.text += '"';
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      // Set even though no character was added, so that `""` yields an empty word.
      inWord = true;
      current.quoted = true;
    } else if (isBlank(c) && !inQuotes) {
      if (inWord) {
        words.push_back(std::move(current));
        current = CommandWord{};
        inWord = false;
      }
    } else {
      current.text += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(current));
  return words;
}

std::string quoteWord(std::string_view word) {
  const bool plain = !word.empty() && word.find_first_of(" \t\"") == std::string_view::npos &&
                     !equalsIgnoringCase(word, "|more") && word != "|" &&
                     !equalsIgnoringCase(word, "more");
  if (plain) return std::string(word);
  std::string quoted = "\"";
  for (char c : word) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  return quoted;
}

ParsedCommand parseCommandLine(std::string_view commandLine) {
  ParsedCommand parsed{splitCommandWords(commandLine), false};
  auto& words = parsed.words;
  if (!words.empty() && !words.back().quoted && equalsIgnoringCase(words.back().text, "|more")) {
    words.pop_back();
    parsed.throughPager = true;
  } else if (words.size() >= 2 && !words.back().quoted &&
             equalsIgnoringCase(words.back().text, "more") && !words[words.size() - 2].quoted &&
             words[words.size() - 2].text == "|") {
    words.resize(words.size() - 2);
    parsed.throughPager = true;
  }
  return parsed;
}

std::string mapDosPath(std::string_view word) {
  if (word.find('\\') == std::string_view::npos) return std::string(word);
  if (word.size() >= 2 && isAsciiLetter(word[0]) && word[1] == ':') {
    word.remove_prefix(2);
    // "C:" alone before the first "\" is the root itself.
    if (word.empty() || word[0] != '\\') {
      std::string rooted = "/";
      for (char c : word) rooted += (c == '\\') ? '/' : c;
      return rooted;
    }
  }
  std::string mapped(word);
  for (char& c : mapped) {
    if (c == '\\') c = '/';
  }
  return mapped;
}

std::string hostWord(std::string_view word) {
  return cp850::toUtf8(mapDosPath(word));
}

}  // namespace vanto
