// Nirk's command line read into a play request, fed any argument vector (the
// input's bytes cut at each NUL): every value stays within its switch's range
// whatever was typed, and every argument is accounted for at most once.

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/play_request.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> args = vanto::fuzz::splitAt(bytes, '\0');
  const nirk::PlayRequest request = nirk::readPlayRequest(args);
  FUZZ_CHECK(request.volume >= 0 && request.volume <= 15);
  FUZZ_CHECK(request.videoMode >= 0 && request.videoMode <= 5);
  FUZZ_CHECK(request.refreshRate >= 1 && request.refreshRate <= 1000);
  FUZZ_CHECK(request.vblankPeriod >= 1 && request.vblankPeriod <= 1000000);
  FUZZ_CHECK(request.refreshPeriod >= 0 && request.refreshPeriod <= 1000);
  const double speed = nirk::gameSpeed(request);
  FUZZ_CHECK(speed > 0 && speed < 1000);
  // The ROM argument is the first argument or none.
  FUZZ_CHECK(request.rom.empty() || (!args.empty() && request.rom == args.front()));
  FUZZ_CHECK(request.problems.size() <= args.size());
  return 0;
}
