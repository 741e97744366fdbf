// The game window's messages as drawn over the picture, on SDL's offscreen
// video driver (its desktop is 1024x768): at the whole factor the picture is
// scaled by, the newest lowest, the pause's line at the bottom.

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/player/window/window_view.hpp"
#include "platform/media/display.hpp"
#include "platform/media/sdl_library.hpp"
#include "support/golden_picture.hpp"
#include "support/scoped_environment.hpp"

namespace nirk::player {
namespace {

constexpr std::uint32_t kGameColour = 0x336699;

class GameWindowView : public testing::Test {
 protected:
  // The window as it shows `messages` over a picture of `width` x `height` in
  // one colour, opened by the window rule for that frame.
  vanto::testing::Picture shown(int width, int height, const std::vector<std::string>& messages,
                                media::PixelLook look = media::PixelLook::Blocks) {
    const media::SdlLibrary library;
    const media::Display display(media::Display::ScreenSaver::HeldOff);
    WindowView view(display, "TESTE", {width, height});
    view.setPixelLook(look);
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kGameColour);
    view.show({{pixels.data(), width, height, true}, {}}, messages);
    return onScreen(view);
  }

  // The window's surface as it is.
  static vanto::testing::Picture onScreen(const WindowView& view) {
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(view.id()));
    vanto::testing::Picture picture;
    if (!surface || SDL_LockSurface(surface) != 0) return picture;
    picture.width = surface->w;
    picture.height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        std::uint8_t r, g, b;
        SDL_GetRGB(row[x], surface->format, &r, &g, &b);
        picture.pixels.push_back(std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b);
      }
    }
    SDL_UnlockSurface(surface);
    return picture;
  }

  vanto::testing::ScopedEnvironment video_{"SDL_VIDEODRIVER", "offscreen"};
};

// The rows of the picture that hold a message's band: any row with a pixel
// that is not the game's colour (the window opens at the frame's size, so
// there are no bars).
std::vector<int> bandRows(const vanto::testing::Picture& picture) {
  std::vector<int> rows;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.at(x, y) != kGameColour) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

struct ScaleCase {
  int width, height;  // the frame
  int factor;         // the window rule's on a 1024x768 desktop
};

// L's dot matrix as the window draws it: at the window's factor of 3, each
// game pixel's block with its last column and row dimmed, and nothing else.
TEST_F(GameWindowView, TheDotMatrixIsDrawnBetweenTheGamesPixels) {
  const vanto::testing::Picture picture = shown(320, 200, {}, media::PixelLook::DotMatrix);
  ASSERT_EQ(picture.width, 960);
  constexpr std::uint32_t kDimmed =
      0x254C72;  // three quarters of 0x336699, each shift rounding down
  for (const auto& [x, y, colour] :
       {std::tuple{0, 0, kGameColour}, std::tuple{1, 1, kGameColour}, std::tuple{2, 0, kDimmed},
        std::tuple{0, 2, kDimmed}, std::tuple{3, 3, kGameColour}, std::tuple{959, 1, kDimmed},
        std::tuple{4, 599, kDimmed}}) {
    EXPECT_EQ(picture.at(x, y), colour) << x << "," << y;
  }
  EXPECT_EQ(shown(320, 200, {}).at(2, 2), kGameColour) << "the plain blocks";
}

TEST_F(GameWindowView, AMessageIsDrawnAtTheWindowsWholeFactor) {
  for (const ScaleCase& c :
       {ScaleCase{320, 200, 3}, ScaleCase{360, 144, 2}, ScaleCase{180, 144, 5}}) {
    const vanto::testing::Picture picture = shown(c.width, c.height, {"Pausa (P continua)"});
    ASSERT_EQ(picture.width, c.width * c.factor) << c.width << "x" << c.height;
    const std::vector<int> rows = bandRows(picture);
    // A band of 16 + 2 font rows, 2 font rows above the picture's bottom.
    ASSERT_EQ(rows.size(), 18u * c.factor) << c.width << "x" << c.height;
    EXPECT_EQ(rows.back(), picture.height - 2 * c.factor - 1) << c.width << "x" << c.height;
  }
}

