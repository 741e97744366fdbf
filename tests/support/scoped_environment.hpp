#pragma once
// One environment variable set for a scope: the value it had before, or its
// absence, comes back when the scope ends, however the test leaves it (a failed
// ASSERT, an exception), so that no test sees another's HOME or PATH.

#include <optional>
#include <string>

namespace vanto::testing {

class ScopedEnvironment {
 public:
  // Sets `name` to `value`; nothing unsets it for the scope.
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// The home directory, for the tests of "~".
class ScopedHome : public ScopedEnvironment {
 public:
  explicit ScopedHome(const std::string& home) : ScopedEnvironment("HOME", home) {}
};

}  // namespace vanto::testing
