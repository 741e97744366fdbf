#pragma once
// The frame of each video mode, and the game's picture placed in it over the
// mode's background. Pure.

#include <cstdint>
#include <optional>
#include <vector>

#include "bridge/player/engine/game_core.hpp"
#include "platform/media/frame_size.hpp"

namespace nirk::player {

// Nirk's modes: 0 (no -video) and 1 320x200, 2 360x144, 3 180x144, 4 and 5
// 256x200.
media::FrameSize frameOfMode(int videoMode);

// Whether the mode shows a background picture: 0 and 4.
bool modeShowsBackground(int videoMode);

class FrameComposer {
 public:
  FrameComposer(int videoMode, std::optional<Image> background);

  // The frame with `picture` centred in it. A picture larger than the mode's
  // frame (the Super Game Boy's, with its border) grows the frame to hold it.
  void compose(const Image& picture);
  const Image& frame() const { return frame_; }

 private:
  void resize(int width, int height);
  media::FrameSize mode_;
  std::optional<Image> background_;
  Image frame_;
};

}  // namespace nirk::player
