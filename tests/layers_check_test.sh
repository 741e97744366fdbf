#!/usr/bin/env bash
# The include check against a small tree of its own: each include below goes into
# one file of an otherwise clean tree, and the check must pass or fail as the
# rooms say.
set -euo pipefail
check=$(dirname "$0")/../scripts/check-layers
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# file | include line | pass or fail
cases=$(
  cat <<'EOF'
core/main_menu.cpp|#include "input/hit_box.hpp"|pass
core/main_menu.cpp|#include "platform/console.hpp"|pass
core/main_menu.cpp|#include "platform/text/cp850.hpp"|pass
core/main_menu.cpp|#include <platform/keys.hpp>|pass
core/main_menu.cpp|#include <vector>|pass
core/main_menu.cpp|#include "screens/screens.hpp"|fail
core/main_menu.cpp|#include "app/program.hpp"|fail
core/main_menu.cpp|#include "platform/console_base/raster_console.hpp"|fail
core/main_menu.cpp|#include "platform/raster/raster.hpp"|fail
core/main_menu.cpp|#include <screens/screens.hpp>|fail
core/main_menu.cpp|  #  include "launch/launch.hpp"|fail
core/main_menu.cpp|#include "platform/text/../../screens/screens.hpp"|fail
core/main_menu.cpp|#include "main_menu.hpp"|fail
core/main_menu.cpp|#include <SDL.h>|fail
core/title_scene.h|#include "app/program.hpp"|fail
screens/rom_screen.cpp|#include "core/main_menu.hpp"|pass
screens/rom_screen.cpp|#include "launch/launch.hpp"|fail
screens/rom_screen.cpp|#include "platform/shell/dir_command.hpp"|fail
screens/rom_screen.cpp|#include "platform/host/file_channel.hpp"|fail
launch/launch.cpp|#include "screens/screens.hpp"|fail
input/mouse_service.cpp|#include "core/main_menu.hpp"|fail
app/program.cpp|#include "screens/screens.hpp"|pass
app/program.cpp|#include "platform/sdl/sdl_console.hpp"|fail
platform/console_base/raster_console.cpp|#include "platform/shell/command_interpreter.hpp"|pass
platform/console_base/raster_console.cpp|#include "platform/headless/png_image.hpp"|fail
platform/console_base/raster_console.cpp|#include "core/main_menu.hpp"|fail
platform/console_base/raster_console.cpp|#include <png.h>|fail
platform/console_base/raster_console.cpp|#include "platform/typing/line_editor.hpp"|pass
platform/console_base/raster_console.cpp|#include "platform/host/file_channel.hpp"|pass
platform/typing/line_editor.cpp|#include "platform/keys.hpp"|pass
platform/typing/line_editor.cpp|#include "platform/host/file_channel.hpp"|fail
platform/typing/line_echo.cpp|#include "platform/console_base/raster_console.hpp"|fail
platform/host/file_channel.cpp|#include "platform/console.hpp"|pass
platform/host/file_channel.cpp|#include "platform/files/file_replacement.hpp"|pass
platform/files/file_replacement.cpp|#include "platform/files/system_reason.hpp"|pass
platform/files/file_replacement.cpp|#include "platform/errors.hpp"|fail
platform/files/file_replacement.cpp|#include "platform/console.hpp"|fail
platform/files/file_replacement.cpp|#include "platform/host/file_error.hpp"|fail
platform/files/file_replacement.cpp|#include "platform/text/utf8.hpp"|fail
platform/host/file_channel.cpp|#include "platform/console_base/raster_console.hpp"|fail
platform/host/file_channel.cpp|#include "platform/typing/line_editor.hpp"|fail
platform/console.hpp|#include "platform/host/file_channel.hpp"|fail
platform/raster/raster.cpp|#include "platform/console.hpp"|fail
platform/text/utf8.cpp|#include "platform/raster/raster.hpp"|fail
platform/shell/dir_command.cpp|#include "platform/console.hpp"|fail
platform/sdl/sdl_console.cpp|#include "platform/console_base/raster_console.hpp"|pass
platform/sdl/sdl_console.cpp|#include <SDL.h>|pass
platform/sdl/sdl_console.cpp|#include "platform/headless/headless_console.hpp"|fail
platform/headless/png_image.cpp|#include <png.h>|pass
platform/headless/png_image.cpp|#include <SDL.h>|fail
platform/media/frame_scaler.cpp|#include <SDL.h>|pass
platform/media/native_window.cpp|#include <SDL_syswm.h>|pass
platform/media/native_window.cpp|#include <X11/Xlib.h>|pass
platform/media/display.cpp|#include "platform/media/frame_scaler.hpp"|pass
platform/media/display.cpp|#include "platform/text/utf8.hpp"|fail
platform/media/display.cpp|#include "platform/files/system_reason.hpp"|pass
platform/media/display.cpp|#include "platform/files/file_replacement.hpp"|fail
platform/media/display.cpp|#include "platform/console.hpp"|fail
platform/media/display.cpp|#include "platform/sdl/sdl_window.hpp"|fail
platform/sdl/sdl_window.cpp|#include "platform/media/window_rule.hpp"|pass
platform/sdl/sdl_window.cpp|#include <SDL_syswm.h>|fail
platform/sdl/sdl_window.cpp|#include <X11/Xlib.h>|fail
bridge/player/window/window_view.cpp|#include "platform/media/window_rule.hpp"|pass
bridge/player/window/window_view.cpp|#include "platform/text/utf8.hpp"|pass
bridge/player/window/window_view.cpp|#include "bridge/player/game_session.hpp"|pass
bridge/player/window/window_view.cpp|#include <SDL.h>|pass
bridge/player/window/window_view.cpp|#include "platform/sdl/sdl_window.hpp"|fail
bridge/player/window/window_view.cpp|#include "platform/raster/raster.hpp"|fail
bridge/player/window/window_view.cpp|#include "platform/raster/font.hpp"|pass
bridge/player/window/window_view.cpp|#include <X11/Xlib.h>|fail
bridge/player/window/window_view.cpp|#include "bridge/player/engine/game_core.hpp"|pass
bridge/player/game_session.cpp|#include "bridge/player/engine/game_core.hpp"|pass
bridge/player/game_session.cpp|#include "bridge/player/window/window_keys.hpp"|fail
bridge/player/game_session.cpp|#include "platform/media/display.hpp"|fail
bridge/player/video_frame.hpp|#include "platform/media/frame_size.hpp"|pass
bridge/player/game_session.cpp|#include <SDL.h>|fail
bridge/player/engine/libretro_core.cpp|#include "bridge/player/game_session.hpp"|fail
bridge/player/engine/libretro_core.cpp|#include "bridge/player/window/windowed_play.hpp"|fail
bridge/player/engine/libretro_core.cpp|#include "bridge/play_request.hpp"|fail
bridge/player/engine/core_locator.cpp|#include "bridge/player/engine/core_locator.hpp"|pass
bridge/player/engine/core_locator.cpp|#include <libretro.h>|fail
bridge/player/engine/core_locator.cpp|#include <SDL.h>|fail
bridge/player/engine/core_locator.cpp|#include <png.h>|fail
bridge/player/window/window_view.cpp|#include <gif_lib.h>|fail
bridge/player/engine/libretro_core.cpp|#include <libretro.h>|pass
bridge/player/battery_save.cpp|#include "platform/files/file_replacement.hpp"|pass
bridge/player/battery_save.cpp|#include "platform/host/file_channel.hpp"|fail
bridge/player/battery_save.cpp|#include "platform/shell/dos_path.hpp"|fail
bridge/player/battery_save.cpp|#include "platform/errors.hpp"|fail
bridge/player/engine/libretro_core.cpp|#include "platform/files/regular_file.hpp"|fail
bridge/play_request.cpp|#include "platform/files/file_replacement.hpp"|fail
bridge/nirk_main.cpp|#include <libretro.h>|fail
bridge/nirk_main.cpp|#include <SDL.h>|fail
bridge/nirk_main.cpp|#include "platform/media/display.hpp"|fail
bridge/nirk_main.cpp|#include <X11/Xlib.h>|fail
bridge/rom_lookup.cpp|#include "platform/text/name_pattern.hpp"|pass
bridge/rom_lookup.cpp|#include "platform/shell/dir_command.hpp"|fail
bridge/rom_lookup.cpp|#include "bridge/player/game_session.hpp"|fail
bridge/play_request.cpp|#include "bridge/player/engine/game_core.hpp"|fail
bridge/play_request.cpp|#include "bridge/rom_lookup.hpp"|pass
bridge/nirk_main.cpp|#include "bridge/player/game_session.hpp"|pass
core/main_menu.cpp|#include <fstream>|fail
core/main_menu.cpp|#include <filesystem>|fail
core/main_menu.cpp|#include <cstdio>|fail
core/main_menu.cpp|#include <chrono>|fail
core/main_menu.cpp|#include <thread>|fail
screens/rom_screen.cpp|#include <unistd.h>|fail
screens/rom_screen.cpp|#include <sys/stat.h>|fail
launch/launch.cpp|#include <spawn.h>|fail
app/program.cpp|#include <ctime>|fail
input/mouse_service.cpp|#include <csignal>|fail
core/main_menu.cpp|#include <cstring>|pass
platform/host/file_channel.cpp|#include <fstream>|pass
platform/shell/child_runner.cpp|#include <spawn.h>|pass
bridge/player/game_session.cpp|#include <sys/stat.h>|pass
main.cpp|#include <cstdio>|pass
core/main_menu.cpp|#include HEADER|fail
core/main_menu.cpp|  # include VANTO_HEADER(x)|fail
platform/media/display.cpp|#include SDL_HEADER|fail
bridge/player/engine/libretro_core.cpp|#include <libretro-common/libretro.h>|pass
bridge/player/game_session.cpp|#include <libretro-common/libretro.h>|fail
bridge/player/game_session.cpp|#include <libretro.h>|fail
bridge/nirk_main.cpp|#include <libretro-common/libretro.h>|fail
bridge/player/picture_files.cpp|#include <gif_lib.h>|pass
bridge/player/rom_archive.cpp|#include <archive.h>|pass
bridge/player/rom_image.cpp|#include <archive.h>|fail
bridge/player/rewind_ring.cpp|#include <zstd.h>|pass
bridge/player/window/windowed_play.cpp|#include <zstd.h>|fail
bridge/player/game_session.cpp|#include "platform/text/name_pattern.hpp"|pass
main.cpp|#include "platform/sdl/sdl_console.hpp"|pass
stray/file.cpp|#include <vector>|fail
EOF
)

failures=0
while IFS='|' read -r file include expected; do
  rm -rf "$tree/src"
  mkdir -p "$tree/src/core"
  echo '#include "platform/console.hpp"' >"$tree/src/core/clean.cpp"
  mkdir -p "$tree/src/$(dirname "$file")"
  echo "$include" >"$tree/src/$file"
  if "$check" "$tree/src" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "$file with '$include': the check said $got, not $expected" >&2
    failures=$((failures + 1))
  fi
done <<<"$cases"

[ $failures -eq 0 ] && echo "the include check passes and fails as the rooms say"
exit $((failures > 0))
