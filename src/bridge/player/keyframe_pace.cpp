/*
 * Turns measured costs into a keyframe spacing: each accepted figure recomputes the choice at
 * once, so measurements may arrive in any order.
 */
#include "bridge/player/keyframe_pace.hpp"

#include <algorithm>
#include <cmath>

namespace nirk::player {
namespace {

void weighIn(double& mean, double figure) {
  mean = mean < 0 ? figure : mean + (figure - mean) / 8;
}

}  // namespace

KeyframePace::KeyframePace(std::size_t depth, std::size_t budget, double refreshSeconds)
    : depth_(depth), budget_(budget), refreshSeconds_(refreshSeconds) {}

void KeyframePace::keyframeTook(double seconds) {
  weighIn(keyframe_, std::max(seconds, 0.0));
  choose();
}

void KeyframePace::playTook(double seconds, std::size_t refreshes) {
  if (refreshes == 0) return;
  weighIn(refresh_, std::max(seconds, 0.0) / static_cast<double>(refreshes));
  choose();
}

void KeyframePace::ringHolds(std::size_t bytes, std::size_t keyframes) {
  if (keyframes == 0) return;
  keyframeBytes_ = static_cast<double>(bytes) / static_cast<double>(keyframes);
  choose();
}

void KeyframePace::choose() {
  // Until both means exist the first spacing stays; a zero refresh mean would divide by zero
  // below.
  if (keyframe_ < 0 || refresh_ <= 0) return;
  const double cheap = std::ceil(keyframe_ / (kStateShare * refresh_));
  const double deep =
      budget_ == 0 ? 1 : std::ceil(keyframeBytes_ * static_cast<double>(depth_) / (budget_ / 2.0));
  // Loading a keyframe costs about what making it did.
  const double quick = std::floor((kReplayShare * refreshSeconds_ - keyframe_) / refresh_);
  // A 1 ms keyframe and 3 ms refreshes at 60 Hz give cheap 17 but quick 2, so 2 wins unless depth
  // is 0.
  const double chosen = std::min({std::max(cheap, deep), quick, double{kMostRefreshes}});
  // Quick falls to zero or below when a keyframe alone outlasts its share; the spacing still stays
  // at least 1.
  refreshes_ = static_cast<int>(std::max(chosen, 1.0));
}

}  // namespace nirk::player
