// A small program on the window console, for the end-to-end tests of the window
// itself: it draws a known picture and prints what the console reports.
//
//   sdl_probe watch   moves the pointer to raster pixel (320,240), then
//                     prints "pointer X Y BUTTONS" whenever a pointer reading
//                     differs from the one before, and "key HH.." (the bytes of
//                     pollKey in hex) for every key, until it is stopped
//   sdl_probe tones   plays a fixed sequence of tones, then ends
//   sdl_probe gamepad FILE   as watch, with a virtual game controller attached
//                     whose state follows the lines appended to FILE:
//                     "axis N VALUE", "button N 0|1" (SDL's controller axis and
//                     button numbers), or "child": run a child program, then
//                     print "waiting" and wait for a key (or a click, or Start)
//                     as after the emulator, and print "continued"
//
// Every line is flushed at once, so a test can wait for it.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_console.hpp"

namespace {

using vanto::PointerReading;
using vanto::SdlConsole;

// A frame around the raster and a small box whose corners the tests look for.
void drawPicture(SdlConsole& console) {
  console.setGraphicsMode();
  console.drawBox(0, 0, 639, 479, 4);
  console.drawBox(10, 20, 30, 40, 14);
  console.locate(15, 30);
  console.printText("sdl_probe");
}

void printLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The virtual controller of `sdl_probe gamepad`, driven from a file.
struct ScriptedPad {
  std::FILE* script = nullptr;
  SDL_Joystick* joystick = nullptr;
  bool childWanted = false;
};
ScriptedPad pad;

// SDL asks for the controller's state whenever it looks at its devices.
void SDLCALL updatePad(void*) {
  if (!pad.script || !pad.joystick) return;
  char line[128];
  while (std::fgets(line, sizeof line, pad.script)) {
    int number = 0, value = 0;
    if (std::sscanf(line, "axis %d %d", &number, &value) == 2) {
      SDL_JoystickSetVirtualAxis(pad.joystick, number, static_cast<Sint16>(value));
    } else if (std::sscanf(line, "button %d %d", &number, &value) == 2) {
      SDL_JoystickSetVirtualButton(pad.joystick, number, static_cast<Uint8>(value));
    } else if (std::strncmp(line, "child", 5) == 0) {
      pad.childWanted = true;
    }
  }
  std::clearerr(pad.script);
}

bool attachPad(const char* file) {
  pad.script = std::fopen(file, "r");
  if (!pad.script) return false;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "sdl_probe pad";
  desc.Update = &updatePad;
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return false;
  pad.joystick = SDL_JoystickOpen(index);
  return pad.joystick != nullptr;
}

void watch(SdlConsole& console) {
  drawPicture(console);
  vanto::PointerDriver& pointer = console.pointer();
  printLine("buttons " + std::to_string(pointer.reset()));
  pointer.show();
  pointer.setPosition(320, 240);
  printLine("ready");
  PointerReading last{-1, -1, -1};
  for (;;) {
    PointerReading reading = pointer.read();
    if (reading.buttons != last.buttons || reading.x != last.x || reading.y != last.y) {
      printLine("pointer " + std::to_string(reading.x) + " " + std::to_string(reading.y) + " " +
                std::to_string(reading.buttons));
      last = reading;
    }
    std::string key = console.pollKey();
    if (!key.empty()) {
      std::string hex;
      char byte[4];
      for (unsigned char c : key) {
        std::snprintf(byte, sizeof byte, "%02X", c);
        hex += byte;
      }
      printLine("key " + hex);
    }
    if (pad.childWanted) {
      pad.childWanted = false;
      console.runShell("true");
      printLine("waiting");
      console.waitForKey();
      printLine("continued");
      last = PointerReading{-1, -1, -1};
    }
  }
}

// 0.5 s of 440 Hz and 0.25 s of 880 Hz back to back; 0.25 s of silence; 0.2 s of
// 660 Hz and one tick of 1000 Hz back to back; then half a second for the sound
// to drain before the device closes.
void tones(SdlConsole& console) {
  drawPicture(console);
  printLine("ready");
  console.playTone(440, 9.1f);
  console.playTone(880, 4.55f);
  console.busyDelay(50000);  // 0.5 s: to the end of the second tone, and 0.25 s more
  console.playTone(660, 3.64f);
  console.playTone(1000, 1.0f);
  console.busyDelay(20000 + 5495 + 50000);
  printLine("done");
}

}  // namespace

int main(int argc, char** argv) {
  bool known =
      (argc == 2 && (std::strcmp(argv[1], "watch") == 0 || std::strcmp(argv[1], "tones") == 0)) ||
      (argc == 3 && std::strcmp(argv[1], "gamepad") == 0);
  if (!known) {
    std::fprintf(stderr, "usage: sdl_probe watch|tones|gamepad FILE\n");
    return 2;
  }
  try {
    SdlConsole console;
    if (std::strcmp(argv[1], "gamepad") == 0) {
      if (!attachPad(argv[2])) {
        std::fprintf(stderr, "sdl_probe: no virtual game controller: %s\n", SDL_GetError());
        return 1;
      }
      watch(console);
    } else if (std::strcmp(argv[1], "watch") == 0) {
      watch(console);
    } else {
      tones(console);
    }
    return 0;
  } catch (const vanto::ProgramEnded& ended) {
    printLine("ended " + std::to_string(ended.status));
    return ended.status;
  } catch (const vanto::PlatformError& error) {
    std::fprintf(stderr, "sdl_probe: %s\n", error.message.c_str());
    return 1;
  }
}
