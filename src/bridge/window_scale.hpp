#pragma once
// The window scale mGBA gets when Nirk's command line names no video mode: the
// largest whole scale of the Game Boy's 160x144 screen whose window fits the
// desktop's usable area. Pure: the caller asks the desktop and reads mGBA's
// configuration.

#include <optional>
#include <string_view>

namespace nirk {

struct DesktopArea {
  int width = 0;
  int height = 0;
};

inline constexpr int kLargestScale = 6;      // mGBA's largest, -6
inline constexpr int kScaleWhenUnknown = 3;  // where there is no desktop to ask
// Room for the window's title bar and borders, which the usable area does not
// leave for it.
inline constexpr DesktopArea kWindowFrame = {16, 40};

// The scale for a desktop whose usable area is `usable`, or nothing known: at
// least 1, at most kLargestScale.
int scaleToFit(std::optional<DesktopArea> usable);

// Whether an mGBA config.ini sets "fullscreen" for the SDL port (in its own
// section "[ports.sdl]" or before any section): then a scale of ours would only
// stand in the way of the user's choice.
bool configAsksForFullScreen(std::string_view configText);

}  // namespace nirk
