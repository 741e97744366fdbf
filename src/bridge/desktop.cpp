#include "bridge/desktop.hpp"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace nirk {

std::optional<DesktopArea> usableDesktopArea() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
  std::optional<DesktopArea> area;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  SDL_Rect bounds{};
  if (name != "offscreen" && name != "dummy" && SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
    area = DesktopArea{bounds.w, bounds.h};
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  return area;
}

namespace {

std::optional<std::string> fileText(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::optional<std::string> mgbaConfigText() {
  if (std::ifstream("portable.ini")) return fileText("config.ini");
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string folder;
  if (configHome && *configHome) {
    folder = configHome;
  } else if (home && *home) {
    folder = std::string(home) + "/.config";
  } else {
    return std::nullopt;
  }
  return fileText(folder + "/mgba/config.ini");
}

}  // namespace nirk
