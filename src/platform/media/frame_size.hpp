#pragma once
// The size of a frame in pixels, as a window shows it at scale 1. Pure: the
// one size type of a frame for the window rule and for whoever makes frames.

namespace media {

struct FrameSize {
  int width = 0;
  int height = 0;
  bool operator==(const FrameSize&) const = default;
};

}  // namespace media
