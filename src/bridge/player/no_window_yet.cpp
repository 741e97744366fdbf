// Stands in for the windowed play until the window's own files are in this
// folder: the game runs as it would in a window, with nothing shown, until
// it is ended.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include "bridge/player/play_modes.hpp"

namespace nirk::player {
namespace {
volatile std::sig_atomic_t endRequested = 0;
void requestEnd(int) {
  endRequested = 1;
}
}  // namespace

int playInWindow(GameSession& game) {
  std::printf("A janela do jogo ainda não está pronta: o jogo roda sem imagem (Ctrl+C encerra).\n");
  std::fflush(stdout);
  std::signal(SIGTERM, requestEnd);
  std::signal(SIGHUP, requestEnd);
  std::signal(SIGINT, requestEnd);
  const auto period = std::chrono::duration<double>(1.0 / game.refreshRate());
  auto next = std::chrono::steady_clock::now();
  std::vector<std::int16_t> sound;
  while (!endRequested) {
    game.runRefresh(0);
    sound.clear();
    game.takeSound(sound);
    game.takeMessages();
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    std::this_thread::sleep_until(next);
  }
  game.flushBattery();
  return game.exitStatus();
}

}  // namespace nirk::player
