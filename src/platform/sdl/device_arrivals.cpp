#include "platform/sdl/device_arrivals.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace vanto {

namespace {

// Where the kernel makes the node of each input device. The node is made
// first and its rights set after (IN_ATTRIB), which is when SDL can open it.
constexpr const char* kInputDevices = "/dev/input";

}  // namespace

DeviceArrivals::DeviceArrivals() {
  descriptor_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (descriptor_ < 0) return;
  if (inotify_add_watch(descriptor_, kInputDevices, IN_CREATE | IN_ATTRIB | IN_DELETE) < 0) {
    close(descriptor_);
    descriptor_ = -1;
  }
}

DeviceArrivals::~DeviceArrivals() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool DeviceArrivals::take() {
  if (descriptor_ < 0) return false;
  bool any = false;
  std::array<char, 4096> events;
  while (read(descriptor_, events.data(), events.size()) > 0) any = true;
  return any;
}

}  // namespace vanto
