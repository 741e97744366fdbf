// The bridge's mapping of Nirk's switches to mGBA's, fed any argument vector
// (the input's bytes cut at each NUL). Nothing a user wrote ever becomes an
// mGBA option: the options are the bridge's own words, whatever the arguments.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bridge/switch_mapping.hpp"
#include "fuzz_input.hpp"

namespace {

bool isOwnOption(const std::string& word) {
  static const std::set<std::string> kWords = {"-C", "mute=1", "cgb.model=DMG", "sgb.model=DMG"};
  if (kWords.count(word) > 0) return true;
  if (word.size() == 2 && word[0] == '-' && word[1] >= '1' && word[1] <= '9') return true;
  if (word.rfind("volume=", 0) == 0) {
    const std::string number = word.substr(7);
    if (number.empty() || number.size() > 3) return false;
    for (char c : number) {
      if (c < '0' || c > '9') return false;
    }
    return std::stoi(number) <= 15 * 256 / 10 + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> args = vanto::fuzz::splitAt(bytes, '\0');

  // The scale the desktop would allow when no -video says otherwise, 0 to 6.
  const int scaleWithoutVideo = static_cast<int>(size % 7);
  const nirk::MgbaPlan plan = nirk::planMgbaRun(args, scaleWithoutVideo);
  for (const std::string& option : plan.options) FUZZ_CHECK(isOwnOption(option));
  // One window scale at most: the one a -video asked for, else the desktop's.
  std::vector<std::string> scales;
  for (const std::string& option : plan.options) {
    if (option.size() == 2 && option[0] == '-' && option[1] != 'C') scales.push_back(option);
  }
  const int scale = plan.scaleFromVideo > 0 ? plan.scaleFromVideo : scaleWithoutVideo;
  if (scale > 0) {
    FUZZ_CHECK(scales.size() == 1 && scales[0] == "-" + std::to_string(scale));
  } else {
    FUZZ_CHECK(scales.empty());
  }
  // "-C" is always followed by its setting.
  for (std::size_t i = 0; i < plan.options.size(); ++i) {
    if (plan.options[i] == "-C")
      FUZZ_CHECK(i + 1 < plan.options.size() && plan.options[i + 1] != "-C");
  }
  // The ROM argument is the first argument or none.
  FUZZ_CHECK(plan.rom.empty() || (!args.empty() && plan.rom == args.front()));
  // Each argument after the ROM is accounted for at most once.
  FUZZ_CHECK(plan.unsupported.size() + plan.problems.size() <= args.size());
  return 0;
}
