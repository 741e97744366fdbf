#include "bridge/player/rewind_trail.hpp"

#include <algorithm>
#include <limits>

namespace nirk::player {
namespace {

constexpr std::uint64_t kNothingCached = ~std::uint64_t{0};

}  // namespace

// The ring's own count of steps is no bound here: the stretches are let go of
// by the refreshes they hold, and the ring keeps only its bytes' bound.
// The first keyframe is made before the first refresh.
RewindTrail::RewindTrail(std::size_t depth, std::size_t budget)
    : depth_(depth), ring_(std::numeric_limits<std::size_t>::max(), budget) {}

void RewindTrail::beforeRefresh(GameCore& core, int frames) {
  settle(core);
  // Not before the game's first frame: a core's state from before it need
  // not bring back the same frames.
  if (frames <= 0 || position_ == 0) return;
  if (stretches_.empty() ||
      position_ - stretches_.back().start >= static_cast<std::uint64_t>(kKeyframeRefreshes)) {
    keyframe(core);
  }
}

void RewindTrail::recorded(PadState pad, int frames) {
  tip_ = corePosition_ = ++position_;
  if (stretches_.empty()) return;
  stretches_.back().refreshes.push_back({pad, frames});
  // A stretch goes once the one after it alone reaches back the whole depth.
  const std::uint64_t floor = tip_ > depth_ ? tip_ - depth_ : 0;
  while (stretches_.size() >= 2 && stretches_[1].start < floor) {
    if (cachedStart_ == stretches_.front().start) cachedStart_ = kNothingCached;
    stretches_.pop_front();
    ring_.dropOldest();
  }
}

const CorePicture* RewindTrail::stepBack(GameCore& core) {
  if (stretches_.empty() || position_ == 0) return nullptr;
  const std::uint64_t floor = tip_ > depth_ ? tip_ - depth_ : 0;
  const std::uint64_t target = position_ - 1;
  // A keyframe's own picture is the last of the stretch before it.
  auto before = [&](const Stretch& stretch) {
    return target < stretch.start || (target == stretch.start && !reachesStart(stretch));
  };
  if (target < floor || before(stretches_.front())) return nullptr;
  while (!stretches_.empty() && before(stretches_.back())) popNewest();
  if (stretches_.empty()) return nullptr;
  if (target == stretches_.back().start) {
    // A state loaded: the way back shows it as it was shown.
    if (!core.loadState(ring_.newest())) {
      lose();
      return nullptr;
    }
    position_ = corePosition_ = target;
    return &*stretches_.back().loaded;
  }
  const std::size_t offset = target - stretches_.back().start;
  if ((cachedStart_ != stretches_.back().start || cached_ < offset) &&
      !replay(core, offset, true)) {
    lose();
    return nullptr;
  }
  position_ = target;
  return &pictures_[offset - 1];
}

void RewindTrail::settle(GameCore& core) {
  if (stretches_.empty()) return;
  Stretch& newest = stretches_.back();
  const std::size_t offset = position_ - newest.start;
  if (corePosition_ != position_ && !replay(core, offset, false)) {
    lose();
    return;
  }
  // What came after the refresh rewound to is no longer the game's past.
  if (newest.refreshes.size() > offset) {
    newest.refreshes.resize(offset);
    if (cachedStart_ == newest.start) cached_ = std::min(cached_, offset);
  }
  tip_ = position_;
}

void RewindTrail::startAgain(GameCore& core, std::span<const std::uint8_t> state) {
  if (!stretches_.empty()) {
    Stretch& newest = stretches_.back();
    newest.refreshes.resize(std::min(newest.refreshes.size(), position_ - newest.start));
    if (cachedStart_ == newest.start) cached_ = std::min(cached_, newest.refreshes.size());
    tip_ = corePosition_ = position_;
    if (newest.start == position_) popNewest();
  }
  // The state itself, as the core took it: one the core gives back just
  // after taking it need not be the same bytes.
  keyframe(state);
  stretches_.back().loaded = core.picture();
}

bool RewindTrail::replay(GameCore& core, std::size_t count, bool keep) {
  const Stretch& stretch = stretches_.back();
  if (!core.loadState(ring_.newest())) return false;
  if (keep) {
    if (pictures_.size() < count) pictures_.resize(count);
    cachedStart_ = stretch.start;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Refresh& refresh = stretch.refreshes[i];
    for (int frame = 0; frame < refresh.frames; ++frame) core.runFrame(refresh.pad);
    sound_.clear();
    core.takeSound(sound_);
    // A refresh that ran no frame shows the picture of the one before.
    if (keep) pictures_[i] = core.picture();
  }
  if (keep) cached_ = count;
  corePosition_ = stretch.start + count;
  return true;
}

bool RewindTrail::keyframe(GameCore& core) {
  const std::span<std::uint8_t> next = ring_.nextState(core.stateSize());
  if (!core.saveStateInto(next)) return false;
  ring_.pushNext();
  added();
  return true;
}

void RewindTrail::keyframe(std::span<const std::uint8_t> state) {
  ring_.push(state);
  added();
}

void RewindTrail::added() {
  stretches_.push_back({position_, {}, std::nullopt});
  stretches_.back().refreshes.reserve(kKeyframeRefreshes);
  // The ring starts over for a state of another size, and lets the oldest go
  // for its bytes' bound.
  while (stretches_.size() > ring_.steps() + 1) {
    if (cachedStart_ == stretches_.front().start) cachedStart_ = kNothingCached;
    stretches_.pop_front();
  }
}

void RewindTrail::popNewest() {
  if (cachedStart_ == stretches_.back().start) cachedStart_ = kNothingCached;
  stretches_.pop_back();
  if (stretches_.empty()) {
    ring_.clear();
  } else if (!ring_.stepBack()) {
    lose();
  }
}

void RewindTrail::lose() {
  ring_.clear();
  stretches_.clear();
  cachedStart_ = kNothingCached;
  cached_ = 0;
}

}  // namespace nirk::player
