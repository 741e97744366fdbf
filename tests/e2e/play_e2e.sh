#!/usr/bin/env bash
# Playing for real: with no nirk of the user's on PATH, "■EXECUTAR" runs the
# bridge that comes with the build, which starts the chosen ROM in mGBA; when the
# game is closed, a key brings the front-end back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
# Take the stand-in away, so the program finds the bridge beside itself.
rm -f "$E2E_DIR/bin/nirk"

roms="$E2E_DIR/roms"
mkdir -p "$roms"
"$VANTO_TEST_HELPERS/make_test_rom" "$roms/Tetris.GB"
printf '"%s/"\r\n' "$roms" >"$E2E_DIR/path.cfg"

rom_mark=(27 25)
run_mark=(267 440)
prompt_pixel=(9 55)

e2e_start_vanto
e2e_wait_pixel "${run_mark[@]}" FFFF55 60 || e2e_fail "the main menu did not appear"
e2e_click "${rom_mark[@]}"
e2e_wait_pixel "${prompt_pixel[@]}" AAAAAA 20 || e2e_fail "the ROM-name prompt did not appear"
e2e_type "TETRIS"
e2e_key Return

e2e_wait_pixel "${run_mark[@]}" FFFF55 60 || e2e_fail "the main menu did not come back"
e2e_click "${run_mark[@]}"

game=""
for _ in $(seq 200); do
  game="$(xdotool search --name '^mGBA' 2>/dev/null | head -n1 || true)"
  [ -n "$game" ] && break
  sleep 0.1
done
[ -n "$game" ] || e2e_fail "mGBA's window did not appear"
e2e_shot play_running

# Close the game as a user would end it; the bridge ends with it.
bridge="$(pgrep -P "$VANTO_PID" -x nirk || true)"
[ -n "$bridge" ] || e2e_fail "the bridge is not the program's child"
pkill -TERM -P "$bridge" || e2e_fail "mgba is not the bridge's child"
for _ in $(seq 100); do kill -0 "$bridge" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bridge" 2>/dev/null && e2e_fail "the bridge did not end with the game"

e2e_key_awaited
e2e_key space
e2e_wait_pixel "${run_mark[@]}" FFFF55 60 || e2e_fail "a key did not bring the menu back"
echo "PASS: the game ran in mGBA and the front-end came back"
