/*
 * Sleeps in ppoll on up to four descriptors; the wait on a single descriptor is the same wait with
 * a list of one.
 */
#include "platform/sdl/display_wait.hpp"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <array>

namespace vanto {

bool waitForDescriptor(int descriptor, std::chrono::nanoseconds longest) {
  return waitForDescriptors({descriptor}, longest);
}

bool waitForDescriptors(std::initializer_list<int> descriptors,
                        std::optional<std::chrono::nanoseconds> longest) {
  std::array<pollfd, 4> watched{};
  nfds_t count = 0;
  for (int descriptor : descriptors) {
    // Descriptors past the fourth are dropped silently, so a longer list needs a bigger array.
    if (descriptor >= 0 && count < watched.size()) watched[count++] = {descriptor, POLLIN, 0};
  }
  timespec timeout{};
  if (longest) {
    // A deadline already past gives a negative length, which ppoll refuses; as 0 it just looks
    // once.
    const auto ns = std::max<long long>(0, longest->count());
    timeout = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  }
  return ppoll(watched.data(), count, longest ? &timeout : nullptr, nullptr) != 0;
}

}  // namespace vanto
