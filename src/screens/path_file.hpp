#pragma once
// "path.cfg": the one line in the current directory that remembers the ROM
// directory between runs, held in double quotes.

#include <optional>
#include <string>

#include "platform/console.hpp"

namespace vanto {

inline constexpr const char* kPathFileName = "path.cfg";

// The directory a first line of the file stands for: a line that starts and ends
// with a double quote loses both quotes, any other line is taken as it is. A lone
// double quote stands for no directory at all.
std::string romPathFromLine(const std::string& line);

struct RomPathFile {
  // The ROM directory the file holds. Nothing when it names none: the file is
  // missing or holds no line at all, or its line could not be a directory. The
  // listing then shows the current directory, and the path change can still
  // create the file.
  std::optional<std::string> romPath;
  // What was wrong with the file, for the user (code page 850); empty when
  // nothing was.
  std::string problem;
};

// Reads the first line of the file. A line longer than the channel's limit is
// cut there, and one holding a NUL byte, which no directory name can, names no
// directory; either is told in `problem`. So is a file that cannot be read at
// all (a directory, a FIFO, a device, a loop of links, no read permission),
// which names no directory either.
RomPathFile readRomPath(Console& console);

// Replaces the file with one quoted line holding `romPath` byte for byte. The
// file channel puts the new version in place only on close, so the old file
// stays whole until then; a failure throws PlatformError and keeps it. A
// directory holding a code the line cannot carry (NUL, CR or LF; the screen
// shows LF as "◙") is refused the same way, before the file is opened.
void writeRomPath(Console& console, const std::string& romPath);

}  // namespace vanto
