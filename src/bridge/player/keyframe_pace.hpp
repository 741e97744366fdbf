#pragma once
// How many refreshes apart the way back's keyframes are, chosen from what a
// keyframe and a refresh cost on the machine and core at hand: mGBA's state
// costs most of a frame's CPU, Gambatte's a twenty-fifth of one.
// - A keyframe costs at most kStateShare of the play between two of them.
// - The ring's bytes for the whole depth stay within half its budget, so that
//   the 30 s are kept in a game whose states change much.
// - A step back at a stretch's start loads its keyframe and plays the whole
//   stretch again: that stays within kReplayShare of a refresh's time, on this
//   machine as measured (a refresh's whole CPU, drawing and all, standing for
//   the core's frames played again), so that a slow machine gets shorter
//   stretches rather than late steps; and within kMostRefreshes, whose
//   pictures are kept for the steps that follow.
// The first two bounds give way to the last two.

#include <cstddef>

namespace nirk::player {

inline constexpr double kStateShare = 0.02;
inline constexpr double kReplayShare = 0.5;
inline constexpr int kFirstRefreshes = 12;  // before anything is measured
inline constexpr int kMostRefreshes = 30;

class KeyframePace {
 public:
  // Keyframes for `depth` refreshes of `refreshSeconds` each, in `budget`
  // bytes of the ring.
  KeyframePace(std::size_t depth, std::size_t budget, double refreshSeconds);

  // What was measured: a keyframe's CPU, made and packed; the CPU of the play
  // between two keyframes, over its refreshes; the ring's bytes over its keyframes.
  void keyframeTook(double seconds);
  void playTook(double seconds, std::size_t refreshes);
  void ringHolds(std::size_t bytes, std::size_t keyframes);

  // Refreshes from one keyframe to the next.
  int refreshes() const { return refreshes_; }

 private:
  void choose();

  std::size_t depth_;
  std::size_t budget_;
  double refreshSeconds_;
  // Running means, new figures weighed in at an eighth; none yet below zero.
  double keyframe_ = -1;
  double refresh_ = -1;
  double keyframeBytes_ = 0;
  int refreshes_ = kFirstRefreshes;
};

}  // namespace nirk::player
