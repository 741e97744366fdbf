# shellcheck shell=bash
# Checks shared by the window tests: they run the window probe (sdl_probe watch),
# which draws a red frame around the raster and a yellow box from (10,20) to
# (30,40), and prints its pointer readings and keys.

_probe_mark=0

# Only lines the probe prints from now on count for probe_wait_line.
probe_mark() { _probe_mark=$(wc -l <"$E2E_DIR/vanto.out"); }

# Waits until the probe prints the line, after the last mark.
probe_wait_line() {
  local line="$1" timeout="${2:-10}"
  local deadline=$(($(date +%s%3N) + timeout * 1000))
  # grep without -q reads to the end, so tail is never cut off mid-write.
  until tail -n +$((_probe_mark + 1)) "$E2E_DIR/vanto.out" | grep -xF -- "$line" >/dev/null; do
    if [ "$(date +%s%3N)" -ge "$deadline" ]; then
      echo "probe output since the mark:" >&2
      tail -n +$((_probe_mark + 1)) "$E2E_DIR/vanto.out" | tail -n 15 >&2
      e2e_fail "the probe did not print \"$line\" within ${timeout} s"
    fi
    sleep 0.05
  done
}

start_probe() {
  e2e_start_vanto "$VANTO_SDL_PROBE" watch
  probe_wait_line "buttons 3"
  probe_wait_line "ready"
}

# The probe put the pointer on raster pixel (320,240) when it started.
check_set_position() {
  probe_wait_line "pointer 320 240 0"
  local want got
  want="$(_e2e_screen_point 320 240)"
  got="$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd' ')"
  [ "$got" = "$want" ] || e2e_fail "the pointer is at $got on the screen, not at $want"
}

check_title() {
  local names
  names="$(xprop -id "$E2E_WINDOW" WM_NAME _NET_WM_NAME)"
  grep -q '^WM_NAME(.*) = "Vanto"$' <<<"$names" || e2e_fail "window names: $names"
  grep -q '^_NET_WM_NAME(.*) = "Vanto"$' <<<"$names" || e2e_fail "window names: $names"
}

check_picture() {
  e2e_wait_pixel 0 0 "$RED" || e2e_fail "no frame at (0,0)"
  e2e_wait_pixel 639 479 "$RED" || e2e_fail "no frame at (639,479)"
  e2e_wait_pixel 10 20 "$YELLOW" || e2e_fail "no box corner at (10,20)"
  e2e_wait_pixel 30 40 "$YELLOW" || e2e_fail "no box corner at (30,40)"
  e2e_wait_pixel 11 21 "$BLACK" || e2e_fail "the box is not hollow at (11,21)"
  e2e_wait_pixel 1 1 "$BLACK" || e2e_fail "the frame is thicker than a pixel"
}

check_pointer() {
  probe_mark
  e2e_move 100 200
  probe_wait_line "pointer 100 200 0"
  xdotool mousedown 1
  probe_wait_line "pointer 100 200 1"
  xdotool mouseup 1
  probe_wait_line "pointer 100 200 0"

  probe_mark
  e2e_move 639 479
  probe_wait_line "pointer 639 479 0"
  e2e_move 0 0
  probe_wait_line "pointer 0 0 0"
  e2e_move 7 9
  probe_wait_line "pointer 7 9 0"

  # Press and release come in one go: the poll must still see the button held.
  probe_mark
  e2e_click 321 123
  probe_wait_line "pointer 321 123 1"
  probe_wait_line "pointer 321 123 0"
  probe_mark
  e2e_click 50 60 3
  probe_wait_line "pointer 50 60 2"
  probe_wait_line "pointer 50 60 0"
  probe_mark
  e2e_click 52 61 2
  probe_wait_line "pointer 52 61 4"
}

check_keys() {
  probe_mark
  e2e_type "a5"
  probe_wait_line "key 61"
  probe_wait_line "key 35"
  # Characters beyond ASCII arrive as their code page 850 byte.
  e2e_type "é"
  probe_wait_line "key 82"
  e2e_key Return
  probe_wait_line "key 0D"
  e2e_key BackSpace
  probe_wait_line "key 08"
  e2e_key Tab
  probe_wait_line "key 09"
  e2e_key Escape
  probe_wait_line "key 1B"
  # Keys without a character: a zero byte and the PC key number.
  e2e_key Up
  probe_wait_line "key 0048"
  e2e_key F1
  probe_wait_line "key 003B"
  e2e_key Delete
  probe_wait_line "key 0053"
}
