#pragma once
// Finds the ROM file a Nirk ROM argument names: an existing file as it is, or
// else a name pattern (platform/text/name_pattern.hpp) matched in its directory.

#include <optional>
#include <string>
#include <vector>

namespace nirk {

struct RomChoice {
  std::string file;                 // the file to play, in the argument's directory
  bool chosen = false;              // picked among the directory's names, not named as it is
  std::vector<std::string> others;  // the names of the other matches, by name
};

// The file to run: `argument` when it names an existing file. Otherwise the
// files of its directory that end in .gb, .gbc or .sgb, or in .zip, .7z or
// .gz (an archive holding one), are matched against it;
// when none matches, against the name as typed (the argument without the ".*"
// the front-end adds) as the start of a name, and then as a part of one; a name
// that is only ".*" (an empty entry at the front-end's prompt) matches every
// ROM there. The first match by name is played. Nothing when none matches at all.
std::optional<RomChoice> findRom(const std::string& argument);

// A path with each run of "/" made one: a folder that ends in "/" meets the
// name after it ("~/roms/Jogos/" + "/" + "x.gb") with one "/" between them,
// as every message and every file beside the ROM shows it.
std::string singleSlashes(const std::string& path);

}  // namespace nirk
