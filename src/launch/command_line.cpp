#include "launch/command_line.hpp"

#include <string_view>

namespace vanto {

namespace {

bool hasBlank(std::string_view text) {
  return text.find_first_of(" \t") != std::string_view::npos;
}

std::string quoted(std::string_view text) {
  std::string result = "\"";
  result += text;
  result += '"';
  return result;
}

std::string romPiece(const LaunchSettings& settings) {
  const std::string rom = settings.romPath + settings.romName;
  return hasBlank(rom) ? quoted(rom) : rom;
}

// The video screen ends videoArgs with " -background " and the file name when a
// file is set; only that ending is touched.
std::string videoPiece(const std::string& videoArgs, const std::string& backgroundFile) {
  if (!hasBlank(backgroundFile)) return videoArgs;
  const std::string ending = " -background " + backgroundFile;
  if (videoArgs.size() < ending.size() ||
      videoArgs.compare(videoArgs.size() - ending.size(), ending.size(), ending) != 0) {
    return videoArgs;
  }
  return videoArgs.substr(0, videoArgs.size() - backgroundFile.size()) + quoted(backgroundFile);
}

}  // namespace

std::string buildCommandLine(const LaunchSettings& settings, const std::string& backgroundFile) {
  return "nirk " + romPiece(settings) + settings.soundArgs +
         videoPiece(settings.videoArgs, backgroundFile) + settings.optionArgs;
}

std::string launchMessageTail(const LaunchSettings& settings) {
  return settings.romName + settings.soundArgs + settings.videoArgs + settings.optionArgs;
}

}  // namespace vanto
