#pragma once
// The way back as the game played it: a whole state (a keyframe, in the
// RewindRing) only every few refreshes, and between them the pad and the
// core frames of each refresh. A state costs a core such as mGBA about a
// frame, so the keyframes' pace is chosen from what they cost against the
// play (KeyframePace, from the thread's CPU clock).
// Going back restores the keyframe before the refresh asked for and plays the
// refreshes from it again, silently, with the pads they had; the pictures of
// that stretch are kept on the way, so that each further step back shows one
// of them and costs nothing, and over the stretch every step costs about one
// core frame. Once the trail has been as long as it gets, a refresh and a
// keyframe allocate nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bridge/player/engine/game_core.hpp"
#include "bridge/player/keyframe_pace.hpp"
#include "bridge/player/rewind_ring.hpp"
#include "bridge/player/slot_queue.hpp"

namespace nirk::player {

class RewindTrail {
 public:
  // Keeps the last `depth` refreshes of `refreshSeconds` each, the keyframes
  // in at most `budget` bytes of differences.
  RewindTrail(std::size_t depth, std::size_t budget, double refreshSeconds);

  // Before a refresh that runs `frames` core frames: the core is brought to
  // the refresh last rewound to, the refreshes after it are let go of, and a
  // keyframe is made when one is due. A keyframe is made only before a
  // refresh that runs the core, so that the first refresh played again from
  // it draws a picture.
  void beforeRefresh(GameCore& core, int frames);
  // The refresh just run, with its pad.
  void recorded(PadState pad, int frames);

  // One refresh back: the picture the game showed there, valid until the
  // next call. The core's state follows at the next beforeRefresh() or
  // settle(). Nothing once no older refresh is kept (or the core refused a
  // state, which ends the way back kept so far).
  const CorePicture* stepBack(GameCore& core);

  // The core brought to the refresh last rewound to (before a state is saved).
  void settle(GameCore& core);
  // The core's state was replaced by `state` (a state loaded), whose picture
  // the core shows: the way back goes on from here, with a keyframe of it.
  void startAgain(GameCore& core, std::span<const std::uint8_t> state);

  std::size_t bytes() const { return ring_.bytes(); }
  // Refreshes from one keyframe to the next, as now chosen.
  int keyframeRefreshes() const { return pace_.refreshes(); }

 private:
  struct Refresh {
    PadState pad;
    int frames;
  };
  // The refreshes from one keyframe to the next. Its keyframe is the state
  // after refresh `start`; its refreshes are those from `start` on, up to the
  // next stretch's start (or the last played).
  struct Stretch {
    std::uint64_t start;
    // For a state loaded, which no refresh before it leads to: its picture.
    std::optional<CorePicture> loaded;
  };
  // Whether a step can reach the start of `stretch` itself.
  static bool reachesStart(const Stretch& stretch) { return stretch.loaded.has_value(); }

  // Restores the newest keyframe and plays its first `count` refreshes,
  // keeping their pictures when `keep`. False when the core refused it.
  bool replay(GameCore& core, std::size_t count, bool keep);
  bool keyframe(GameCore& core);  // false when the core gave no state
  void keyframe(std::span<const std::uint8_t> state);
  void added();                  // a keyframe pushed: its stretch, and the ring's bounds kept
  void dropOldest();             // the oldest stretch, with its refreshes
  void popNewest();              // the newest stretch, with its keyframe
  void lose();                   // the way back kept so far, when the core refused its state
  void keep(std::uint64_t end);  // the refreshes before `end` alone

  std::size_t depth_;
  RewindRing ring_;               // the keyframes, one for each stretch
  SlotQueue<Stretch> stretches_;  // oldest first
  SlotQueue<Refresh> refreshes_;  // from the oldest stretch's start on
  KeyframePace pace_;
  std::uint64_t position_ = 0;  // the refresh the game is at
  std::uint64_t corePosition_ = 0;
  std::uint64_t tip_ = 0;  // the last refresh played forward
  // Pictures of the refreshes after the stretch's keyframe, as played again.
  std::uint64_t cachedStart_ = ~std::uint64_t{0};
  std::size_t cached_ = 0;
  std::vector<CorePicture> pictures_;
  std::vector<std::int16_t> sound_;  // the replay's, dropped
  // The thread's CPU clock at the end of the last keyframe, while only
  // forward play has followed it; below zero otherwise.
  double playSince_ = -1;
};

}  // namespace nirk::player