// At 180x144 the window's factor of 5 leaves room for 22 characters a row. A
// longer line is drawn smaller, at the largest size at which the longest line
// fits across: "Estado salvo no espaço 2" (24) at size 4, its band from 8 to
// 784 of 900, so that its end is never cut off at the picture's edge.
TEST_F(GameWindowView, AMessageWiderThanThePictureIsDrawnSmallerToFit) {
  const vanto::testing::Picture picture = shown(180, 144, {"Estado salvo no espaço 2"});
  ASSERT_EQ(picture.width, 900);
  const std::vector<int> rows = bandRows(picture);
  ASSERT_EQ(rows.size(), 18u * 4);
  const int y = rows.front() + 2;
  EXPECT_NE(picture.at(783, y), kGameColour);
  EXPECT_EQ(picture.at(784, y), kGameColour);
}

// A line too long for the picture even at size 1 (112 characters at 900 pixels)
// goes on in the rows below, broken at a blank, exactly as its parts show as
// lines of their own.
TEST_F(GameWindowView, AMessageTooLongAtTheSmallestSizeGoesOnInTheNextRow) {
  const std::string folder = "/tmp/" + std::string(90, 'r') + "/";
  const vanto::testing::Picture one = shown(180, 144, {"Foto salva: " + folder + "jogo-0.png"});
  const vanto::testing::Picture parted = shown(180, 144, {"Foto salva:", folder + "jogo-0.png"});
  EXPECT_EQ(bandRows(one).size(), 18u * 2);
  EXPECT_TRUE(one.pixels == parted.pixels);
}

// The core's picture over a black frame, shown once whole and then after
// changes: drawn by the rows the core's picture marked as changed (and their
// columns), the window is the same as a window shown the last picture whole,
// whichever picture of the core comes after the one shown.
TEST_F(GameWindowView, WhatChangedInTheCoresPictureIsDrawnAsAWholeShowWouldDrawIt) {
  constexpr int kWidth = 160, kHeight = 144;
  const media::SdlLibrary library;
  const media::Display display(media::Display::ScreenSaver::HeldOff);
  std::vector<std::uint16_t> core(static_cast<std::size_t>(kWidth) * kHeight, 0x1234);
  const std::vector<std::uint32_t> black(320, 0);
  const auto layers = [&](const CorePicture& picture) {
    return PictureLayers{{black.data(), 320, 200, true, 0},
                         {picture.bytes.data(), picture.format, picture.width, picture.height,
                          picture.rowBytes(), 80, 28, &picture.changes}};
  };
  const auto take = [&](CorePicture& picture) {
    keepPicture(picture, PixelFormat::Rgb565, core.data(), kWidth, kHeight, kWidth * 2);
  };
  CorePicture kept;
  take(kept);
  WindowView view(display, "TESTE", {320, 200});
  view.show(layers(kept), {});
  // A few pixels on a few rows; then one more change, shown from a copy kept
  // before it (as the way back shows one), and back to the newest.
  core[10 * kWidth + 3] = 0xF800;
  core[11 * kWidth + 150] = 0x07E0;
  core[100 * kWidth + 77] = 0x001F;
  take(kept);
  view.show(layers(kept), {});
  const CorePicture before = kept;
  for (int x = 0; x < kWidth; ++x) core[50 * kWidth + x] = 0xFFFF;
  take(kept);
  for (const CorePicture* picture :
       std::initializer_list<const CorePicture*>{&kept, &before, &kept}) {
    view.show(layers(*picture), {});
    WindowView fresh(display, "TESTE", {320, 200});
    fresh.show(layers(*picture), {});
    const vanto::testing::Picture drawn = onScreen(view);
    ASSERT_EQ(drawn.width, 960);
    EXPECT_TRUE(drawn.pixels == onScreen(fresh).pixels);
  }
}

TEST_F(GameWindowView, MessagesOverThePictureAtScaleThree) {
  const vanto::testing::Picture picture =
      shown(320, 200, {"Estado 1 carregado", "Foto salva: jogo-0.png", "Pausa (P continua)"});
  vanto::testing::expectPictureMatchesGolden(picture, "game_window_messages_x3");
}

}  // namespace
}  // namespace nirk::player
