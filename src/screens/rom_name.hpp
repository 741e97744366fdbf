#pragma once
// How a typed ROM name and the ROM directory become text for the command
// interpreter.

#include <string>
#include <vector>

namespace vanto {

// The ROM files of a directory as its listing shows them: those whose
// extension begins with "gb".
inline constexpr const char* kRomFilePattern = "*.gb*";
// The names Tab offers: the listing's, and the archives the emulator plays a
// ROM from.
inline const std::vector<std::string> kRomCompletionPatterns = {kRomFilePattern, "*.zip", "*.7z",
                                                                "*.gz"};

// The typed name as the emulator gets it: a name that ends in ".gb" or ".gbc"
// (lower case only) stays as it is, any other gets ".*" so that it matches the
// ROM file whatever its extension.
std::string romNameWithPattern(const std::string& typed);

// The listing of the ROM files of `romPath`. The directory and the pattern are one
// word for the interpreter, written with quoteWord, so a directory holding blanks
// or double quotes is listed as it is; a plain one gives the plain join.
std::string romListingCommand(const std::string& romPath);

// The directory typed at the path prompt (after "~" became the home directory)
// as it is stored and listed: ended by a backslash unless it ends in one
// already, whatever its form, so "/home/ana/roms" is stored as
// "/home/ana/roms\", the form other programs reading path.cfg expect; the
// command interpreter takes that backslash as "/". An empty entry is "c:\".
std::string romPathAsStored(const std::string& directory);

}  // namespace vanto
