#include "input/mouse_service.hpp"

namespace vanto {

namespace {

// The driver functions, as the value of AX going in.
constexpr std::int16_t kReset = 0;
constexpr std::int16_t kShow = 1;
constexpr std::int16_t kHide = 2;
constexpr std::int16_t kRead = 3;
constexpr std::int16_t kSetPosition = 4;

// One driver call with the registers as they stand; afterwards they hold what
// the driver leaves in them.
void driverCall(PointerDriver& driver, MouseRegisters& registers) {
  switch (registers.AX) {
    case kReset: {
      const int buttons = driver.reset();
      registers.AX = buttons > 0 ? -1 : 0;
      registers.BX = static_cast<std::int16_t>(buttons);
      break;
    }
    case kShow:
      driver.show();
      break;
    case kHide:
      driver.hide();
      break;
    case kRead: {
      const PointerReading reading = driver.read();
      registers.BX = static_cast<std::int16_t>(reading.buttons);
      registers.CX = static_cast<std::int16_t>(reading.x);
      registers.DX = static_cast<std::int16_t>(reading.y);
      break;
    }
    case kSetPosition:
      driver.setPosition(registers.CX, registers.DX);
      break;
    default:
      break;  // not a function this program asks for; the driver ignores it
  }
}

}  // namespace

// Every command value is its own test and the value never changes during the
// call, so at most one block runs; anything but the exact values 0 to 5 (6, -1,
// 2.5, NaN) runs none and leaves the registers and the state alone.
void MouseService::operator()(float command) {
  if (command == 0) {
    registers_ = MouseRegisters{};
    (*this)(1);
    (*this)(5);
  }
  if (command == 1) {
    driverCall(driver_, registers_);
  }
  if (command == 2) {
    registers_.AX = kSetPosition;
    registers_.CX = 0;
    registers_.DX = 0;
    registers_.BX = 0;
    (*this)(1);
  }
  if (command == 3) {
    // BX, CX and DX go in as the previous call left them; the read replaces them.
    registers_.AX = kRead;
    (*this)(1);
    // The middle button (bit 2) and the higher bits are not looked at.
    state_.leftButton = (registers_.BX & kLeftButton) ? -1.0f : 0.0f;
    state_.rightButton = (registers_.BX & kRightButton) ? -1.0f : 0.0f;
    state_.x = static_cast<float>(registers_.CX);
    state_.y = static_cast<float>(registers_.DX);
  }
  if (command == 4) {
    registers_ = MouseRegisters{kHide, 0, 0, 0};
    (*this)(1);
  }
  if (command == 5) {
    registers_ = MouseRegisters{kShow, 0, 0, 0};
    (*this)(1);
  }
}

}  // namespace vanto
