#pragma once
// Pictures as files: a background read from a GIF or a PNG, and the frame
// written as a PNG (the screenshot, the headless run's last picture).

#include <optional>
#include <string>

#include "bridge/player/video_frame.hpp"

namespace nirk::player {

// The picture in the GIF or PNG file at `path` (its first image, for an
// animated GIF), as a background shows it: of a picture larger than any frame,
// only its centre part (picture_decoding.hpp says how much). Opened only when
// it is a regular file; one wider or taller than 4096 points is refused before
// it is decoded. Nothing, and why in Portuguese in `error`, when it cannot be
// read.
std::optional<Image> readPicture(const std::string& path, std::string& error);
// The same from a regular file already open, read from its start; the
// descriptor stays the caller's.
std::optional<Image> readPictureFrom(int fd, std::string& error);

// Writes `image` as an RGB PNG, replacing `path` whole. False, and why in
// `error`, when it cannot.
bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace nirk::player
