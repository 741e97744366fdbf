#pragma once
// The built-in dir: the files of one folder whose names match a pattern.
//
//   dir [path-and-pattern ...] [/on] [/w]
//
// The path-and-pattern word is a folder in DOS or host form followed by a name
// pattern with "*" (any run of characters) and "?" (one character), matched
// without regard to case. An empty folder part is the current folder; an empty
// pattern, or a word naming a folder, lists every file. "/on" sorts by name
// without regard to case (otherwise the folder's own order is kept); "/w" sets
// the names in columns across the 80 cells.
//
// Only files are listed (a symbolic link counts as what it leads to): a folder
// whose name matches is not, so the count and the total size are those of the
// files shown. Names beginning with "." are hidden unless the pattern itself
// begins with ".", as elsewhere on the host.
//
// Output, code page 850:
//    Pasta de C:\ROMS\            (the folder as written)
//
//   TETRIS.GB      Zelda.gbc
//
//          2 arquivo(s)         65.536 bytes
// The folder is shown as written in the command (the current folder's host name
// when the word has no folder part). No matching file, or no such folder:
// "Arquivo não encontrado"; a folder that may not be read, or that hides its
// files: "Acesso negado".

#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/shell_output.hpp"
#include "platform/text/command_words.hpp"

namespace vanto {

// `arguments` are the words after "dir".
void runDirCommand(const std::vector<CommandWord>& arguments, ShellOutput& out);

// Whether a host (UTF-8) name matches a code page 850 pattern, without regard to
// case. A byte of the name that is not valid UTF-8 is one character that only
// "?" and "*" match.
bool matchesNamePattern(std::string_view cp850Pattern, std::string_view hostName);

// "1.234.567": the digits in groups of three, as Portuguese writes them.
std::string groupedNumber(unsigned long long value);

}  // namespace vanto
