/*
 * Splits a command line into words and routes it: dir runs in-process, any other name is looked up
 * and started as a child. Both write to one ShellOutput, direct or paged, chosen before the
 * command runs. A program that cannot be found or started leaves an error text on that same
 * output.
 */
#include "platform/shell/command_interpreter.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/shell/child_runner.hpp"
#include "platform/shell/dir_command.hpp"
#include "platform/shell/dos_path.hpp"
#include "platform/shell/output_pager.hpp"
#include "platform/shell/shell_output.hpp"
#include "platform/text/command_words.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/host_text.hpp"
#include "platform/text/word_wrap.hpp"

namespace vanto {

namespace {

constexpr std::size_t kScreenColumns = 80;

void runExternal(const std::vector<CommandWord>& words, ShellHost& host, ShellOutput& out) {
  std::vector<std::string> arguments;
  arguments.reserve(words.size());
  for (const auto& word : words) arguments.push_back(hostPathOf(word.text));
  const char* searchPath = std::getenv("PATH");
  const std::vector<std::string> ownFolders = ownProgramFolders();
  const auto program = findExecutable(arguments.front(), searchPath, ownFolders);
  // False from runChild means the child never started and drew nothing, so one that exits with an
  // error status still returns here without the message below.
  if (program && runChild(*program, arguments, host, out)) return;
  // The line below says what was looked for, so that a missing emulator can be
  // put where it is looked for.
  const std::string where =
      program ? "Encontrado em " + *program + ", mas não pôde ser iniciado"
              : "Procurado: " + executableSearchPlaces(arguments.front(), searchPath, ownFolders);
  // A long search path breaks at its blanks, not inside a folder's name.
  std::string lines = cp850::fromUtf8("Comando ou nome de arquivo inválido\n");
  // A row of exactly 80 cells plus its newline moves the cursor one row, so full rows leave no
  // blank line between them.
  for (const std::string& row : wrapAtBlanks(hostNameToCp850(where), kScreenColumns)) {
    lines += row + "\n";
  }
  out.write(lines);
}

}  // namespace

void runCommandLine(const std::string& command, ShellHost& host) {
  const ParsedCommand parsed = parseCommandLine(command);
  // A line without words draws nothing; front() below relies on this return.
  if (parsed.words.empty()) return;
  DirectOutput direct(host);
  std::optional<OutputPager> pager;
  if (parsed.throughPager) pager.emplace(host);
  ShellOutput& out = pager ? static_cast<ShellOutput&>(*pager) : direct;
  const CommandWord& name = parsed.words.front();
  // The quoted flag is not consulted, so a quoted dir also runs the built-in.
  if (equalsIgnoringCase(name.text, "dir")) {
    runDirCommand({parsed.words.begin() + 1, parsed.words.end()}, out);
  } else {
    runExternal(parsed.words, host, out);
  }
  if (pager) pager->finish();
}

}  // namespace vanto
