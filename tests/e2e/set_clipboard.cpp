// Holds a text on the display's clipboard, as a desktop program does after a
// copy, so that the window's paste has something to take.
//
//   set_clipboard TEXT READY_FILE
//
// Creates READY_FILE once the clipboard holds TEXT, then keeps answering the
// clipboard's requests until the display goes away or a minute has passed.

#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: set_clipboard TEXT READY_FILE\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "set_clipboard: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("clipboard", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!window || SDL_SetClipboardText(argv[1]) != 0) {
    std::fprintf(stderr, "set_clipboard: %s\n", SDL_GetError());
    return 1;
  }
  if (std::FILE* ready = std::fopen(argv[2], "w")) std::fclose(ready);
  const Uint32 end = SDL_GetTicks() + 60000;
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100) && event.type == SDL_QUIT) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
