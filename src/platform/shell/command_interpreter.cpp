#include "platform/shell/command_interpreter.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/shell/dir_command.hpp"
#include "platform/shell/output_pager.hpp"
#include "platform/shell/program_runner.hpp"
#include "platform/shell/shell_output.hpp"
#include "platform/text/command_words.hpp"
#include "platform/text/cp850.hpp"

namespace vanto {

namespace {

void runExternal(const std::vector<CommandWord>& words, ShellHost& host, ShellOutput& out) {
  std::vector<std::string> arguments;
  arguments.reserve(words.size());
  for (const auto& word : words) arguments.push_back(hostWord(word.text));
  const auto program = findExecutable(arguments.front(), std::getenv("PATH"), ownProgramFolders());
  if (!program || !runChild(*program, arguments, host, out)) {
    out.write(cp850::fromUtf8("Comando ou nome de arquivo inválido\n"));
  }
}

}  // namespace

void runCommandLine(const std::string& command, ShellHost& host) {
  const ParsedCommand parsed = parseCommandLine(command);
  if (parsed.words.empty()) return;
  DirectOutput direct(host);
  std::optional<OutputPager> pager;
  if (parsed.throughPager) pager.emplace(host);
  ShellOutput& out = pager ? static_cast<ShellOutput&>(*pager) : direct;
  const CommandWord& name = parsed.words.front();
  if (equalsIgnoringCase(name.text, "dir")) {
    runDirCommand({parsed.words.begin() + 1, parsed.words.end()}, out);
  } else {
    runExternal(parsed.words, host, out);
  }
}

}  // namespace vanto
