#!/usr/bin/env bash
# A platform call that fails ends the program with the reason on the screen and
# on stderr: here "path.cfg" is a directory, so the ROM screen cannot read it. The
# message stays until a key is pressed; the status is 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ROM_MARK_X=27 ROM_MARK_Y=23 EXECUTAR_X=268 EXECUTAR_Y=440
YELLOW=FFFF55 LIGHT_RED=FF5555

e2e_setup 800x600x24
mkdir "$E2E_DIR/path.cfg"
e2e_start_vanto
e2e_wait_pixel "$EXECUTAR_X" "$EXECUTAR_Y" "$YELLOW" 60 || e2e_fail "no menu"
e2e_click "$ROM_MARK_X" "$ROM_MARK_Y"

# The reason, in light red, in the screen's third row from the bottom (y 432..447).
shown=0
for _ in $(seq 50); do
  e2e_shot platform_error
  if convert "$VANTO_E2E_ARTIFACTS/platform_error.png" -crop 640x16+0+432 +repage \
    -format %c histogram:info:- | grep -i "#$LIGHT_RED" >/dev/null; then
    shown=1
    break
  fi
  [ -e "$E2E_DIR/vanto.status" ] && break
  sleep 0.2
done
[ "$shown" = 1 ] || e2e_fail "no message on the screen"
[ ! -e "$E2E_DIR/vanto.status" ] || e2e_fail "the program ended before the message could be read"

e2e_key space
status="$(e2e_wait_exit 20)" || e2e_fail "a key did not end the program"
[ "$status" = 1 ] || e2e_fail "exit status $status, expected 1"
grep -q '^vanto: .*path\.cfg' "$E2E_DIR/vanto.err" ||
  e2e_fail "stderr does not name the file: $(cat "$E2E_DIR/vanto.err")"
grep '^vanto: ' "$E2E_DIR/vanto.err"
echo "PASS: $E2E_NAME"
