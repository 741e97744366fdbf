// The scoped environment variable of the tests gives back what was there before,
// a value or none, however its scope ends.

#include "support/scoped_environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace vanto {
namespace {

// Copies the value, because the pointer from getenv may not survive a later setenv. An unset
// variable stays distinct from an empty one.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Runs once with a value set beforehand and once with none, and ends a scope both normally and by
// an exception in each round.
TEST(ScopedEnvironment, GivesBackTheValueOrTheAbsenceBeforeIt) {
  constexpr const char* kName = "VANTO_TEST_SCOPED_VARIABLE";
  for (const std::optional<std::string>& before :
       {std::optional<std::string>("antes"), std::optional<std::string>()}) {
    if (before) {
      ::setenv(kName, before->c_str(), 1);
    } else {
      ::unsetenv(kName);
    }
    {
      const testing::ScopedEnvironment scoped(kName, "durante");
      EXPECT_EQ(variable(kName), "durante");
    }
    EXPECT_EQ(variable(kName), before);
    try {
      const testing::ScopedEnvironment scoped(kName, std::nullopt);
      EXPECT_EQ(variable(kName), std::nullopt);
      // Thrown while `scoped` is alive, so unwinding destroys it before the handler runs and the
      // check below sees the restored state.
      throw std::runtime_error("a test that stops half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(variable(kName), before);
  }
  ::unsetenv(kName);
}

// Compares with whatever HOME was at the start, so it also holds where HOME is unset.
TEST(ScopedEnvironment, TheHomeDirectoryComesBack) {
  const std::optional<std::string> before = variable("HOME");
  {
    const testing::ScopedHome home("/home/ana");
    EXPECT_EQ(variable("HOME"), "/home/ana");
  }
  EXPECT_EQ(variable("HOME"), before);
}

}  // namespace
}  // namespace vanto
