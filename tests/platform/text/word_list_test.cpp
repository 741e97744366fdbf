// A list said as a Portuguese sentence.

#include "platform/text/word_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanto {
namespace {

TEST(JoinedInPortuguese, CommasBetweenAndEBeforeTheLast) {
  const struct {
    std::vector<std::string> items;
    std::string said;
  } cases[] = {
      {{}, ""},
      {{"A"}, "A"},
      {{"A", "B"}, "A e B"},
      {{"A", "B", "C"}, "A, B e C"},
  };
  for (const auto& c : cases) EXPECT_EQ(joinedInPortuguese(c.items), c.said);
}

}  // namespace
}  // namespace vanto
