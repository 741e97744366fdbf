// Puts every character of a text that the keyboard map lacks on a spare keycode
// of its own, for good. xdotool types such a character by mapping it onto a spare
// keycode for a moment and mapping it back at once; a busy program looks the key
// up after that and finds nothing there. With the character in the map, xdotool
// types it as any other key.
//
//   keymap_for_text TEXT   (UTF-8)

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The code points of a UTF-8 text; a malformed byte stands for itself.
std::vector<std::uint32_t> codePoints(const std::string& text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra ? byte & (0x3F >> extra) : byte;
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra) && i + j < text.size(); ++j) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
    }
    out.push_back(cp);
    i += j;
  }
  return out;
}

// Latin-1 characters are keysyms of their own number; the rest of Unicode is
// 0x01000000 above.
KeySym keysymOf(std::uint32_t cp) {
  return cp < 0x100 ? cp : (cp | 0x01000000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: keymap_for_text TEXT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "keymap_for_text: cannot open the display\n");
    return 1;
  }
  int first = 0, last = 0;
  XDisplayKeycodes(display, &first, &last);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display, first, last - first + 1, &perCode);
  auto isFree = [&](int code) {
    for (int j = 0; j < perCode; ++j) {
      if (map[(code - first) * perCode + j] != NoSymbol) return false;
    }
    return true;
  };
  int status = 0;
  int next = last;
  for (std::uint32_t cp : codePoints(argv[1])) {
    if (cp < 0x80) continue;
    KeySym wanted = keysymOf(cp);
    if (XKeysymToKeycode(display, wanted) != 0) continue;
    while (next >= first && !isFree(next)) --next;
    if (next < first) {
      std::fprintf(stderr, "keymap_for_text: no spare keycode left\n");
      status = 1;
      break;
    }
    KeySym both[2] = {wanted, wanted};
    XChangeKeyboardMapping(display, next, 2, both, 1);
    XSync(display, False);
    map[(next - first) * perCode] = wanted;
    --next;
  }
  XFree(map);
  XCloseDisplay(display);
  return status;
}
