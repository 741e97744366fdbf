#pragma once
// The words of a command line. Nothing in a command is ever evaluated: blanks
// separate words, a double-quoted run belongs to the word it stands in (two double
// quotes inside it stand for one), and the only text with a meaning of its own is
// a final "|more" (or "| more"), which sends the output through the pager.

#include <string>
#include <string_view>
#include <vector>

namespace vanto {

struct CommandWord {
  std::string text;     // code page 850, without the quotes
  bool quoted = false;  // some part of it stood in double quotes

  bool operator==(const CommandWord&) const = default;
};

// Splits on runs of blanks (space or tab). A double quote starts or ends a quoted
// run; a blank inside one does not separate, and the quotes themselves are
// dropped, so `"a b"c` is the single word `a bc` and `""` is one empty word.
// Inside a quoted run two double quotes stand for one that belongs to the word:
// `"say ""hi"""` is `say "hi"`. (A backslash would not do: "\" ends the DOS
// directories, as in `"C:\MY ROMS\"`.) A quote left open runs to the end of the
// line.
std::vector<CommandWord> splitCommandWords(std::string_view commandLine);

// `word` written so that the splitter gives it back whole and byte for byte, and
// never as the pager's mark. A word that is empty, holds a blank or a double
// quote, or is one of the pager's words ("|more", "|", "more", in any case)
// stands in double quotes, each double quote inside it doubled; any other word is
// written as it is, so a plain ROM path stays readable on the screen.
std::string quoteWord(std::string_view word);

struct ParsedCommand {
  std::vector<CommandWord> words;
  bool throughPager = false;
};

// The words, with a final unquoted "|more", or "|" followed by "more", in any
// case, taken off and noted as the pager.
ParsedCommand parseCommandLine(std::string_view commandLine);

// A DOS-style path in host form, still in code page 850. A word holding a "\"
// has each "\" turned into "/", and a leading drive letter with ":" stands for the
// root: "C:\ROMS\X.GB" -> "/ROMS/X.GB", "c:\" -> "/". Other words are unchanged.
std::string mapDosPath(std::string_view word);

// A word ready for the host: the DOS path mapped, then code page 850 as UTF-8.
std::string hostWord(std::string_view word);

// Whether two code page 850 texts are the same but for case, folded as names are
// (foldCase): how the interpreter knows its own words ("dir", "/on", "|more").
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vanto
