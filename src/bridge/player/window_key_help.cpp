// The keys of the game window, as `nirk --help` lists them.

#include "bridge/player/play_modes.hpp"

namespace nirk::player {

std::string keyHelp() {
  return "  (a lista das teclas vem com a janela do jogo)\n";
}

}  // namespace nirk::player
