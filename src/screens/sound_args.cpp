/*
 * Joins the sound switches into one string, stereo before volume; sound off skips both.
 */
#include "screens/sound_args.hpp"

namespace vanto {

std::string buildSoundArgs(SoundChoice sound, SoundChoice stereo, const std::string& volume) {
  if (sound == SoundChoice::off) return kSoundOffSwitch;
  std::string args;
  if (stereo == SoundChoice::off) args += kStereoOffSwitch;
  if (stereo == SoundChoice::inverted) args += kStereoInvertedSwitch;
  // Inverted stereo with volume "7" gives " -stereo 2  -volume 7".
  if (!volume.empty() && volume != "10") args += kVolumeSwitch + volume;
  return args;
}

}  // namespace vanto
