#pragma once
// The five pointer functions the mouse service is built on.

namespace vanto {

// The bits of PointerReading::buttons, as the mouse driver reports them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

struct PointerReading {
  int buttons = 0;  // the button bits held at the moment of the poll
  int x = 0;        // raster pixels, 0..639
  int y = 0;        // raster pixels, 0..479
};

class PointerDriver {
 public:
  virtual ~PointerDriver() = default;
  // Answers the number of buttons, or 0 when there is no pointer device.
  virtual int reset() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual PointerReading read() = 0;
  virtual void setPosition(int x, int y) = 0;
};

}  // namespace vanto
