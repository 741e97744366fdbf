// nirk: runs a Game Boy game from Nirk's command line with Debian's mGBA.
// The front-end builds "nirk ROM SWITCHES"; this program finds the ROM, maps the
// switches to mGBA's and runs mgba with an argument vector, never a shell.
//
//   nirk --print-command ROM SWITCHES   prints the command it would run, runs nothing
//   nirk --help                         prints the usage and the mapping table

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bridge/desktop.hpp"
#include "bridge/game_run.hpp"
#include "bridge/mgba_locator.hpp"
#include "bridge/rom_lookup.hpp"
#include "bridge/switch_mapping.hpp"
#include "bridge/window_scale.hpp"
#include "platform/text/utf8.hpp"

namespace {

// The width of the screen the front-end shows the bridge's lines on.
constexpr std::size_t kLineColumns = 80;

std::size_t columnsOf(const std::string& text) {
  return vanto::utf8::decode(text, vanto::utf8::BadByte::Kept).size();
}

// "Start: a, b, c".
std::string listLine(const std::string& start, const std::vector<std::string>& items) {
  std::string line = start;
  for (std::size_t i = 0; i < items.size(); ++i) line += (i == 0 ? "" : ", ") + items[i];
  return line;
}

void printUsage() {
  std::printf(
      "Uso: nirk ROM [OPÇÕES]                   joga a ROM no mGBA com as opções do Nirk\n"
      "     nirk --print-command ROM [OPÇÕES]   mostra o comando do mGBA e não joga\n"
      "     nirk --help                         mostra este texto\n"
      "\n"
      "ROM: um arquivo, ou um nome com * e ? na sua pasta, sem distinção de\n"
      "maiúsculas; um nome que não serve a nenhum arquivo vale como começo do nome,\n"
      "e depois como parte dele. Joga o primeiro por nome entre os .gb, .gbc e .sgb.\n"
      "\n");
  std::vector<nirk::MappingRow> rows = nirk::mappingRows();
  rows.insert(rows.begin(), {"Nirk", "mGBA"});
  std::size_t width = 0;
  for (const nirk::MappingRow& row : rows) width = std::max(width, columnsOf(row.nirk));
  for (const nirk::MappingRow& row : rows) {
    std::printf("  %s%s  %s\n", row.nirk.c_str(),
                std::string(width - columnsOf(row.nirk), ' ').c_str(), row.mgba.c_str());
  }
  std::printf("\n%s\n",
              listLine("Sem equivalente no mGBA: ", nirk::switchesWithoutEquivalent()).c_str());
}

std::string quotedForDisplay(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"'\\$`*?") == std::string::npos) return word;
  std::string result = "'";
  for (char c : word) result += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// mgba would read a word starting with "-" as one of its options, whatever file
// of that name there is: such a ROM goes as a path from the current directory.
std::string romWord(const std::string& file) {
  return file.starts_with('-') ? "./" + file : file;
}

// "Também servem: A, B e mais 3": the other matches on one line of the screen.
std::string othersLine(const std::vector<std::string>& others) {
  const std::string start = "Também servem: ";
  std::string line = start;
  for (std::size_t i = 0; i < others.size(); ++i) {
    const std::string next = (i == 0 ? "" : ", ") + others[i];
    const std::size_t left = others.size() - i - 1;
    const std::string rest = left > 0 ? " e mais " + std::to_string(left) : "";
    if (i > 0 && columnsOf(line + next + rest) > kLineColumns - 1) {
      return line + " e mais " + std::to_string(others.size() - i);
    }
    line += next;
  }
  return line;
}

// The window scale when the command line names no video mode; nothing where
// the user's own mGBA configuration asks for the full screen.
int scaleWithoutVideo() {
  const std::optional<std::string> config = nirk::mgbaConfigText();
  if (config && nirk::configAsksForFullScreen(*config)) return 0;
  return nirk::scaleToFit(nirk::usableDesktopArea());
}

// A temporary cheats file in mGBA's format, removed when the game ends.
class CheatsFile {
 public:
  explicit CheatsFile(const std::string& code) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nirk-cheats-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
      std::fprintf(stderr, "nirk: não foi possível criar o arquivo de trapaças: %s\n",
                   std::strerror(errno));
      return;
    }
    const std::string text = "# Nirk\n" + code + "\n";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    path_ = name.data();
    if (!written) {
      std::fprintf(stderr, "nirk: não foi possível gravar %s\n", path_.c_str());
      unlink(path_.c_str());
      path_.clear();
    }
  }
  ~CheatsFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  CheatsFile(const CheatsFile&) = delete;
  CheatsFile& operator=(const CheatsFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "--help") {
    printUsage();
    return 0;
  }
  bool printOnly = false;
  if (!args.empty() && args.front() == "--print-command") {
    printOnly = true;
    args.erase(args.begin());
  }

  nirk::MgbaPlan plan = nirk::planMgbaRun(args);
  if (plan.scaleFromVideo == 0) plan = nirk::planMgbaRun(args, scaleWithoutVideo());
  for (const std::string& problem : plan.problems) std::printf("%s\n", problem.c_str());
  if (!plan.unsupported.empty()) {
    std::printf("%s\n", listLine("Sem equivalente no mGBA: ", plan.unsupported).c_str());
  }

  if (plan.rom.empty()) {
    // What an untouched front-end sends: "nirk " alone.
    std::printf("Nenhuma ROM escolhida: escolha uma em \"Escolher rom\".\n");
    return 1;
  }
  const std::optional<nirk::RomChoice> rom = nirk::findRom(plan.rom);
  if (!rom) {
    std::printf("ROM não encontrada: %s\n", plan.rom.c_str());
    return 1;
  }
  if (rom->chosen) {
    const std::string name = rom->file.substr(rom->file.find_last_of('/') + 1);
    std::printf("ROM escolhida: %s\n", name.c_str());
    if (!rom->others.empty()) std::printf("%s\n", othersLine(rom->others).c_str());
  }

  const char* searchPath = std::getenv("PATH");
  const std::optional<std::string> mgba = nirk::locateMgba(searchPath ? searchPath : "");
  if (!mgba) {
    std::printf("mGBA não encontrado: instale o pacote mgba-sdl\n");
    return 127;
  }

  std::optional<CheatsFile> cheats;
  std::vector<std::string> command = {*mgba};
  command.insert(command.end(), plan.options.begin(), plan.options.end());
  if (!plan.cheatCode.empty()) {
    if (printOnly) {
      command.insert(command.end(), {"-c", "<arquivo de trapaças temporário>"});
    } else {
      cheats.emplace(plan.cheatCode);
      if (!cheats->path().empty()) command.insert(command.end(), {"-c", cheats->path()});
    }
  }
  command.push_back(romWord(rom->file));

  if (printOnly) {
    std::string line;
    for (const std::string& word : command)
      line += (line.empty() ? "" : " ") + quotedForDisplay(word);
    std::printf("%s\n", line.c_str());
    return 0;
  }
  std::fflush(stdout);
  const int status = nirk::runGame(command);
  // mgba says why it failed in English; the screen the user reads is in
  // Portuguese. 127 and up are the bridge's own failures to start it (it has
  // said so) and the signals that ended it.
  if (status > 0 && status < 127) std::printf("O mGBA terminou com erro (código %d).\n", status);
  return status;
}
