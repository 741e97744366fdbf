/*
 * Shapes typed ROM names and directories into the text later commands use.
 */
#include "screens/rom_name.hpp"

#include <string_view>

#include "platform/text/command_words.hpp"

namespace vanto {

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
  // The size check comes first: for a shorter text the subtraction would wrap and substr would
  // throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string romNameWithPattern(const std::string& typed) {
  if (endsWith(typed, ".gb") || endsWith(typed, ".gbc")) return typed;
  return typed + ".*";
}

std::string romListingCommand(const std::string& romPath) {
  return "dir " + quoteWord(romPath + kRomFilePattern) + " /on /w |more";
}

std::string romPathAsStored(const std::string& directory) {
  // Tested first, because back() on an empty string is undefined.
  if (directory.empty()) return "c:\\";
  if (directory.back() == '\\') return directory;
  return directory + '\\';
}

}  // namespace vanto
