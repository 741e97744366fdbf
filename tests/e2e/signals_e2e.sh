#!/usr/bin/env bash
# The real program ends at once with status 0 on SIGINT during the title scene,
# on SIGTERM while it blocks waiting for a key after the emulator has run, and
# when its window is closed at the menu; without a display it names the display
# on stderr and ends with status 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup 800x600x24

# No display: a clear message naming it, status 1, no window.
status=0
DISPLAY=:9999 "$VANTO_BIN" >"$E2E_DIR/nodisplay.out" 2>"$E2E_DIR/nodisplay.err" || status=$?
[ "$status" = 1 ] || e2e_fail "status $status without a display"
grep -q '^vanto: .*:9999' "$E2E_DIR/nodisplay.err" ||
  e2e_fail "stderr does not name the display: $(cat "$E2E_DIR/nodisplay.err")"

# SIGINT while the title scene plays (its left health bar is red as it starts).
e2e_start_vanto
e2e_shows 100 10 FF5555 20 "the title scene"
kill -INT "$VANTO_PID"
status="$(e2e_wait_exit 20)" || e2e_fail "no exit after SIGINT"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGINT"

# SIGTERM while the launch waits for a key.
e2e_start_vanto
e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "no menu"
e2e_click "${run_mark[@]}"
e2e_wait_nirk_record
e2e_key_awaited
kill -TERM "$VANTO_PID"
status="$(e2e_wait_exit 20)" || e2e_fail "no exit after SIGTERM in a key wait"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGTERM"
# Closing the window at the menu.
e2e_start_vanto
e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "no menu"
"$VANTO_TEST_HELPERS/close_window" "$E2E_WINDOW"
status="$(e2e_wait_exit 20)" || e2e_fail "no exit after closing the window"
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window"
echo "PASS: $E2E_NAME"
