/*
 * Saves a variable's old value, sets the new one and restores the old through the same helper, so
 * scopes on one name must end in reverse order.
 */
#include "support/scoped_environment.hpp"

#include <cstdlib>
#include <utility>

namespace vanto::testing {

namespace {

void put(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Copied before `put`, since setting a variable may invalidate what getenv returned.
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  put(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
  put(name_, previous_);
}

}  // namespace vanto::testing
