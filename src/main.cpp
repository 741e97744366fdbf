// Opens the window, runs the program, returns its exit status. Of its arguments
// only "--help" and "--version" mean anything (they print and end at once, with
// no window); every other one is ignored. The program reads no settings of its
// own from the environment.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.hpp"
#include "core/menu_text.hpp"
#include "platform/sdl/sdl_console.hpp"

namespace {

// How long the reason a platform call failed stays on the screen, unless a key
// or a click dismisses it first.
constexpr double kErrorShownSeconds = 15.0;

constexpr const char* kUsage =
    "Uso: vanto [--help | --version]\n"
    "\n"
    "Interface em tela cheia, operada com o mouse, para o emulador de Game Boy\n"
    "Nirk: escolha uma ROM, ajuste as opções do emulador em quatro telas e jogue.\n"
    "Tudo se faz com o ponteiro; não aceita outros argumentos e não lê outra\n"
    "configuração além de \"path.cfg\" na pasta atual, que guarda a pasta das ROMs.\n"
    "\n"
    "  --help     mostra este texto e termina\n"
    "  --version  mostra a versão e termina\n"
    "\n"
    "Veja vanto(6); antes de instalar: man -l data/vanto.6\n";

void report(const std::string& message) {
  std::fprintf(stderr, "vanto: %s\n", message.c_str());
  std::fflush(stderr);
}

// Runs `body`; whatever it throws ends the program with a message on standard
// error, and on the screen when there is one, never silently.
template <typename Body>
int reportingFailures(vanto::SdlConsole* console, Body&& body) {
  std::string message;
  try {
    return body();
  } catch (const vanto::ProgramEnded& ended) {
    return ended.status;
  } catch (const vanto::PlatformError& error) {
    message = error.message;
  } catch (const std::exception& error) {
    message = std::string("erro interno: ") + error.what();
  } catch (...) {
    message = "erro interno: uma exceção desconhecida";
  }
  report(message);
  if (console != nullptr) {
    try {
      console->showFatalError(message, kErrorShownSeconds);
    } catch (...) {
      // The message is on standard error already.
    }
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view first = argv[1];
    if (first == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (first == "--version") {
      std::printf("vanto versão %s\n", vanto::menu_text::kVersion);
      return 0;
    }
  }
  std::unique_ptr<vanto::SdlConsole> console;
  const int opened = reportingFailures(nullptr, [&console] {
    console = std::make_unique<vanto::SdlConsole>();
    return 0;
  });
  if (!console) return opened;
  return reportingFailures(console.get(), [&console] { return vanto::runProgram(*console); });
}
