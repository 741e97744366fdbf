// The frame window of both programs: which window events close it and which
// ask for it to be painted anew; and, on SDL's offscreen video driver (its
// desktop is 1024x768), that a window painted whole after such an event has
// its bars black again, while a show of a part leaves the rest as it was.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/media/display.hpp"
#include "platform/media/frame_window.hpp"
#include "platform/media/sdl_library.hpp"
#include "platform/media/window_events.hpp"
#include "support/scoped_environment.hpp"

namespace media {
namespace {

SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  return event;
}

SDL_Event eventOfType(SDL_EventType type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

TEST(FrameWindowEvents, EachEventIsOneDecision) {
  struct Case {
    const char* what;
    SDL_Event event;
    WindowEventMeaning meaning;
  };
  const Case cases[] = {
      {"the session ends the program", eventOfType(SDL_QUIT), WindowEventMeaning::Close},
      {"the close box", windowEvent(SDL_WINDOWEVENT_CLOSE), WindowEventMeaning::Close},
      {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), WindowEventMeaning::Uncovered},
      {"uncovered", windowEvent(SDL_WINDOWEVENT_EXPOSED), WindowEventMeaning::Uncovered},
      {"resized", windowEvent(SDL_WINDOWEVENT_RESIZED), WindowEventMeaning::Repaint},
      {"its size changed", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowEventMeaning::Repaint},
      {"maximized", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), WindowEventMeaning::Repaint},
      {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), WindowEventMeaning::Repaint},
      {"the keyboard went elsewhere", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
       WindowEventMeaning::FocusLost},
      {"moved: the surface keeps its picture", windowEvent(SDL_WINDOWEVENT_MOVED),
       WindowEventMeaning::None},
      {"minimized: nothing to show", windowEvent(SDL_WINDOWEVENT_MINIMIZED),
       WindowEventMeaning::None},
      {"the pointer came in", windowEvent(SDL_WINDOWEVENT_ENTER), WindowEventMeaning::None},
      {"a key is no window event", eventOfType(SDL_KEYDOWN), WindowEventMeaning::None},
      {"nor is a click", eventOfType(SDL_MOUSEBUTTONDOWN), WindowEventMeaning::None},
  };
  for (const Case& c : cases) EXPECT_EQ(windowEventMeaning(c.event), c.meaning) << c.what;
}

constexpr std::uint32_t kFrameColour = 0x336699;
constexpr std::uint32_t kMarker = 0xFF00FF;
constexpr FrameSize kFrame{320, 200};

// A frame of one colour, in the surface's format, row by row.
class OneColourRows final : public FrameRows {
 public:
  explicit OneColourRows(std::uint32_t pixel)
      : row_(static_cast<std::size_t>(kFrame.width), pixel) {}
  const std::uint32_t* row(int, int left, int) override { return row_.data() + left; }

 private:
  std::vector<std::uint32_t> row_;
};

class FrameWindowOnScreen : public testing::Test {
 protected:
  SDL_Surface* surface() { return SDL_GetWindowSurface(window_.sdlWindow()); }
  std::uint32_t at(int x, int y) {
    SDL_Surface* s = surface();
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  y * s->pitch)[x];
  }
  // Paints the whole surface in the marker colour, as a window left behind
  // by something else shows.
  void smear() {
    SDL_Surface* s = surface();
    SDL_FillRect(s, nullptr, FrameWindow::pixelOf(s->format, kMarker));
  }
  std::uint32_t pixel(std::uint32_t rgb) {
    return FrameWindow::pixelOf(window_.surfaceFormat(), rgb);
  }

  vanto::testing::ScopedEnvironment video_{"SDL_VIDEODRIVER", "offscreen"};
  SdlLibrary library_;
  Display display_{Display::ScreenSaver::HeldOff};
  FrameWindow window_{display_, {"TESTE", kFrame}};
};

TEST_F(FrameWindowOnScreen, OpensByTheRuleAndAnUncoveredWindowIsPaintedWhole) {
  ASSERT_NE(window_.surfaceFormat(), nullptr);
  // 320x200 at scale 3 on a 1024x768 desktop, the frame filling the window.
  EXPECT_EQ(surface()->w, 960);
  EXPECT_EQ(surface()->h, 600);
  OneColourRows rows(pixel(kFrameColour));
  EXPECT_TRUE(window_.owesWhole());
  window_.show(rows, PixelRect{0, 0, 1, 1});
  EXPECT_FALSE(window_.owesWhole());
  EXPECT_EQ(at(959, 599), pixel(kFrameColour)) << "a first show is whole, whatever its part";

  smear();
  EXPECT_EQ(window_.handle(windowEvent(SDL_WINDOWEVENT_EXPOSED)), WindowEventMeaning::Uncovered);
  EXPECT_TRUE(window_.owesWhole());
  window_.show(rows, PixelRect{0, 0, 1, 1});
  EXPECT_EQ(at(500, 300), pixel(kFrameColour));
}

TEST_F(FrameWindowOnScreen, AShowOfAPartLeavesTheRestAsItWas) {
  OneColourRows rows(pixel(kFrameColour));
  window_.show(rows, std::nullopt);
  smear();
  // Frame rows 10 and 11, columns 20 to 29: target rows 30 to 35 at scale 3.
  window_.show(rows, PixelRect{20, 10, 10, 2});
  EXPECT_EQ(at(60, 30), pixel(kFrameColour));
  EXPECT_EQ(at(89, 35), pixel(kFrameColour));
  EXPECT_EQ(at(59, 30), pixel(kMarker));
  EXPECT_EQ(at(60, 36), pixel(kMarker));
  EXPECT_EQ(at(90, 35), pixel(kMarker));
}

TEST_F(FrameWindowOnScreen, AFrameOfAnotherSizeRefitsTheWindowByTheRuleAndBarsAreBlack) {
  // The Super Game Boy's border: 256x224 fits the desktop at scale 3.
  window_.fitTo({256, 224});
  EXPECT_TRUE(window_.owesWhole());
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.sdlWindow(), &width, &height);
  EXPECT_EQ(width, 768);
  EXPECT_EQ(height, 672);
  // Made wider by the user, the frame keeps its scale and is centred in bars.
  SDL_SetWindowSize(window_.sdlWindow(), 868, 672);
  window_.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  OneColourRows rows(pixel(kFrameColour));
  window_.show(rows, std::nullopt);
  ASSERT_EQ(surface()->w, 868);
  EXPECT_EQ(at(49, 300), pixel(0));
  EXPECT_EQ(at(50, 300), pixel(kFrameColour));
  EXPECT_EQ(at(817, 300), pixel(kFrameColour));
  EXPECT_EQ(at(818, 300), pixel(0));
}

}  // namespace
}  // namespace media
