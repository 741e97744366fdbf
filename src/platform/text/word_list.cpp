#include "platform/text/word_list.hpp"

namespace vanto {

std::string joinedInPortuguese(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == items.size() ? " e " : ", ") + items[i];
  }
  return text;
}

}  // namespace vanto
