#!/usr/bin/env bash
# The window at scale 2: on a 1400x1000 desktop it opens at 1280x960, each raster
# pixel a sharp 2x2 block, and the pointer is still reported in raster pixels.
# SIGINT ends it with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/probe_checks.sh"

e2e_setup 1400x1000x24
start_probe
check_title
check_set_position
size="$(e2e_window_size)"
[ "$size" = 1280x960 ] || e2e_fail "window is $size, not 1280x960 (scale 2)"
check_picture
e2e_shot window_scale2
# Both screen pixels of raster pixel 10 are yellow, the next one's are black.
read -r wx wy < <(xdotool getwindowgeometry --shell "$E2E_WINDOW" | sed -n 's/^[XY]=//p' | paste -sd' ')
for dx in 20 21; do
  colour="$(e2e_screen_colour $((wx + dx)) $((wy + 60)))"
  [ "$colour" = FFFF55 ] || e2e_fail "screen pixel $dx,60 of the window is $colour, not FFFF55"
done
colour="$(e2e_screen_colour $((wx + 22)) $((wy + 60)))"
[ "$colour" = 000000 ] || e2e_fail "screen pixel 22,60 of the window is $colour, not 000000"
check_pointer
# Odd screen pixels fall in the same raster pixel as the even ones before them.
probe_mark
xdotool mousemove --sync $((wx + 201)) $((wy + 401))
probe_wait_line "pointer 100 200 0"

kill -INT "$VANTO_PID"
status="$(e2e_wait_exit 20)" || e2e_fail "no exit after SIGINT"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGINT"
echo "PASS: $E2E_NAME"
