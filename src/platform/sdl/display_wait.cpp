#include "platform/sdl/display_wait.hpp"

#include <poll.h>
#include <time.h>

#include <algorithm>

namespace vanto {

bool waitForDescriptor(int descriptor, std::chrono::nanoseconds longest) {
  pollfd watched{descriptor, POLLIN, 0};
  const auto ns = std::max<long long>(0, longest.count());
  timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  return ppoll(&watched, 1, &timeout, nullptr) != 0;
}

}  // namespace vanto
