#pragma once
// A queue, oldest first, in a ring of slots that outlive what they hold: an
// element that leaves keeps its slot, and the next one pushed there is given
// the slot as it was (a buffer keeps its capacity), so that a queue that has
// once been as long as it gets allocates nothing more. It grows by doubling.
// The way back keeps its keyframes and refreshes in these, one more at every
// few refreshes and one fewer as the oldest goes.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace nirk::player {

template <typename T>
class SlotQueue {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // From the oldest (0) to the newest (size() - 1).
  T& operator[](std::size_t i) { return slots_[(head_ + i) % slots_.size()]; }
  const T& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
  T& front() { return (*this)[0]; }
  T& back() { return (*this)[count_ - 1]; }
  const T& back() const { return (*this)[count_ - 1]; }

  // A slot after the newest, as its last element left it: the caller sets it.
  T& pushBack() {
    if (count_ == slots_.size()) {
      std::rotate(slots_.begin(), slots_.begin() + static_cast<long>(head_), slots_.end());
      head_ = 0;
      slots_.resize(std::max<std::size_t>(8, slots_.size() * 2));
    }
    ++count_;
    return back();
  }
  void popFront() {
    head_ = (head_ + 1) % slots_.size();
    --count_;
  }
  void popBack() { --count_; }
  // Keeps the oldest `count` (no more than there are).
  void keep(std::size_t count) { count_ = std::min(count_, count); }
  void clear() { count_ = 0; }

 private:
  std::vector<T> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace nirk::player
