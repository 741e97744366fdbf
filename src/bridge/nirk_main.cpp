// nirk: plays a Game Boy game from Nirk's command line, with a libretro core
// of Debian's in this process. The front-end builds "nirk ROM SWITCHES".
//
//   nirk ROM SWITCHES                                   plays in a window
//   nirk --headless N [--wav FILE] [--png FILE] ROM SWITCHES
//                                                       N refreshes, no window
//   nirk --help                                         the usage, the switches, the keys
//   nirk --version                                      the package's version

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "bridge/player/engine/core_locator.hpp"
#include "bridge/player/game_ending.hpp"
#include "bridge/player/game_session.hpp"
#include "bridge/player/headless_play.hpp"
#include "bridge/player/window/window_keys.hpp"
#include "bridge/player/window/windowed_play.hpp"
#include "platform/text/word_list.hpp"

namespace {

// What each switch does, as the help lists it.
void printUsage() {
  std::printf(
      "Uso: nirk ROM [OPÇÕES]           joga a ROM numa janela\n"
      "     nirk --headless N [--wav ARQUIVO] [--png ARQUIVO] ROM [OPÇÕES]\n"
      "                                 N quadros sem janela nem som: o som num WAV,\n"
      "                                 a última imagem num PNG\n"
      "     nirk [--headless N ...] -- ROM [OPÇÕES]\n"
      "                                 uma ROM cujo nome começa com --\n"
      "     nirk --help                 mostra este texto\n"
      "     nirk --version              mostra a versão\n"
      "\n"
      "ROM: um arquivo, ou um nome com * e ? na sua pasta, sem distinção de\n"
      "maiúsculas; um nome que não serve a nenhum arquivo vale como começo do nome,\n"
      "e depois como parte dele. Joga o primeiro por nome entre os .gb, .gbc e .sgb,\n"
      "e os .zip, .7z e .gz que guardam um deles (de vários, o primeiro por nome).\n"
      "\n"
      "Opções:\n%s\n",
      nirk::switchHelp().c_str());
  std::printf("Teclas:\n%s\n", nirk::player::keyHelp().c_str());
  const std::vector<std::string> folders = nirk::player::coreFolders();
  const std::optional<std::string> core = nirk::player::locateCore(folders);
  if (core) {
    std::printf("Núcleo: %s\n", core->c_str());
  } else {
    std::printf("Núcleo: nenhum encontrado (procurei %s em %s)\n",
                vanto::joinedInPortuguese(nirk::player::kCoreFiles).c_str(),
                vanto::joinedInPortuguese(folders).c_str());
  }
}

// The whole text has to be a number from 0 up that fits a long: "600" gives 600 and "0" gives 0,
// while "", "60x", "-1" and a number too large give nothing.
std::optional<long> parseCount(const std::string& text) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// A ROM's name may start with "--" too: a word that names a file is the ROM,
// not one of nirk's options.
bool namesAFile(const std::string& word) {
  struct stat info {};
  return ::stat(word.c_str(), &info) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "--help") {
    printUsage();
    return 0;
  }
  if (!args.empty() && args.front() == "--version") {
    std::printf("nirk versão %s\n", VANTO_VERSION);
    return 0;
  }
  std::optional<nirk::player::HeadlessRun> headless;
  while (!args.empty() && args.front().starts_with("--")) {
    const std::string option = args.front();
    // "--" ends nirk's own options: what follows is the ROM, whatever its name.
    if (option == "--") {
      args.erase(args.begin());
      break;
    }
    if (namesAFile(option)) break;
    if (option != "--headless" && option != "--wav" && option != "--png") {
      std::printf("Opção desconhecida: %s (uma ROM cujo nome começa com -- vem depois de --)\n",
                  option.c_str());
      return 2;
    }
    if (args.size() < 2) {
      std::printf("Falta o valor de %s\n", option.c_str());
      return 2;
    }
    const std::string value = args[1];
    args.erase(args.begin(), args.begin() + 2);
    if (!headless) headless.emplace();
    if (option == "--headless") {
      const std::optional<long> count = parseCount(value);
      if (!count) {
        std::printf("Valor inválido para --headless: %s\n", value.c_str());
        return 2;
      }
      headless->refreshes = *count;
    } else if (option == "--wav") {
      headless->wavFile = value;
    } else {
      headless->pngFile = value;
    }
  }

  nirk::player::readyEveryEnding();
  const nirk::PlayRequest request = nirk::readPlayRequest(args);
  nirk::player::Opening opening = nirk::player::GameSession::open(request);
  if (!opening.session) {
    std::printf("%s\n", opening.error.c_str());
    // Started without a ROM, by hand or by an untouched front-end: how to
    // give one.
    if (request.rom.empty()) std::printf("Uso: nirk ROM [OPÇÕES]; nirk --help mostra tudo\n");
    return opening.exitStatus;
  }
  std::fflush(stdout);
  if (headless) return nirk::player::playHeadless(*opening.session, *headless);
  return nirk::player::playGameInWindow(*opening.session);
}
