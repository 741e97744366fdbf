#include "bridge/player/video_frame.hpp"

#include <algorithm>

namespace nirk::player {

media::FrameSize frameOfMode(int videoMode) {
  switch (videoMode) {
    case 2:
      return {360, 144};
    case 3:
      return {180, 144};
    case 4:
    case 5:
      return {256, 200};
    default:
      return {320, 200};
  }
}

bool modeShowsBackground(int videoMode) {
  return videoMode == 0 || videoMode == 4;
}

FrameComposer::FrameComposer(int videoMode, std::optional<Image> background)
    : mode_(frameOfMode(videoMode)), background_(std::move(background)) {
  resize(mode_.width, mode_.height);
}

void FrameComposer::resize(int width, int height) {
  frame_.width = width;
  frame_.height = height;
  frame_.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  if (!background_) return;
  // Centred, and cut where it is larger than the frame.
  const Image& picture = *background_;
  const int left = (width - picture.width) / 2;
  const int top = (height - picture.height) / 2;
  for (int y = std::max(0, top); y < std::min(height, top + picture.height); ++y) {
    for (int x = std::max(0, left); x < std::min(width, left + picture.width); ++x) {
      frame_.pixels[static_cast<std::size_t>(y) * width + x] =
          picture.pixels[static_cast<std::size_t>(y - top) * picture.width + (x - left)];
    }
  }
}

void FrameComposer::compose(const Image& picture) {
  const int width = std::max(mode_.width, picture.width);
  const int height = std::max(mode_.height, picture.height);
  // The background is laid once a size; the game's area is drawn over it.
  if (width != frame_.width || height != frame_.height) resize(width, height);
  const int left = (width - picture.width) / 2;
  const int top = (height - picture.height) / 2;
  for (int y = 0; y < picture.height; ++y) {
    std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width,
                picture.width,
                frame_.pixels.begin() + static_cast<std::ptrdiff_t>(top + y) * width + left);
  }
}

}  // namespace nirk::player
