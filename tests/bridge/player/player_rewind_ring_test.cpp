// The ring of the last states, newest first, for running the game backwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "bridge/player/rewind_ring.hpp"
#include "bridge/player/slot_queue.hpp"

using nirk::player::RewindRing;
using nirk::player::SlotQueue;

namespace {

using State = std::vector<std::uint8_t>;

// A machine's states as they go: mostly as they were, a few bytes changed at
// every refresh, as a Game Boy's memory is from one to the next.
std::vector<State> play(std::size_t count, std::size_t size = 40000, unsigned seed = 1) {
  std::mt19937 random(seed);
  std::vector<State> states;
  State state(size);
  for (std::uint8_t& byte : state) byte = static_cast<std::uint8_t>(random());
  for (std::size_t i = 0; i < count; ++i) {
    for (int change = 0; change < 50; ++change) {
      state[random() % size] = static_cast<std::uint8_t>(random());
    }
    states.push_back(state);
  }
  return states;
}

State back(RewindRing& ring) {
  const auto state = ring.stepBack();
  return state ? State(state->begin(), state->end()) : State{};
}

// Pushed whole or written in place into the ring's own buffer alike.
TEST(RewindRing, StepsBackThroughEveryStateNewestFirstThenNoFurther) {
  const std::vector<State> states = play(20);
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "written in place" : "pushed");
    RewindRing ring(100, 1 << 20);
    for (const State& state : states) {
      if (inPlace) {
        const std::span<std::uint8_t> next = ring.nextState(state.size());
        std::copy(state.begin(), state.end(), next.begin());
        ring.pushNext();
      } else {
        ring.push(state);
      }
    }
    EXPECT_EQ(ring.steps(), 19u);
    EXPECT_EQ(State(ring.newest().begin(), ring.newest().end()), states.back());
    for (std::size_t i = states.size() - 1; i-- > 0;) ASSERT_EQ(back(ring), states[i]) << i;
    EXPECT_FALSE(ring.stepBack()) << "the oldest state has nothing before it";
    EXPECT_EQ(ring.bytes(), 0u);
  }
}

TEST(RewindRing, KeepsOnlyTheNewestStepsWithinItsDepthAndBudget) {
  const std::vector<State> states = play(60);
  RewindRing deep(10, 1 << 20);
  for (const State& state : states) deep.push(state);
  EXPECT_EQ(deep.steps(), 10u);
  for (std::size_t i = 0; i < 10; ++i) ASSERT_EQ(back(deep), states[states.size() - 2 - i]);
  EXPECT_FALSE(deep.stepBack());

  // Differences that do not pack: the budget lets the oldest go.
  std::mt19937 random(7);
  RewindRing tight(1000, 100000);
  State noise(30000);
  for (int i = 0; i < 20; ++i) {
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    tight.push(noise);
    EXPECT_LE(tight.bytes(), 100000u);
  }
  EXPECT_GE(tight.steps(), 2u);
  EXPECT_LT(tight.steps(), 4u);
}

TEST(RewindRing, SmallChangesTakeLittleRoom) {
  const std::vector<State> states = play(100);
  RewindRing ring(1000, 1 << 24);
  for (const State& state : states) ring.push(state);
  // 50 changed bytes of 40000 a step: far less than a state each.
  EXPECT_LT(ring.bytes(), 99 * 1000u) << ring.bytes();
}

// A step that changes much of the state, in a way that packs (a picture's
// memory drawn anew), is compressed, and comes back exactly all the same;
// so does a change in the last bytes of a state whose size is no whole
// number of words.
TEST(RewindRing, ManyChangesArePackedAndEveryByteComesBack) {
  struct Case {
    const char* what;
    std::size_t size, from, count;
    std::size_t mostBytes;
  };
  for (const Case& c : {Case{"half the state drawn anew", 40000, 8000, 20000, 4000},
                        Case{"the last bytes of an odd size", 40003, 39990, 13, 100}}) {
    SCOPED_TRACE(c.what);
    State before(c.size);
    std::mt19937 random(3);
    for (std::uint8_t& byte : before) byte = static_cast<std::uint8_t>(random());
    State after = before;
    for (std::size_t i = c.from; i < c.from + c.count; ++i) after[i] ^= 0x40 | (i % 3);
    RewindRing ring(10, 1 << 20);
    ring.push(before);
    ring.push(after);
    EXPECT_LE(ring.bytes(), c.mostBytes);
    EXPECT_EQ(back(ring), before);
  }
}

// Play goes on from the state stepped back to: the way back then leads there
// and on to what came before it, never to the states undone.
TEST(RewindRing, PlayAfterTheWayBackBranchesFromWhereItStopped) {
  const std::vector<State> states = play(5);
  const std::vector<State> other = play(2, 40000, 9);
  RewindRing ring(100, 1 << 20);
  for (const State& state : states) ring.push(state);
  ASSERT_EQ(back(ring), states[3]);
  ASSERT_EQ(back(ring), states[2]);
  ring.push(other[0]);
  EXPECT_EQ(back(ring), states[2]);
  EXPECT_EQ(back(ring), states[1]);
}

TEST(RewindRing, AStateOfAnotherSizeStartsTheRingOver) {
  RewindRing ring(100, 1 << 20);
  for (const State& state : play(5)) ring.push(state);
  ring.push(State(100, 1));
  EXPECT_EQ(ring.steps(), 0u);
  EXPECT_FALSE(ring.stepBack());
  ring.push(State(100, 2));
  EXPECT_EQ(back(ring), State(100, 1));
}

// The ring's storage: oldest first across its growth and its wrapping round,
// and a slot given back as its last element left it (a buffer with its room).
TEST(SlotQueue, KeepsTheOrderAsItGrowsAndWrapsAndGivesSlotsBackAsLeft) {
  SlotQueue<std::vector<int>> queue;
  int next = 0, oldest = 0;
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 3; ++i) queue.pushBack().assign(1, next++);
    queue.popFront();
    ++oldest;
    ASSERT_EQ(queue.size(), static_cast<std::size_t>(next - oldest));
    for (std::size_t i = 0; i < queue.size(); ++i) {
      ASSERT_EQ(queue[i], std::vector<int>{oldest + static_cast<int>(i)}) << round;
    }
  }
  queue.back().reserve(1000);
  queue.popBack();
  EXPECT_GE(queue.pushBack().capacity(), 1000u);
  queue.keep(2);
  EXPECT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue.front(), std::vector<int>{oldest});
}

}  // namespace
