#!/usr/bin/env bash
# The window shows the same picture through each way of presenting it: its own
# scaling into the window surface (the default), and SDL's software and OpenGL
# renderers when SDL_RENDER_DRIVER names one. At scale 2 each raster pixel is a
# sharp 2x2 block, and after a resize the raster is centred with black bars.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/probe_checks.sh"

e2e_setup 1400x1000x24

for driver in "" software opengl; do
  what="${driver:-the window surface}"
  if [ -n "$driver" ]; then export SDL_RENDER_DRIVER="$driver"; else unset SDL_RENDER_DRIVER; fi
  _probe_mark=0  # the new run writes its output afresh
  start_probe
  size="$(e2e_window_size)"
  [ "$size" = 1280x960 ] || e2e_fail "$what: window is $size, not 1280x960 (scale 2)"
  check_picture
  read -r wx wy < <(xdotool getwindowgeometry --shell "$E2E_WINDOW" | sed -n 's/^[XY]=//p' | paste -sd' ')
  for dx in 20 21; do
    colour="$(e2e_screen_colour $((wx + dx)) $((wy + 60)))"
    [ "$colour" = FFFF55 ] || e2e_fail "$what: screen pixel $dx,60 of the window is $colour, not FFFF55"
  done
  colour="$(e2e_screen_colour $((wx + 22)) $((wy + 60)))"
  [ "$colour" = 000000 ] || e2e_fail "$what: screen pixel 22,60 of the window is $colour, not 000000"

  # Larger than scale 2 but short of 3: scale 2, centred, black bars around. The
  # window opened below the room its title bar would take, which no window
  # manager draws here, so it moves up first to keep the larger size on the screen.
  xdotool windowmove --sync "$E2E_WINDOW" 50 0
  xdotool windowsize --sync "$E2E_WINDOW" 1300 980
  check_picture
  read -r wx wy < <(xdotool getwindowgeometry --shell "$E2E_WINDOW" | sed -n 's/^[XY]=//p' | paste -sd' ')
  colour="$(e2e_screen_colour $((wx + 10 + 20)) $((wy + 10 + 60)))"
  [ "$colour" = FFFF55 ] || e2e_fail "$what: after the resize the raster is not at (10,10) in the window"
  colour="$(e2e_screen_colour $((wx + 5)) $((wy + 5)))"
  [ "$colour" = 000000 ] || e2e_fail "$what: the bar at (5,5) is $colour, not black"
  e2e_shot "window_paths_${driver:-surface}"

  kill -TERM "$VANTO_PID"
  status="$(e2e_wait_exit 20)" || e2e_fail "$what: no exit after SIGTERM"
  [ "$status" = 0 ] || e2e_fail "$what: exit status $status after SIGTERM"
done
echo "PASS: $E2E_NAME"
