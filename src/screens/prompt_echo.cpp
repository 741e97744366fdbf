/*
 * Measures a prompt's echo in cells, the count that sizes the blanks or the rows to redraw.
 */
#include "screens/prompt_echo.hpp"

namespace vanto {

namespace {

constexpr std::size_t kColumns = 80;
constexpr std::size_t kFormBMark = 2;  // "? "

}  // namespace

std::size_t echoCells(const std::string& prompt, PromptForm form, const std::string& entry) {
  return prompt.size() + (form == PromptForm::B ? kFormBMark : 0) + entry.size();
}

std::string blankCovering(std::string blank, std::size_t cells) {
  if (blank.size() < cells) blank.resize(cells, ' ');
  return blank;
}

int rowsRunOnto(int column, std::size_t cells) {
  if (cells == 0) return 0;
  // The last cell's zero-based offset over the width: from column 64, 17 cells give 79 / 80 = 0,
  // 18 give 1.
  return static_cast<int>((static_cast<std::size_t>(column) - 1 + cells - 1) / kColumns);
}

}  // namespace vanto
