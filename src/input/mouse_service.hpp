#pragma once
// The mouse service: the program's only link to the pointer device. Command 0
// initialises (reset and show), 3 polls into MouseState; 1 is the driver call
// itself, 2 moves the pointer to (0, 0), 4 hides and 5 shows it. Any other
// command value does nothing.

#include <cstdint>

#include "platform/pointer_driver.hpp"

namespace vanto {

struct MouseState {
  float leftButton = 0;   // -1 while held, else 0
  float rightButton = 0;  // -1 while held, else 0
  float x = 0;            // raster pixels
  float y = 0;
};

struct MouseRegisters {
  std::int16_t AX = 0;
  std::int16_t BX = 0;
  std::int16_t CX = 0;
  std::int16_t DX = 0;
};

class MouseService {
 public:
  explicit MouseService(PointerDriver& driver) : driver_(driver) {}

  void operator()(float command);

  const MouseState& state() const { return state_; }
  const MouseRegisters& registers() const { return registers_; }

 private:
  PointerDriver& driver_;
  MouseState state_;
  MouseRegisters registers_;
};

}  // namespace vanto
