#include "launch/command_line.hpp"

#include <algorithm>
#include <string_view>

#include "platform/text/command_words.hpp"

namespace vanto {

namespace {

std::string romPiece(const LaunchSettings& settings) {
  const std::string rom = settings.romPath + settings.romName;
  // Until the ROM screen has run there is no ROM at all, not an empty one.
  return rom.empty() ? rom : quoteWord(rom);
}

// The sound and options switches hold values typed at their prompts (a volume,
// a cheat code, a frequency). Blanks in them still separate words, as the
// interpreter reads them, but a double quote is only a character of its word: it
// must not open a quoted run that swallows the switches after it, or close the
// quotes of a background file name so that a part of it becomes a switch.
std::string withLiteralQuotes(std::string_view args) {
  std::string written;
  std::size_t at = 0;
  while (at < args.size()) {
    const std::size_t start = args.find_first_not_of(" \t", at);
    written += args.substr(at, std::min(start, args.size()) - at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(args.find_first_of(" \t", start), args.size());
    const std::string_view word = args.substr(start, end - start);
    written += word.find('"') == std::string_view::npos ? std::string(word) : quoteWord(word);
    at = end;
  }
  return written;
}

// The video screen ends videoArgs with " -background " and the file name when a
// file is set; only that ending is touched.
std::string videoPiece(const std::string& videoArgs, const std::string& backgroundFile) {
  if (backgroundFile.empty()) return videoArgs;
  const std::string ending = " -background " + backgroundFile;
  if (!videoArgs.ends_with(ending)) return videoArgs;
  return videoArgs.substr(0, videoArgs.size() - backgroundFile.size()) + quoteWord(backgroundFile);
}

// The emulator's output is never paged, so a line that would end in the pager's
// mark has it from a value typed at a prompt (a volume, a cheat code); that last
// word goes in quotes and stays an argument. Blanks in those values still
// separate words, as the interpreter reads them.
std::string withoutPagerMark(std::string line) {
  if (!parseCommandLine(line).throughPager) return line;
  // The mark is an unquoted word, so its text stands as it is at the line's end.
  const std::size_t end = line.find_last_not_of(" \t") + 1;
  const std::size_t start = line.find_last_of(" \t", end - 1) + 1;
  return line.substr(0, start) + quoteWord(std::string_view(line).substr(start, end - start)) +
         line.substr(end);
}

}  // namespace

std::string buildCommandLine(const LaunchSettings& settings, const std::string& backgroundFile) {
  return withoutPagerMark("nirk " + romPiece(settings) + withLiteralQuotes(settings.soundArgs) +
                          videoPiece(settings.videoArgs, backgroundFile) +
                          withLiteralQuotes(settings.optionArgs));
}

std::string launchMessageTail(const LaunchSettings& settings) {
  return settings.romName + settings.soundArgs + settings.videoArgs + settings.optionArgs;
}

}  // namespace vanto
