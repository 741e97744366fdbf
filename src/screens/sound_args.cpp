#include "screens/sound_args.hpp"

namespace vanto {

std::string buildSoundArgs(const std::string& sound, const std::string& stereo,
                           const std::string& volume) {
  std::string args;
  if (sound == "off") args += " -sound 0";
  if (sound == "on" && stereo == "off") args += " -stereo 0";
  if (sound == "on" && stereo == "inv") args += " -stereo 2 ";
  if (!volume.empty() && volume != "10" && sound == "on") args += " -volume " + volume;
  return args;
}

}  // namespace vanto
