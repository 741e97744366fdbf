#pragma once
// What each console call costs in console time. Both consoles keep this clock;
// the window sleeps whenever it runs ahead of the wall clock, so animations play
// at the same speed on every machine, and the headless console only adds it up.

namespace vanto::console_time {

inline constexpr double kDrawCallSeconds = 0.0005;    // drawLine, drawBox, drawCircle, paint,
                                                      // getBlock, putBlock, printText, printLine
inline constexpr double kBusyCountSeconds = 0.00001;  // one count of a busy delay
inline constexpr double kTimerTicksPerSecond = 18.2;  // the unit of playTone's duration

}  // namespace vanto::console_time
