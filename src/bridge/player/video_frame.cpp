/*
 * Builds the frame that lies under the game's picture, and joins the two row by row. FrameComposer
 * lays the background out again only when fit finds that the frame's size has changed, and frame()
 * hands out a view of the result. composeRow merges one row of that view with the game's pixels,
 * and composeFrame calls it for each row to make a whole image.
 */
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
  width_ = width;
  height_ = height;
  inBackground_ = false;
  offset_ = 0;
  if (!background_) {
    frame_.assign(static_cast<std::size_t>(width), 0);
    // With a stride of 0, one row of black serves for every row of the frame.
    stride_ = 0;
    return;
  }
  // Centred, and cut where it is larger than the frame.
  const Image& picture = *background_;
  const int left = (width - picture.width) / 2;
  const int top = (height - picture.height) / 2;
  if (left <= 0 && top <= 0) {
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<std::uint32_t>().swap(frame_);
    inBackground_ = true;
    // Skips the rows and columns cut off at the top and left. A 400x240 picture in a 320x200 frame
    // has left -40 and top -20, so the offset is 20 * 400 + 40 = 8040.
    offset_ = static_cast<std::ptrdiff_t>(-top) * picture.width - left;
    stride_ = picture.width;
    return;
  }
  frame_.assign(static_cast<std::size_t>(width) * height, 0);
  stride_ = width;
  // The bounds cut the picture where it is larger and leave black where it is smaller: 400x100 in
  // 320x200 fills rows 50 to 149 from the picture's columns 40 to 359.
  for (int y = std::max(0, top); y < std::min(height, top + picture.height); ++y) {
    for (int x = std::max(0, left); x < std::min(width, left + picture.width); ++x) {
      frame_[static_cast<std::size_t>(y) * width + x] =
          picture.pixels[static_cast<std::size_t>(y - top) * picture.width + (x - left)];
    }
  }
}

// The view points into the composer's own pixels, so it must not be used after a fit that changes
// the size.
Picture FrameComposer::frame() const {
  const std::uint32_t* pixels = inBackground_ ? background_->pixels.data() : frame_.data();
  return {pixels + offset_, width_, height_, false, stride_};
}

void FrameComposer::fit(int pictureWidth, int pictureHeight) {
  // Measured from the mode's size and not the current one, so the frame shrinks back after a large
  // picture. In 320x200, a 256x224 picture gives 320x224.
  const int width = std::max(mode_.width, pictureWidth);
  const int height = std::max(mode_.height, pictureHeight);
  if (width != width_ || height != height_) resize(width, height);
}

const std::uint32_t* composeRow(const PictureLayers& picture, int y, int left, int right,
                                std::uint32_t* line) {
  const std::uint32_t* under = picture.under.row(y);
  const GameLayer& game = picture.game;
  if (!game.pixels || y < game.y || y >= game.y + game.height) return under + left;
  // The game's columns within those asked for. A game 160 wide at x 80, asked for 0 to 320, gives
  // 80 to 240, with 80 pixels of the frame copied on each side.
  const int from = std::max(left, game.x);
  const int to = std::min(right, game.x + game.width);
  if (from >= to) return under + left;
  std::copy(under + left, under + from, line);
  const std::uint8_t* gameRow = game.pixels + static_cast<std::ptrdiff_t>(y - game.y) * game.pitch;
  widenPixels(game.format,
              gameRow + static_cast<std::ptrdiff_t>(from - game.x) * bytesPerPixel(game.format),
              to - from, line + (from - left));
  std::copy(under + to, under + right, line + (to - left));
  return line;
}

Image composeFrame(const PictureLayers& picture) {
  Image image;
  composeFrame(picture, image);
  return image;
}

void composeFrame(const PictureLayers& picture, Image& image) {
  const int width = picture.under.width, height = picture.under.height;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    const std::uint32_t* composed = composeRow(picture, y, 0, width, row);
    // composeRow may answer with the frame's own row and leave `row` unwritten.
    if (composed != row) std::copy_n(composed, width, row);
  }
}

}  // namespace nirk::player
