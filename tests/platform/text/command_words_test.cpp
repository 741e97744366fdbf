#include "platform/text/command_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanto {
namespace {

std::vector<std::string> texts(const std::vector<CommandWord>& words) {
  std::vector<std::string> out;
  for (const auto& word : words) out.push_back(word.text);
  return out;
}

TEST(CommandWords, SplitsOnBlanksAndGroupsQuotedRuns) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"   ", {}},
      {"nirk", {"nirk"}},
      {"  nirk   a  b ", {"nirk", "a", "b"}},
      {"nirk\ta\t\tb", {"nirk", "a", "b"}},
      {"dir \"C:\\MY ROMS\\*.gb*\" /on", {"dir", "C:\\MY ROMS\\*.gb*", "/on"}},
      {"a\"b c\"d e", {"ab cd", "e"}},
      {"x \"\" y", {"x", "", "y"}},
      {"x \"open to the end", {"x", "open to the end"}},
      // Nothing is an operator: these are ordinary words.
      {"nirk | more > out & < in", {"nirk", "|", "more", ">", "out", "&", "<", "in"}},
      {"a|b>c", {"a|b>c"}},
      {"\"   \"", {"   "}},
      // Inside quotes, two double quotes are one that belongs to the word.
      {"\"a\"\"b\" c", {"a\"b", "c"}},
      {"\"\"\"\"", {"\""}},
      {"x \"\"\"\"\"\"y", {"x", "\"\"y"}},
      {"\"C:\\MY ROMS\\\" /on", {"C:\\MY ROMS\\", "/on"}},
      // Outside quotes, a double quote opens a run as before.
      {"a\"\"b", {"ab"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(texts(splitCommandWords(c.line)), c.words) << "line: [" << c.line << "]";
  }
}

TEST(CommandWords, MarksQuotedWords) {
  const auto words = splitCommandWords("a \"b\" c\"\"");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_FALSE(words[0].quoted);
  EXPECT_TRUE(words[1].quoted);
  EXPECT_TRUE(words[2].quoted);
}

TEST(CommandWords, TakesOffOnlyAFinalUnquotedMore) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
    bool pager;
  };
  const std::vector<Case> cases = {
      {"dir C:\\ROMS\\*.gb* /on /w |more", {"dir", "C:\\ROMS\\*.gb*", "/on", "/w"}, true},
      {"dir x | more", {"dir", "x"}, true},
      {"dir x |MORE", {"dir", "x"}, true},
      {"dir x | More", {"dir", "x"}, true},
      {"dir x", {"dir", "x"}, false},
      {"dir |more x", {"dir", "|more", "x"}, false},
      {"dir x \"|more\"", {"dir", "x", "|more"}, false},
      {"dir x | \"more\"", {"dir", "x", "|", "more"}, false},
      {"dir x more", {"dir", "x", "more"}, false},
      {"dir x|more", {"dir", "x|more"}, false},
      {"|more", {}, true},
  };
  for (const auto& c : cases) {
    const ParsedCommand parsed = parseCommandLine(c.line);
    EXPECT_EQ(texts(parsed.words), c.words) << "line: [" << c.line << "]";
    EXPECT_EQ(parsed.throughPager, c.pager) << "line: [" << c.line << "]";
  }
}

// Every word quoteWord writes comes back from the splitter whole and unchanged,
// wherever it stands in the line, and never as the pager's mark.
TEST(CommandWords, QuotedWordsComeBackWholeAndByteForByte) {
  const std::vector<std::string> words = {
      "MELDAX.*",
      "C:\\ROMS\\TETRIS.gb",
      "",
      " ",
      "\"",
      "\"\"",
      "x\" -nocgb \"y.gb",
      "a\" -nocgb \"b\\x.gb",
      "C:\\MEUS JOGOS\\",
      "dir\"\\",
      "-nocgb",
      "|more",
      "|MORE",
      "|",
      "more",
      "| more",
      "tab\there",
      "\x87\xC6o.gb",
  };
  // Where the word stands: what comes before it, what after, and its place.
  struct Setting {
    std::string before;
    std::string after;
    std::size_t index;
    std::size_t count;
  };
  const std::vector<Setting> settings = {
      {"nirk ", "", 1, 2},
      {"nirk ", " -sound 0", 1, 4},
      {"nirk -video 1 -background ", "  ", 4, 5},
  };
  for (const auto& word : words) {
    for (const auto& setting : settings) {
      const std::string line = setting.before + quoteWord(word) + setting.after;
      const ParsedCommand parsed = parseCommandLine(line);
      EXPECT_FALSE(parsed.throughPager) << line;
      ASSERT_EQ(parsed.words.size(), setting.count) << line;
      EXPECT_EQ(parsed.words[setting.index].text, word) << line;
    }
  }
}

TEST(CommandWords, QuotesOnlyWhatNeedsIt) {
  struct Case {
    std::string word;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"C:\\ROMS\\MELDAX.*", "C:\\ROMS\\MELDAX.*"},
      {"-C.gb", "-C.gb"},
      {"a|b", "a|b"},
      {"C:\\MEUS JOGOS\\", "\"C:\\MEUS JOGOS\\\""},
      {"x\"y", "\"x\"\"y\""},
      {"\"", "\"\"\"\""},
      {"", "\"\""},
      {"|more", "\"|more\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteWord(c.word), c.written) << c.word;
}

TEST(CommandWords, MapsDosPathsToHostPaths) {
  struct Case {
    std::string word;
    std::string mapped;
  };
  const std::vector<Case> cases = {
      {"C:\\ROMS\\MELDAX.GB", "/ROMS/MELDAX.GB"},
      {"c:\\", "/"},
      {"d:\\roms\\", "/roms/"},
      {"/home/ana/roms\\MELDAX.*", "/home/ana/roms/MELDAX.*"},
      {"roms\\x.gb", "roms/x.gb"},
      {"C:ROMS\\X.GB", "/ROMS/X.GB"},
      {"\\\\", "//"},
      // Without a "\" a word is not a DOS path and stays as written.
      {"C:", "C:"},
      {"D:MELDAX.*", "D:MELDAX.*"},
      {"/home/ana/roms/x.gb", "/home/ana/roms/x.gb"},
      {"-stereo", "-stereo"},
      {"/on", "/on"},
      // Only a single letter before ":" is a drive.
      {"ab:\\x", "ab:/x"},
      {"1:\\x", "1:/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapDosPath(c.word), c.mapped) << "word: [" << c.word << "]";
  }
}

TEST(CommandWords, HostWordsAreUtf8) {
  // 0x87 is "ç" and 0xC6 "ã" in code page 850.
  EXPECT_EQ(hostWord("C:\\A\x87\xC6o\\x.gb"), "/Aç\xC3\xA3o/x.gb");
  EXPECT_EQ(hostWord("plain"), "plain");
}

}  // namespace
}  // namespace vanto
