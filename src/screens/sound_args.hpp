#pragma once
// The sound screen's choices and the sound switches of the emulator's command
// line that they turn into.

#include <string>

namespace vanto {

// What a choice row of the sound screen is set to. The sound row offers `on`
// and `off`, the stereo row all three.
enum class SoundChoice { on, off, inverted };

// The switches exactly as the emulator reads them, each ready to append.
inline constexpr const char* kSoundOffSwitch = " -sound 0";
inline constexpr const char* kStereoOffSwitch = " -stereo 0";
// The trailing blank belongs to the switch: with a volume after it, two blanks
// stand between "2" and "-volume", and that is the command line the emulator
// has always been given.
inline constexpr const char* kStereoInvertedSwitch = " -stereo 2 ";
inline constexpr const char* kVolumeSwitch = " -volume ";

// `volume` is the text last typed at the volume prompt. With sound off only
// " -sound 0" is passed; a volume of "10" adds no switch, and an empty one none
// either.
std::string buildSoundArgs(SoundChoice sound, SoundChoice stereo, const std::string& volume);

}  // namespace vanto
