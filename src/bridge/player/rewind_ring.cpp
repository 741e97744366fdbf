#include "bridge/player/rewind_ring.hpp"

#include <zstd.h>

#include <algorithm>

namespace nirk::player {
namespace {

// zstd's quickest level: a refresh's difference is mostly zeros, which any
// level packs tightly, and the ring is filled at every refresh.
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

}  // namespace

RewindRing::RewindRing(std::size_t depth, std::size_t budget)
    : depth_(depth),
      budget_(budget),
      compressor_(ZSTD_createCCtx()),
      decompressor_(ZSTD_createDCtx()) {}

RewindRing::~RewindRing() {
  ZSTD_freeCCtx(compressor_);
  ZSTD_freeDCtx(decompressor_);
}

std::span<std::uint8_t> RewindRing::nextState(std::size_t size) {
  scratch_.resize(size);
  return scratch_;
}

void RewindRing::pushNext() {
  push(scratch_);
}

void RewindRing::push(std::span<const std::uint8_t> state) {
  if (state.size() != newest_.size() || !compressor_) {
    newest_.assign(state.begin(), state.end());
    differences_.clear();
    bytes_ = 0;
    return;
  }
  // The newest state becomes its difference from the new one, packed, and
  // then the new one.
  exclusiveOr(newest_.data(), state.data(), newest_.size());
  compressed_.resize(ZSTD_compressBound(newest_.size()));
  const std::size_t size = ZSTD_compressCCtx(compressor_, compressed_.data(), compressed_.size(),
                                             newest_.data(), newest_.size(), kLevel);
  std::copy(state.begin(), state.end(), newest_.begin());
  if (ZSTD_isError(size)) {
    // No way back past a state that could not be kept.
    differences_.clear();
    bytes_ = 0;
    return;
  }
  differences_.emplace_back(compressed_.begin(), compressed_.begin() + static_cast<long>(size));
  bytes_ += size;
  while (!differences_.empty() && (differences_.size() > depth_ || bytes_ > budget_)) dropOldest();
}

void RewindRing::dropOldest() {
  if (differences_.empty()) return;
  bytes_ -= differences_.front().size();
  differences_.pop_front();
}

void RewindRing::clear() {
  newest_.clear();
  differences_.clear();
  bytes_ = 0;
}

std::optional<std::span<const std::uint8_t>> RewindRing::stepBack() {
  if (differences_.empty() || !decompressor_) return std::nullopt;
  const std::vector<std::uint8_t>& difference = differences_.back();
  scratch_.resize(newest_.size());
  const std::size_t size = ZSTD_decompressDCtx(decompressor_, scratch_.data(), scratch_.size(),
                                               difference.data(), difference.size());
  bytes_ -= difference.size();
  differences_.pop_back();
  if (ZSTD_isError(size) || size != newest_.size()) {
    differences_.clear();
    bytes_ = 0;
    return std::nullopt;
  }
  exclusiveOr(newest_.data(), scratch_.data(), newest_.size());
  return std::span<const std::uint8_t>(newest_);
}

}  // namespace nirk::player
