#!/usr/bin/env bash
# F11 on and off again on a desktop where no window manager answers: the X
# window keeps its size throughout, and the picture and the pointer follow the
# size the window really has, not the full screen SDL asked for. In either state
# a click on a menu item takes it, its screen shows where it belongs, and the
# menu shows down to its last row.
set -euo pipefail
source "$(dirname "$0")/lib.sh"


# The video screen by a click, and back to the menu. The click comes after the
# F11 pressed before it, so what it shows is drawn at the size of after F11. A
# click made right after F11 can come while the window is still busy with the
# request for full screen, to a menu that was not listening; such a click does
# not count, so it is made again.
visit_video_screen() {
  local shown=0
  for _ in 1 2 3 4 5; do
    e2e_click 331 23
    if e2e_wait_pixel 331 25 "$BLUE" 2 2>/dev/null; then shown=1; break; fi
  done
  [ "$shown" = 1 ] || e2e_fail "not shown: CONFIGURAR VIDEO as the current item, $1"
  e2e_shot "full_screen_$2"
  e2e_click 51 343  # "CONCLUIDO"
  e2e_menu_shown
  size="$(e2e_window_size)"
  [ "$size" = 1280x960 ] || e2e_fail "the window is $size, $1, not 1280x960"
}

# Room for scale 2 with a title bar and borders.
e2e_setup 1400x1024x24
e2e_start_vanto
e2e_menu_shown
size="$(e2e_window_size)"
[ "$size" = 1280x960 ] || e2e_fail "the window opens at $size, not 1280x960 (scale 2)"

e2e_key F11
visit_video_screen "after F11 once" on
e2e_key F11
visit_video_screen "after F11 twice" off

kill -TERM "$VANTO_PID"
status="$(e2e_wait_exit 20)" || e2e_fail "no exit after SIGTERM"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGTERM"
echo "PASS: $E2E_NAME"
