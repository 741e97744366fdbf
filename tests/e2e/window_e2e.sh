#!/usr/bin/env bash
# The window at scale 1: it opens titled "Vanto" at 640x480 on an 800x600 desktop,
# puts the pointer where the program asks, shows the raster pixel for pixel,
# reports the pointer in raster pixels (also letterboxed after a resize, held to
# the raster's edges), gives keys as the console's bytes, and SIGTERM ends it with
# status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/probe_checks.sh"

e2e_setup 800x600x24
start_probe
check_title
check_set_position
size="$(e2e_window_size)"
[ "$size" = 640x480 ] || e2e_fail "window is $size, not 640x480 (scale 1)"
check_picture
e2e_shot window_scale1
check_pointer
check_keys

# A larger window: still scale 1, the raster centred with bars around it.
xdotool windowmove --sync "$E2E_WINDOW" 0 0
xdotool windowsize --sync "$E2E_WINDOW" 790 590
size="$(e2e_window_size)"
[ "$size" = 790x590 ] || e2e_fail "window is $size after the resize, not 790x590"
check_picture
e2e_shot window_letterboxed
probe_mark
e2e_move 100 200
probe_wait_line "pointer 100 200 0"
# In the bars the reading holds to the raster's edge: the raster starts at window
# pixel (75,55).
read -r wx wy < <(xdotool getwindowgeometry --shell "$E2E_WINDOW" | sed -n 's/^[XY]=//p' | paste -sd' ')
xdotool mousemove --sync $((wx + 20)) $((wy + 300))
probe_wait_line "pointer 0 245 0"
xdotool mousemove --sync $((wx + 785)) $((wy + 5))
probe_wait_line "pointer 639 0 0"

kill -TERM "$VANTO_PID"
status="$(e2e_wait_exit 20)" || e2e_fail "no exit after SIGTERM"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGTERM"
probe_wait_line "ended 0"
echo "PASS: $E2E_NAME"
