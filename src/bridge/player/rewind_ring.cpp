#include "bridge/player/rewind_ring.hpp"

#include <zstd.h>

#include <algorithm>
#include <cstring>

namespace nirk::player {
namespace {

// A difference's first byte: its runs as they are, or compressed.
constexpr std::uint8_t kRuns = 0;
constexpr std::uint8_t kCompressed = 1;

// Runs longer than a page are compressed as well: below that, what
// compressing saves is less than the compressor's own tables and code take
// in memory once paged in. zstd's quickest level: the ring is filled every
// few refreshes.
constexpr std::size_t kCompressAbove = 4096;
constexpr int kLevel = 1;

constexpr std::size_t kWord = sizeof(std::uint64_t);

std::size_t wordsOf(std::size_t size) {
  return (size + kWord - 1) / kWord;
}

// Word `w` of a state of `size` bytes, its last one short where the state is.
std::uint64_t wordAt(const std::uint8_t* state, std::size_t size, std::size_t w) {
  std::uint64_t word = 0;
  std::memcpy(&word, state + w * kWord, std::min(kWord, size - w * kWord));
  return word;
}

void exclusiveOrWord(std::uint8_t* state, std::size_t size, std::size_t w, std::uint64_t word) {
  const std::size_t bytes = std::min(kWord, size - w * kWord);
  std::uint64_t now = 0;
  std::memcpy(&now, state + w * kWord, bytes);
  now ^= word;
  std::memcpy(state + w * kWord, &now, bytes);
}

std::uint8_t* putCount(std::uint8_t* out, std::uint64_t count) {
  for (; count >= 0x80; count >>= 7) *out++ = static_cast<std::uint8_t>(count | 0x80);
  *out++ = static_cast<std::uint8_t>(count);
  return out;
}

bool getCount(const std::uint8_t*& in, const std::uint8_t* end, std::uint64_t& count) {
  count = 0;
  for (int shift = 0; in < end && shift < 64; shift += 7) {
    const std::uint8_t byte = *in++;
    count |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return true;
  }
  return false;
}

// The words in which `a` and `b` differ, as runs: the count of equal words
// before a run, the count of its words, and their exclusive or. Equal words
// at the end need no run. At most twice the state's size and a word.
std::size_t runsBetween(const std::uint8_t* a, const std::uint8_t* b, std::size_t size,
                        std::uint8_t* out) {
  constexpr std::size_t kStride = 8;  // words compared at once where all are equal
  const std::size_t words = wordsOf(size);
  const std::size_t whole = size / kWord;
  std::uint8_t* end = out;
  std::size_t w = 0;
  while (w < words) {
    const std::size_t equalFrom = w;
    while (w + kStride <= whole && std::memcmp(a + w * kWord, b + w * kWord, kStride * kWord) == 0)
      w += kStride;
    while (w < words && wordAt(a, size, w) == wordAt(b, size, w)) ++w;
    if (w == words) break;
    const std::size_t runFrom = w;
    while (w < words && wordAt(a, size, w) != wordAt(b, size, w)) ++w;
    end = putCount(end, runFrom - equalFrom);
    end = putCount(end, w - runFrom);
    for (std::size_t k = runFrom; k < w; ++k) {
      const std::uint64_t word = wordAt(a, size, k) ^ wordAt(b, size, k);
      std::memcpy(end, &word, kWord);
      end += kWord;
    }
  }
  return static_cast<std::size_t>(end - out);
}

// Undoes the runs on `state`; false, with `state` untouched, for runs that
// do not fit it.
bool undoRuns(const std::uint8_t* runs, std::size_t length, std::uint8_t* state, std::size_t size) {
  const std::size_t words = wordsOf(size);
  for (const bool apply : {false, true}) {
    const std::uint8_t* in = runs;
    const std::uint8_t* const end = runs + length;
    std::size_t w = 0;
    while (in < end) {
      std::uint64_t equal = 0, changed = 0;
      if (!getCount(in, end, equal) || !getCount(in, end, changed)) return false;
      if (equal > words - w) return false;
      w += equal;
      if (changed > words - w || changed > static_cast<std::size_t>(end - in) / kWord) return false;
      for (std::uint64_t k = 0; k < changed; ++k, ++w, in += kWord) {
        if (!apply) continue;
        std::uint64_t word = 0;
        std::memcpy(&word, in, kWord);
        exclusiveOrWord(state, size, w, word);
      }
    }
  }
  return true;
}

}  // namespace

RewindRing::RewindRing(std::size_t depth, std::size_t budget) : depth_(depth), budget_(budget) {}

RewindRing::~RewindRing() {
  ZSTD_freeCCtx(compressor_);
  ZSTD_freeDCtx(decompressor_);
}

std::span<std::uint8_t> RewindRing::nextState(std::size_t size) {
  scratch_.resize(size);
  return scratch_;
}

void RewindRing::pushNext() {
  if (scratch_.size() != newest_.size()) {
    startOver(scratch_);
    return;
  }
  addDifference(scratch_);
  // The next state's buffer becomes the newest's, and the newest's the next.
  newest_.swap(scratch_);
}

void RewindRing::push(std::span<const std::uint8_t> state) {
  if (state.size() != newest_.size()) {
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
  const std::size_t room = 2 * state.size() + kWord;
  if (room > packedRoom_) {
    packed_.reset(new std::uint8_t[room]);
    packedRoom_ = room;
    squeezed_.reset();
    squeezedRoom_ = 0;
  }
}

void RewindRing::addDifference(std::span<const std::uint8_t> state) {
  const std::size_t runs = runsBetween(newest_.data(), state.data(), state.size(), packed_.get());
  const std::optional<std::size_t> squeezed = runs > kCompressAbove ? squeeze(runs) : std::nullopt;
  const std::uint8_t* body = squeezed ? squeezed_.get() : packed_.get();
  const std::size_t size = squeezed ? *squeezed : runs;

  std::vector<std::uint8_t>& difference = differences_.pushBack();
  // A slot that once held a far larger difference gives its room back.
  if (difference.capacity() > 2 * size + 4096) std::vector<std::uint8_t>().swap(difference);
  difference.assign(1, squeezed ? kCompressed : kRuns);
  difference.insert(difference.end(), body, body + size);
  bytes_ += difference.size();
  while (!differences_.empty() && (differences_.size() > depth_ || bytes_ > budget_)) dropOldest();
}

std::optional<std::size_t> RewindRing::squeeze(std::size_t size) {
  if (!compressor_) {
    compressor_ = ZSTD_createCCtx();
    if (!compressor_) return std::nullopt;
    ZSTD_CCtx_setParameter(compressor_, ZSTD_c_compressionLevel, kLevel);
  }
  if (!squeezed_) {
    squeezedRoom_ = ZSTD_compressBound(packedRoom_);
    squeezed_.reset(new std::uint8_t[squeezedRoom_]);
  }
  const std::size_t squeezed =
      ZSTD_compress2(compressor_, squeezed_.get(), squeezedRoom_, packed_.get(), size);
  if (ZSTD_isError(squeezed) || squeezed >= size) return std::nullopt;
  return squeezed;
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
  const std::vector<std::uint8_t>& difference = differences_.back();
  const std::uint8_t* runs = difference.data() + 1;
  std::size_t length = difference.size() - 1;
  bool undone = false;
  if (difference.front() == kRuns) {
    undone = true;
  } else if (difference.front() == kCompressed) {
    if (!decompressor_) decompressor_ = ZSTD_createDCtx();
    const std::size_t size =
        decompressor_ ? ZSTD_decompressDCtx(decompressor_, packed_.get(), packedRoom_, runs, length)
                      : 0;
    undone = decompressor_ && !ZSTD_isError(size);
    runs = packed_.get();
    length = undone ? size : 0;
  }
  undone = undone && undoRuns(runs, length, newest_.data(), newest_.size());
  bytes_ -= difference.size();
  differences_.popBack();
  if (!undone) {
    differences_.clear();
    bytes_ = 0;
    return std::nullopt;
  }
  return std::span<const std::uint8_t>(newest_);
}

}  // namespace nirk::player
