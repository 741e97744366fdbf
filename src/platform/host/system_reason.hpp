#pragma once
// The system's reasons for a refused file operation, as the user reads them:
// in Portuguese, in UTF-8.

#include <string>

namespace vanto {

// The reason behind an errno value; one the table does not hold keeps the
// system's own words and its number.
std::string systemReason(int error);

}  // namespace vanto
