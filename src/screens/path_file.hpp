#pragma once
// "path.cfg": the one line in the current directory that remembers the ROM
// directory between runs, held in double quotes.

#include <string>

#include "platform/console.hpp"

namespace vanto {

inline constexpr const char* kPathFileName = "path.cfg";

// The directory a first line of the file stands for: a line that starts and ends
// with a double quote loses both quotes, any other line is taken as it is. A lone
// double quote stands for no directory at all.
std::string romPathFromLine(const std::string& line);

// The ROM directory the file holds. A missing file, or one with no line at all,
// holds no directory, so the listing shows the current directory and the path
// change can still create the file.
std::string readRomPath(Console& console);

// Replaces the file with one quoted line holding `romPath` byte for byte. The
// file channel writes beside the old file and puts the new one in place only on
// close, so the old file stays whole until then.
void writeRomPath(Console& console, const std::string& romPath);

}  // namespace vanto
