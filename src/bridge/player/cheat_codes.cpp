/*
 * Splits the text at each '+', trims and upper-cases the pieces, and sorts them by shape into
 * valid and invalid codes. Just the form is checked, not what a code does.
 */
#include "bridge/player/cheat_codes.hpp"

#include <cctype>

namespace nirk::player {
namespace {

// Whether `code` has hexadecimal digits where `shape` has 'h' and the same
// character elsewhere.
bool hasShape(const std::string& code, const std::string& shape) {
  if (code.size() != shape.size()) return false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const bool digit = std::isxdigit(static_cast<unsigned char>(code[i])) != 0;
    if (shape[i] == 'h' ? !digit : code[i] != shape[i]) return false;
  }
  return true;
}

std::string trimmed(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

}  // namespace

CheatCodes readCheatCodes(const std::string& text) {
  CheatCodes codes;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further '+' the piece runs to the end of the text, and `start` then passes the
    // size and ends the loop.
    const std::size_t plus = std::min(text.find('+', start), text.size());
    const std::string typed = trimmed(text.substr(start, plus - start));
    start = plus + 1;
    // Empty pieces, as in "A++B" or after a last '+', are no error.
    if (typed.empty()) continue;
    std::string code = typed;
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (hasShape(code, "hhh-hhh") || hasShape(code, "hhh-hhh-hhh") || hasShape(code, "hhhhhhhh")) {
      codes.valid.push_back(code);
    } else {
      // Kept as typed, not upper-cased, so the player can recognise it.
      codes.invalid.push_back(typed);
    }
  }
  return codes;
}

}  // namespace nirk::player
