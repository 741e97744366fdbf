#include "bridge/player/rewind_ring.hpp"

#include <zstd.h>

#include <algorithm>

namespace nirk::player {
namespace {

// zstd's quickest level: a difference is mostly zeros, which any level packs
// tightly, and the ring is filled at every few refreshes.
constexpr int kLevel = 1;

// a ^= b, a word at a time where it can.
void exclusiveOr(std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
    std::uint64_t x, y;
    std::copy_n(a + i, sizeof x, reinterpret_cast<std::uint8_t*>(&x));
    std::copy_n(b + i, sizeof y, reinterpret_cast<std::uint8_t*>(&y));
    x ^= y;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&x), sizeof x, a + i);
  }
  for (; i < size; ++i) a[i] ^= b[i];
}

ZSTD_CCtx* makeCompressor() {
  ZSTD_CCtx* compressor = ZSTD_createCCtx();
  if (compressor &&
      ZSTD_isError(ZSTD_CCtx_setParameter(compressor, ZSTD_c_compressionLevel, kLevel))) {
    ZSTD_freeCCtx(compressor);
    return nullptr;
  }
  return compressor;
}

}  // namespace

RewindRing::RewindRing(std::size_t depth, std::size_t budget)
    : depth_(depth), budget_(budget), compressor_(makeCompressor()) {}

RewindRing::~RewindRing() {
  ZSTD_freeCCtx(compressor_);
  ZSTD_freeDCtx(decompressor_);
}

std::span<std::uint8_t> RewindRing::nextState(std::size_t size) {
  scratch_.resize(size);
  return scratch_;
}

void RewindRing::pushNext() {
  if (scratch_.size() != newest_.size() || !compressor_) {
    startOver(scratch_);
    return;
  }
  // Either way the next state is the newest: its buffer becomes newest_'s,
  // and the difference's the next state's.
  addDifference(scratch_);
  newest_.swap(scratch_);
}

void RewindRing::push(std::span<const std::uint8_t> state) {
  if (state.size() != newest_.size() || !compressor_) {
    startOver(state);
    return;
  }
  addDifference(state);
  std::copy(state.begin(), state.end(), newest_.begin());
}

void RewindRing::startOver(std::span<const std::uint8_t> state) {
  newest_.assign(state.begin(), state.end());
  differences_.clear();
  bytes_ = 0;
  const std::size_t room = ZSTD_compressBound(state.size());
  if (room > packedRoom_) {
    packed_.reset(new std::uint8_t[room]);
    packedRoom_ = room;
  }
}

bool RewindRing::addDifference(std::span<const std::uint8_t> state) {
  exclusiveOr(newest_.data(), state.data(), newest_.size());
  const std::size_t size =
      ZSTD_compress2(compressor_, packed_.get(), packedRoom_, newest_.data(), newest_.size());
  if (ZSTD_isError(size)) {
    // No way back past a state that could not be kept.
    differences_.clear();
    bytes_ = 0;
    return false;
  }
  std::vector<std::uint8_t>& difference = differences_.pushBack();
  // A slot that once held a far larger difference gives its room back.
  if (difference.capacity() > 2 * size + 4096) std::vector<std::uint8_t>().swap(difference);
  difference.assign(packed_.get(), packed_.get() + size);
  bytes_ += size;
  while (!differences_.empty() && (differences_.size() > depth_ || bytes_ > budget_)) dropOldest();
  return true;
}

void RewindRing::dropOldest() {
  if (differences_.empty()) return;
  bytes_ -= differences_.front().size();
  differences_.popFront();
}

void RewindRing::clear() {
  newest_.clear();
  differences_.clear();
  bytes_ = 0;
}

std::optional<std::span<const std::uint8_t>> RewindRing::stepBack() {
  if (differences_.empty()) return std::nullopt;
  if (!decompressor_) decompressor_ = ZSTD_createDCtx();
  if (!decompressor_) return std::nullopt;
  const std::vector<std::uint8_t>& difference = differences_.back();
  scratch_.resize(newest_.size());
  const std::size_t size = ZSTD_decompressDCtx(decompressor_, scratch_.data(), scratch_.size(),
                                               difference.data(), difference.size());
  bytes_ -= difference.size();
  differences_.popBack();
  if (ZSTD_isError(size) || size != newest_.size()) {
    differences_.clear();
    bytes_ = 0;
    return std::nullopt;
  }
  exclusiveOr(newest_.data(), scratch_.data(), newest_.size());
  return std::span<const std::uint8_t>(newest_);
}

}  // namespace nirk::player
