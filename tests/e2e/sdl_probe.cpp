// A small program on the window console, for the end-to-end tests of the window
// itself: it draws a known picture and prints what the console reports.
//
//   sdl_probe watch   moves the pointer to raster pixel (320,240), then
//                     prints "pointer X Y BUTTONS" whenever a pointer reading
//                     differs from the one before, and "key HH.." (the bytes of
//                     pollKey in hex) for every key, until it is stopped
//   sdl_probe tones   plays a fixed sequence of tones, then ends
//
// Every line is flushed at once, so a test can wait for it.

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
  if (argc != 2 || (std::strcmp(argv[1], "watch") != 0 && std::strcmp(argv[1], "tones") != 0)) {
    std::fprintf(stderr, "usage: sdl_probe watch|tones\n");
    return 2;
  }
  try {
    SdlConsole console;
    if (std::strcmp(argv[1], "watch") == 0) {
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
