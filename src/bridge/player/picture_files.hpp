#pragma once
// Pictures as files: a background read from a GIF or a PNG, and the frame
// written as a PNG (the screenshot, the headless run's last picture).

#include <optional>
#include <string>

#include "bridge/player/video_frame.hpp"

namespace nirk::player {

// The picture in the GIF or PNG file at `path` (its first image, for an
// animated GIF). Nothing, and why in `error`, when it cannot be read.
std::optional<Image> readPicture(const std::string& path, std::string& error);

// Writes `image` as an RGB PNG, replacing `path` whole. False, and why in
// `error`, when it cannot.
bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace nirk::player
