#pragma once
// The background's two decoders, each reading its file as it comes (never the
// whole file, never every frame of an animation) and keeping only the part of
// the picture that a frame can show.

#include <cstdint>
#include <optional>
#include <string>

#include "bridge/player/engine/game_core.hpp"

namespace nirk::player {

// Larger than any frame by far, small enough that a hostile header cannot ask
// for gigabytes: a picture wider or taller is refused before it is decoded.
inline constexpr int kLargestPictureSide = 4096;

// The part of a picture kept: its centre, this many points a side at most,
// which is more than any frame holds. The frame centres the picture and cuts
// it at its edges, so the points beyond never show.
inline constexpr int kKeptPictureSide = 1024;

// The first and the number of the points kept of a side of `whole` points:
// centred, and of the same parity as `whole`, so that centring the kept part
// in a frame puts each point where centring the whole would.
struct KeptSpan {
  int first = 0;
  int count = 0;
};
KeptSpan keptSpan(int whole);

// The reason for a picture's size beyond kLargestPictureSide, or a side of 0.
std::string pictureSizeRefusal(long width, long height);

// Decode the GIF or PNG that `fd` reads from its start (the descriptor stays
// the caller's). Nothing, and why in Portuguese in `error`, when it cannot.
std::optional<Image> decodeGif(int fd, std::string& error);
std::optional<Image> decodePng(int fd, std::string& error);

}  // namespace nirk::player
