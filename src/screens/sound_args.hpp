#pragma once
// The sound switches of the emulator's command line.

#include <string>

namespace vanto {

// `sound` is "on" or "off", `stereo` "on", "off" or "inv", `volume` the text last
// typed at the volume prompt. With sound off only " -sound 0" is passed; a volume
// of "10" adds no switch, and an empty one none either.
std::string buildSoundArgs(const std::string& sound, const std::string& stereo,
                           const std::string& volume);

}  // namespace vanto
