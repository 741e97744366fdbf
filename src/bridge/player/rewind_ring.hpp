#pragma once
// The last seconds of play as the machine's states, newest first, for running
// the game backwards. The newest state is kept whole; each older one only as
// its difference from the one after it (most of a Game Boy's memory stays as
// it was from one refresh to the next): the runs of words that changed, with
// the count of those that did not before each, and a difference of many such
// words also compressed. Stepping back undoes the newest difference; the
// oldest is let go of when the ring is full.
// A picture that stands still changes a few hundred bytes of a state, so its
// differences are made in one pass over the two states and never reach the
// compressor, whose tables and code are then never paged in. Once the ring
// has been as full as it gets, a state pushed allocates nothing: the buffers
// are made once for the state's size, and a difference goes into the buffer
// of one let go of.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "bridge/player/slot_queue.hpp"

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace nirk::player {

class RewindRing {
 public:
  // Holds up to `depth` steps back, in at most `budget` bytes of differences.
  RewindRing(std::size_t depth, std::size_t budget);
  ~RewindRing();
  RewindRing(const RewindRing&) = delete;
  RewindRing& operator=(const RewindRing&) = delete;

  // The state now. One of another size (another machine) starts the ring over.
  void push(std::span<const std::uint8_t> state);
  // The same, for a state written in place into `nextState()`, whose size is
  // the last state's (a buffer kept for it, so that no refresh allocates).
  std::span<std::uint8_t> nextState(std::size_t size);
  void pushNext();

  // Goes back one step: the state before the newest becomes the newest, and is
  // answered (valid until the next call). Nothing when no older one is kept.
  std::optional<std::span<const std::uint8_t>> stepBack();

  // The newest state, as push() or stepBack() left it.
  std::span<const std::uint8_t> newest() const { return newest_; }
  // Lets go of the oldest step back, or of all of them.
  void dropOldest();
  void clear();

  std::size_t steps() const { return differences_.size(); }  // steps back kept
  std::size_t bytes() const { return bytes_; }               // of the differences kept

 private:
  // The difference from newest_ to `state`, as a new step back.
  void addDifference(std::span<const std::uint8_t> state);
  // The runs in packed_ compressed into squeezed_; its size, or nothing.
  std::optional<std::size_t> squeeze(std::size_t size);
  void startOver(std::span<const std::uint8_t> state);

  std::size_t depth_;
  std::size_t budget_;
  std::vector<std::uint8_t> newest_;
  std::vector<std::uint8_t> scratch_;  // the next state
  // A difference's runs, on its way in or out, and compressed: room for the
  // worst case, of which only the bytes written are ever touched.
  std::unique_ptr<std::uint8_t[]> packed_;
  std::unique_ptr<std::uint8_t[]> squeezed_;
  std::size_t packedRoom_ = 0;
  std::size_t squeezedRoom_ = 0;
  SlotQueue<std::vector<std::uint8_t>> differences_;  // oldest first
  std::size_t bytes_ = 0;
  // Each made when first needed.
  ZSTD_CCtx_s* compressor_ = nullptr;
  ZSTD_DCtx_s* decompressor_ = nullptr;
};

}  // namespace nirk::player
