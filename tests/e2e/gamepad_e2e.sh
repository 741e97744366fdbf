#!/usr/bin/env bash
# A game controller drives the pointer beside the mouse, through SDL's virtual
# joystick in the window probe: the left stick and the d-pad move the pointer
# (and the system pointer with it), A is the left button and B the right, the
# mouse still moves and clicks, and Start or A answers the wait for a key after a
# child program.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/probe_checks.sh"

e2e_setup 800x600x24
pad="$E2E_DIR/pad"
: >"$pad"
e2e_start_vanto "$VANTO_SDL_PROBE" gamepad "$pad"
probe_wait_line "buttons 3"
probe_wait_line "ready"
probe_wait_line "pointer 320 240 0"

# The controller's state changes as lines are added to the pad file.
pad_says() { echo "$*" >>"$pad"; }

# Waits until the probe prints a reading "pointer X Y BUTTONS" (after the last
# mark) for which the awk condition on x, y and b holds; prints that reading.
probe_wait_reading() {
  local condition="$1" what="$2" found=""
  for _ in $(seq 400); do
    found="$(tail -n +$((_probe_mark + 1)) "$E2E_DIR/vanto.out" |
      awk "\$1 == \"pointer\" { x = \$2; y = \$3; b = \$4; if ($condition) { print; exit } }")"
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.05
  done
  tail -n +$((_probe_mark + 1)) "$E2E_DIR/vanto.out" | tail -n 5 >&2
  e2e_fail "no reading with $what"
}

# The system pointer is where the reading says.
check_system_pointer() { # X Y
  local want got
  want="$(_e2e_screen_point "$1" "$2")"
  got="$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd' ')"
  [ "$got" = "$want" ] || e2e_fail "the system pointer is at $got, not at $want (raster $1,$2)"
}

# The stick leaning right moves the pointer right, on its row; where it stops
# (A held there marks the place), the system pointer is too.
probe_mark
pad_says axis 0 32767
probe_wait_reading 'x >= 420 && y == 240 && b == 0' "the pointer pushed right" >/dev/null
pad_says axis 0 0
pad_says button 0 1
read -r _ x y _ < <(probe_wait_reading 'b == 1' "A held where the stick left the pointer")
check_system_pointer "$x" "$y"
pad_says button 0 0
probe_wait_reading 'b == 0' "A let go" >/dev/null

# The d-pad's up moves it up, on its column.
probe_mark
pad_says button 11 1
probe_wait_reading "x == $x && y <= 180 && b == 0" "the pointer pushed up" >/dev/null
pad_says button 11 0

# B is the right button.
probe_mark
pad_says button 1 1
probe_wait_reading 'b == 2' "B held" >/dev/null
pad_says button 1 0
probe_wait_reading 'b == 0' "B let go" >/dev/null

# The mouse still works beside it, and the stick goes on from where the mouse
# left the pointer.
probe_mark
e2e_move 100 200
probe_wait_line "pointer 100 200 0"
e2e_click 100 200
probe_wait_line "pointer 100 200 1"
probe_mark
pad_says axis 1 32767
probe_wait_reading 'x == 100 && y >= 260' "the pointer pushed down from the mouse's place" >/dev/null
pad_says axis 1 0

# After a child program, Start answers the wait for a key, and so does A.
for button in 6 0; do
  probe_mark
  pad_says child
  probe_wait_line "waiting"
  e2e_key_awaited
  pad_says button "$button" 1
  probe_wait_line "continued"
  pad_says button "$button" 0
done

kill -TERM "$VANTO_PID"
status="$(e2e_wait_exit 20)" || e2e_fail "no exit after SIGTERM"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGTERM"
echo "PASS: $E2E_NAME"
