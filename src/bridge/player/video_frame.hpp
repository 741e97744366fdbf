#pragma once
// The frame of each video mode, and the game's picture placed in it over the
// mode's background. Pure.

#include <cstdint>
#include <optional>
#include <vector>

#include "bridge/player/engine/game_core.hpp"
#include "bridge/player/game_session.hpp"
#include "platform/media/frame_size.hpp"

namespace nirk::player {

// Nirk's modes: 0 (no -video) and 1 320x200, 2 360x144, 3 180x144, 4 and 5
// 256x200.
media::FrameSize frameOfMode(int videoMode);

// Whether the mode shows a background picture: 0 and 4.
bool modeShowsBackground(int videoMode);

// The mode's frame with its background laid in it, once a size, for the game's
// picture to lie over, centred.
class FrameComposer {
 public:
  FrameComposer(int videoMode, std::optional<Image> background);

  // Makes the frame ready for a picture of this size: a picture larger than
  // the mode's frame (the Super Game Boy's, with its border) grows the frame
  // to hold it.
  void fit(int pictureWidth, int pictureHeight);
  // The frame under the game's picture: the background, or black. A black
  // frame is one row, and a frame that the background covers is the
  // background's own pixels; only a background that leaves black around it
  // is laid into a frame of its own.
  Picture frame() const;

 private:
  void resize(int width, int height);
  media::FrameSize mode_;
  std::optional<Image> background_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> frame_;
  bool inBackground_ = false;  // the frame's pixels are the background's
  std::ptrdiff_t offset_ = 0;  // where its first pixel is in them
  int stride_ = 0;
};

// Pixels `left` to `right` - 1 of row `y` of the picture as shown: the
// frame's, with the game's picture widened over them. Answers where they are:
// in the frame itself where the row holds none of the game's, else in `line`,
// which has room for the picture's width. The window scales these rows into
// its surface and the picture files are made of them, so both show the same.
const std::uint32_t* composeRow(const PictureLayers& picture, int y, int left, int right,
                                std::uint32_t* line);

// The picture as one image, as the window shows it at scale 1.
Image composeFrame(const PictureLayers& picture);
// The same into `image`, whose room is kept from one picture to the next.
void composeFrame(const PictureLayers& picture, Image& image);

}  // namespace nirk::player
