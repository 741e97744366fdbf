/*
 * Splits a command line into words, looks up the first as a program and runs it with all the
 * words, printing one message if either step fails.
 */
#include "platform/command_interpreter.hpp"

#include <cstdlib>
#include <vector>

#include "platform/command_words.hpp"
#include "platform/cp850.hpp"
#include "platform/program_runner.hpp"
#include "platform/shell_output.hpp"

namespace vanto {

namespace {

void runExternal(const std::vector<CommandWord>& words, ShellHost& host, ShellOutput& out) {
  std::vector<std::string> arguments;
  arguments.reserve(words.size());
  for (const auto& word : words) arguments.push_back(hostWord(word.text));
  // front() needs at least one word, which runCommandLine ensures by returning early on a line
  // without any.
  const auto program = findProgram(arguments.front(), std::getenv("PATH"), ownProgramFolders());
  // The short circuit keeps *program from being read when nothing was found.
  if (!program || !runProgram(*program, arguments, host, out)) {
    out.write(cp850::fromUtf8("Comando ou nome de arquivo inválido\n"));
  }
}

}  // namespace

void runCommandLine(const std::string& command, ShellHost& host) {
  const ParsedCommand parsed = parseCommandLine(command);
  if (parsed.words.empty()) return;
  DirectOutput out(host);
  runExternal(parsed.words, host, out);
}

}  // namespace vanto
