// Which presses count at a pointer poll: one made while a screen polled counts
// however late the next poll comes; one made while none polled counts only when a
// poll comes soon after it.

#include "platform/sdl/stale_click_rule.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vanto {
namespace {

TEST(StaleClickRule, APressCountsWhenAScreenListenedOrListensSoon) {
  struct Case {
    const char* what;
    std::optional<std::uint32_t> lastPollMs;
    std::uint32_t pressMs;
    std::uint32_t pollMs;
    bool counts;
  };
  const Case cases[] = {
      {"a click at a menu that polls", 1000, 1003, 1005, true},
      {"a click at a menu whose next poll a busy machine delays", 1000, 1003, 1900, true},
      {"a click during the title scene, seen long after", 1000, 4000, 6000, false},
      {"a click just before the menu's first poll", 1000, 5990, 6000, true},
      {"a click before any poll, seen at once", std::nullopt, 500, 510, true},
      {"a click before any poll, seen late", std::nullopt, 500, 2000, false},
      {"across the wrap of the event clock", 0xFFFFFF00u, 0xFFFFFF10u, 0x00000300u, true},
      {"stale across the wrap", 0xFFFFF000u, 0xFFFFFF10u, 0x00000300u, false},
  };
  for (const Case& c : cases) {
    StaleClickRule rule;
    if (c.lastPollMs) rule.polled(*c.lastPollMs);
    EXPECT_EQ(rule.counts(c.pressMs, c.pollMs), c.counts) << c.what;
  }
}

}  // namespace
}  // namespace vanto
