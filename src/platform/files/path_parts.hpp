#pragma once
// The parts of a file's name, as it was given.

#include <string>

namespace vanto {

// The directory part of `name` as it was given, "." when it has none.
std::string directoryPartOf(const std::string& name);
// The last part of `name`.
std::string leafOf(const std::string& name);

}  // namespace vanto
