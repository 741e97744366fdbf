#include "bridge/player/rewind_trail.hpp"

#include <time.h>

#include <algorithm>
#include <limits>

namespace nirk::player {
namespace {

constexpr std::uint64_t kNothingCached = ~std::uint64_t{0};

// The CPU this thread has used: what a keyframe and the play cost, whatever
// else the machine does meanwhile.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

// The ring's own count of steps is no bound here: the stretches are let go of
// by the refreshes they hold, and the ring keeps only its bytes' bound.
// The first keyframe is made before the first refresh.
RewindTrail::RewindTrail(std::size_t depth, std::size_t budget, double refreshSeconds)
    : depth_(depth),
      ring_(std::numeric_limits<std::size_t>::max(), budget),
      pace_(depth, budget, refreshSeconds) {}

void RewindTrail::beforeRefresh(GameCore& core, int frames) {
  settle(core);
  // Not before the game's first frame: a core's state from before it need
  // not bring back the same frames.
  if (frames <= 0 || position_ == 0) return;
  if (!stretches_.empty() &&
      position_ - stretches_.back().start < static_cast<std::uint64_t>(pace_.refreshes())) {
    return;
  }
  const double start = threadSeconds();
  if (playSince_ >= 0 && !stretches_.empty()) {
    pace_.playTook(start - playSince_, position_ - stretches_.back().start);
  }
  if (!keyframe(core)) {
    // No way back past a state the core could not give.
    lose();
    return;
  }
  playSince_ = threadSeconds();
  pace_.keyframeTook(playSince_ - start);
  pace_.ringHolds(ring_.bytes(), ring_.steps());
}

void RewindTrail::recorded(PadState pad, int frames) {
  tip_ = corePosition_ = ++position_;
  if (stretches_.empty()) return;
  refreshes_.pushBack() = {pad, frames};
  // A stretch goes once the one after it alone reaches back the whole depth.
  const std::uint64_t floor = tip_ > depth_ ? tip_ - depth_ : 0;
  while (stretches_.size() >= 2 && stretches_[1].start < floor) {
    dropOldest();
    ring_.dropOldest();
  }
}

const CorePicture* RewindTrail::stepBack(GameCore& core) {
  playSince_ = -1;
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
  const std::size_t offset = position_ - stretches_.back().start;
  if (corePosition_ != position_ && !replay(core, offset, false)) {
    lose();
    return;
  }
  // What came after the refresh rewound to is no longer the game's past.
  keep(position_);
  tip_ = position_;
}

void RewindTrail::startAgain(GameCore& core, std::span<const std::uint8_t> state) {
  playSince_ = -1;
  if (!stretches_.empty()) {
    keep(position_);
    tip_ = corePosition_ = position_;
    if (stretches_.back().start == position_) popNewest();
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
  const std::size_t first = stretch.start - stretches_.front().start;
  for (std::size_t i = 0; i < count; ++i) {
    const Refresh& refresh = refreshes_[first + i];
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
  stretches_.pushBack().start = position_;
  // The ring starts over for a state of another size, and lets the oldest go
  // for its bytes' bound.
  while (stretches_.size() > ring_.steps() + 1) dropOldest();
}

void RewindTrail::dropOldest() {
  Stretch& oldest = stretches_.front();
  if (cachedStart_ == oldest.start) cachedStart_ = kNothingCached;
  const std::uint64_t held =
      stretches_.size() >= 2 ? stretches_[1].start - oldest.start : refreshes_.size();
  for (std::uint64_t i = 0; i < held && !refreshes_.empty(); ++i) refreshes_.popFront();
  oldest.loaded.reset();
  stretches_.popFront();
}

void RewindTrail::popNewest() {
  Stretch& newest = stretches_.back();
  if (cachedStart_ == newest.start) cachedStart_ = kNothingCached;
  newest.loaded.reset();
  stretches_.popBack();
  // Its refreshes stay, the older stretch's tail, until play goes on.
  if (stretches_.empty()) {
    ring_.clear();
    refreshes_.clear();
  } else if (!ring_.stepBack()) {
    lose();
  }
}

void RewindTrail::lose() {
  ring_.clear();
  while (!stretches_.empty()) {
    stretches_.back().loaded.reset();
    stretches_.popBack();
  }
  refreshes_.clear();
  cachedStart_ = kNothingCached;
  cached_ = 0;
  playSince_ = -1;
}

void RewindTrail::keep(std::uint64_t end) {
  const std::size_t count = end - stretches_.front().start;
  if (refreshes_.size() <= count) return;
  refreshes_.keep(count);
  // Pictures cached of the refreshes let go of are no longer the game's.
  const Stretch& newest = stretches_.back();
  if (cachedStart_ == newest.start) cached_ = std::min<std::size_t>(cached_, end - newest.start);
}

}  // namespace nirk::player
