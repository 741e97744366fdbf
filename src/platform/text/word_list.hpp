#pragma once
// A list as a sentence says it in Portuguese: "A", "A e B", "A, B e C".

#include <string>
#include <vector>

namespace vanto {

std::string joinedInPortuguese(const std::vector<std::string>& items);

}  // namespace vanto
