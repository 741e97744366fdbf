// The keys of the game window, as `nirk --help` lists them.

#include "bridge/player/window/window_keys.hpp"

namespace nirk::player {

// Answers the keys' help as one fixed text, a line for each key or group of keys, with the
// descriptions starting after 22 characters. Being a literal, it does not follow the bindings: a
// changed key must be changed here by hand.
std::string keyHelp() {
  return "  setas               direcional\n"
         "  X, Z                botões A e B\n"
         "  Enter, Backspace    Start e Select\n"
         "  Tab (segurada)      acelera o jogo\n"
         "  P                   pausa e continua\n"
         "  F1 a F9             carrega o estado salvo no espaço 1 a 9\n"
         "  Shift+F1 a F9       salva o estado no espaço 1 a 9\n"
         "  F12                 salva a imagem em PNG ao lado da ROM\n"
         "  F11, Alt+Enter      tela cheia, e de volta à janela\n"
         "  Esc                 encerra o jogo (fechar a janela também)\n"
         "  controle de jogo    direcional ou alavanca esquerda, A, B, Start, Back como Select\n";
}

}  // namespace nirk::player
