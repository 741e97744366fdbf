#!/usr/bin/env bash
# Playing for real: with no nirk of the user's on PATH, "■EXECUTAR" runs the
# nirk that comes with the build, which plays the chosen ROM; when the game is
# ended, a key brings the front-end back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
# Take the stand-in away, so the program finds the bridge beside itself.
rm -f "$E2E_DIR/bin/nirk"

roms="$E2E_DIR/roms"
mkdir -p "$roms"
"$VANTO_TEST_HELPERS/make_test_rom" "$roms/Tetris.GB"
printf '"%s/"\r\n' "$roms" >"$E2E_DIR/path.cfg"


e2e_start_vanto
e2e_choose_rom TETRIS
e2e_click "${run_mark[@]}"

# nirk plays the game in a process of its own, the program's child.
bridge=""
for _ in $(seq 200); do
  bridge="$(pgrep -P "$VANTO_PID" -x nirk || true)"
  [ -n "$bridge" ] && break
  sleep 0.1
done
[ -n "$bridge" ] || e2e_fail "nirk is not the program's child"
e2e_shot play_running

# End the game as the front-end's group end does.
kill -TERM "$bridge"
for _ in $(seq 100); do kill -0 "$bridge" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bridge" 2>/dev/null && e2e_fail "nirk did not end when asked"

e2e_key_awaited
e2e_key space
e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "a key did not bring the menu back"
echo "PASS: the game ran in nirk and the front-end came back"
