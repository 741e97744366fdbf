/*
 * Turns a script into key codes in one pass from left to right: a bracketed name gives one code
 * from the table, and the text between names is decoded from UTF-8, so "ab<Left>" gives three
 * codes.
 */
#include "support/key_script.hpp"

#include <map>
#include <stdexcept>
#include <string>

#include "platform/keys.hpp"
#include "platform/text/utf8.hpp"

namespace vanto::testing {

std::vector<char32_t> keysOf(std::string_view script) {
  static const std::map<std::string, char32_t, std::less<>> named = {
      {"Left", keys::kLeft},   {"Right", keys::kRight},
      {"Home", keys::kHome},   {"End", keys::kEnd},
      {"Del", keys::kDelete},  {"BS", keys::kBackspace},
      {"Ins", keys::kInsert},  {"Esc", keys::kEscape},
      {"Up", keys::kUp},       {"Down", keys::kDown},
      {"Tab", keys::kTab},     {"Enter", keys::kEnter},
      {"Paste", keys::kPaste}, {"F1", keys::kSpecialBase + 59}};
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < script.size()) {
    if (script[i] == '<') {
      const std::size_t end = script.find('>', i);
      // Without a closing bracket `end` is npos and substr stops at the end of the script; the
      // check below then throws whatever the lookup found.
      const auto found = named.find(script.substr(i + 1, end - i - 1));
      if (end == std::string_view::npos || found == named.end()) {
        throw std::invalid_argument("no such key in " + std::string(script));
      }
      out.push_back(found->second);
      i = end + 1;
      continue;
    }
    // Text runs up to the next '<', so that character cannot stand for itself, while a lone '>'
    // can.
    const std::size_t next = script.find('<', i);
    const std::string_view text =
        script.substr(i, next == std::string_view::npos ? script.size() - i : next - i);
    for (char32_t point : utf8::decode(text, utf8::BadByte::Replaced)) out.push_back(point);
    i += text.size();
  }
  return out;
}

}  // namespace vanto::testing
