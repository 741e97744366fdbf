#pragma once
// A descriptor that becomes readable when an input device (a game controller)
// appears or goes: SDL notices a new controller only when it is asked for
// events, and a window asleep at its menu must wake for it. Where the system
// has no folder of input devices to watch, there is nothing to wait on.

namespace vanto {

class DeviceArrivals {
 public:
  DeviceArrivals();
  ~DeviceArrivals();
  DeviceArrivals(const DeviceArrivals&) = delete;
  DeviceArrivals& operator=(const DeviceArrivals&) = delete;

  // Readable once a device came or went; -1 when nothing is watched.
  int descriptor() const { return descriptor_; }
  // Takes what made it readable; answers whether anything had come.
  bool take();

 private:
  int descriptor_ = -1;
};

}  // namespace vanto
