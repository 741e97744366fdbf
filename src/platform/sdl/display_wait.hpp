#pragma once
// Waiting for the display: the window's event source is a file descriptor (the
// connection to the X server), and a wait on it ends the moment the display sends
// anything, a pointer move, a click or a key, so waiting costs no latency.

#include <chrono>
#include <initializer_list>
#include <optional>

namespace vanto {

// Waits until `descriptor` has data to read or `longest` has passed. Answers
// whether it has data; a wait cut short by a signal also answers yes, so that the
// caller looks at once (a stop request comes that way).
bool waitForDescriptor(int descriptor, std::chrono::nanoseconds longest);

// The same over several descriptors (those below 0 are left out), and with no
// limit when `longest` is nothing: answers whether any has data, or a signal
// came.
bool waitForDescriptors(std::initializer_list<int> descriptors,
                        std::optional<std::chrono::nanoseconds> longest);

}  // namespace vanto
