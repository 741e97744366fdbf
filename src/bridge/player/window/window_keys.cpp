/*
 * Holds the window's keys in one table and answers from it what a key means, what the help says
 * and what a key let go releases. A new binding in the table therefore reaches all three.
 * KeyboardPad turns presses and releases into the buttons held, and also remembers presses until
 * takeForRefresh collects them, once a refresh.
 */
#include "bridge/player/window/window_keys.hpp"

#include "platform/text/word_wrap.hpp"

namespace nirk::player {

namespace {

KeyMeaning button(PadState pad) {
  KeyMeaning meaning;
  meaning.button = pad;
  return meaning;
}

KeyMeaning command(WindowCommand command) {
  KeyMeaning meaning;
  meaning.command = command;
  return meaning;
}

KeyMeaning fastForward() {
  KeyMeaning meaning;
  meaning.fastForward = true;
  return meaning;
}

KeyMeaning rewind() {
  KeyMeaning meaning;
  meaning.rewind = true;
  return meaning;
}

// A binding of one key: first and last are the same, which also tells keyMeaning that it has no
// slot.
KeyBinding key(SDL_Keycode code, KeyMeaning meaning, Uint16 modifier = 0) {
  return {code, code, modifier, meaning};
}

// Both ends count. SDL numbers F1 to F9 in sequence, so one range covers them.
bool binds(const KeyBinding& binding, SDL_Keycode key) {
  return key >= binding.first && key <= binding.last;
}

}  // namespace

const std::vector<KeyLine>& windowKeys() {
  using enum WindowCommand;
  // Built at the first call and kept for the whole run, so pointers to its bindings stay good.
  // Where two bindings fit a key equally well, the earlier one wins.
  static const std::vector<KeyLine> lines = {
      {"setas",
       "direcional",
       {key(SDLK_UP, button(kPadUp)), key(SDLK_DOWN, button(kPadDown)),
        key(SDLK_LEFT, button(kPadLeft)), key(SDLK_RIGHT, button(kPadRight))}},
      {"X, Z", "botões A e B", {key(SDLK_x, button(kPadA)), key(SDLK_z, button(kPadB))}},
      {"Enter, Backspace",
       "Start e Select",
       {key(SDLK_RETURN, button(kPadStart)), key(SDLK_KP_ENTER, button(kPadStart)),
        key(SDLK_BACKSPACE, button(kPadSelect))}},
      {"Tab (segurada)", "acelera o jogo", {key(SDLK_TAB, fastForward())}},
      {"Shift+Tab",
       "acelera o jogo, e de volta ao normal",
       {key(SDLK_TAB, command(ToggleFastForward), KMOD_SHIFT)}},
      {"` (segurada)", "volta no tempo, até 30 s, sem som", {key(SDLK_BACKQUOTE, rewind())}},
      {"P", "pausa e continua", {key(SDLK_p, command(TogglePause))}},
      {"N (em pausa)", "avança uma imagem", {key(SDLK_n, command(StepRefresh))}},
      {"M", "desliga o som, e o liga de novo", {key(SDLK_m, command(ToggleSound))}},
      {"- e +",
       "volume, nos passos de -volume (0 a 15)",
       {key(SDLK_MINUS, command(VolumeDown)), key(SDLK_KP_MINUS, command(VolumeDown)),
        key(SDLK_EQUALS, command(VolumeUp)), key(SDLK_PLUS, command(VolumeUp)),
        key(SDLK_KP_PLUS, command(VolumeUp))}},
      {"F10", "a próxima paleta do Game Boy do núcleo", {key(SDLK_F10, command(NextPalette))}},
      {"G", "o fantasma da tela LCD, onde o núcleo o tem", {key(SDLK_g, command(ToggleGhosting))}},
      {"L",
       "a imagem em pontos, como na tela do Game Boy (escala 3 ou mais)",
       {key(SDLK_l, command(ToggleDotMatrix))}},
      {"F1 a F9",
       "carrega o estado salvo no espaço 1 a 9",
       {{SDLK_F1, SDLK_F9, 0, command(LoadState)}}},
      {"Shift+F1 a F9",
       "salva o estado no espaço 1 a 9",
       {{SDLK_F1, SDLK_F9, KMOD_SHIFT, command(SaveState)}}},
      {"F12",
       "salva a imagem em PNG onde ficam os saves do jogo",
       {key(SDLK_F12, command(Screenshot))}},
      {"F11, Alt+Enter",
       "tela cheia, e de volta à janela",
       {key(SDLK_F11, command(ToggleFullScreen)),
        key(SDLK_RETURN, command(ToggleFullScreen), KMOD_ALT),
        key(SDLK_KP_ENTER, command(ToggleFullScreen), KMOD_ALT)}},
      {"Esc", "encerra o jogo (fechar a janela também)", {key(SDLK_ESCAPE, command(End))}},
      {"controle de jogo", "direcional ou alavanca esquerda, A, B, Start, Back como Select", {}},
  };
  return lines;
}

// Looks through the whole table before choosing, since the plain binding may stand before the
// modified one. Alt+Enter finds both Start and the full-screen command and takes the command;
// Shift+Enter finds only Start.
KeyMeaning keyMeaning(SDL_Keycode key, Uint16 modifiers) {
  const KeyBinding* plain = nullptr;
  const KeyBinding* modified = nullptr;
  for (const KeyLine& line : windowKeys()) {
    for (const KeyBinding& binding : line.bindings) {
      if (!binds(binding, key)) continue;
      // KMOD_SHIFT and KMOD_ALT hold a bit for the left key and one for the right, so one bit in
      // common is enough.
      if (binding.modifier == 0) {
        if (!plain) plain = &binding;
      } else if ((modifiers & binding.modifier) != 0 && !modified) {
        modified = &binding;
      }
    }
  }
  const KeyBinding* found = modified ? modified : plain;
  if (!found) return {};
  KeyMeaning meaning = found->meaning;
  // F3 is two after F1, which gives slot 3. A single key leaves the slot at 0.
  if (found->last != found->first) meaning.slot = static_cast<int>(key - found->first) + 1;
  return meaning;
}

std::string keyHelp() {
  constexpr std::size_t kKeyColumns = 20;
  std::string help;
  // A line without bindings, such as the game controller's, is listed all the same.
  for (const KeyLine& line : windowKeys())
    help += vanto::columnLine(line.keys, line.does, kKeyColumns);
  return help;
}

// A key that means a command changes nothing here, as its button is 0 and its flags are false:
// Shift+Tab does not start the held fast forward.
void KeyboardPad::pressed(SDL_Keycode key, Uint16 modifiers) {
  const KeyMeaning meaning = keyMeaning(key, modifiers);
  held_ |= meaning.button;
  tapped_ |= meaning.button;
  if (meaning.fastForward) fastForward_ = true;
  if (meaning.rewind) rewinding_ = true;
}

void KeyboardPad::released(SDL_Keycode key, Uint16) {
  // Whatever the modifiers are now: Enter let go with Alt held was pressed as
  // Start all the same.
  for (const KeyLine& line : windowKeys()) {
    // Clears what any binding of the key could have set. `tapped_` is left alone, or a press
    // shorter than a refresh would be lost.
    for (const KeyBinding& binding : line.bindings) {
      if (!binds(binding, key)) continue;
      held_ &= ~binding.meaning.button;
      if (binding.meaning.fastForward) fastForward_ = false;
      if (binding.meaning.rewind) rewinding_ = false;
    }
  }
}

// Presses not yet collected stay in `tapped_` and still reach the next refresh.
void KeyboardPad::releaseAll() {
  held_ = 0;
  fastForward_ = false;
  rewinding_ = false;
}

// A button pressed and let go since the last call is in `tapped_` alone: it is answered this once
// and gone at the next call. A second call in the same refresh would miss it.
PadState KeyboardPad::takeForRefresh() {
  const PadState pad = held_ | tapped_;
  tapped_ = 0;
  return pad;
}

}  // namespace nirk::player
