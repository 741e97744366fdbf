#!/usr/bin/env bash
# The display lost while a game plays in nirk's window (its X server ends):
# nirk ends with a line of its own, in place of Xlib's, and with status 1, and
# the battery save it had in memory is written. The display goes as soon as the
# game's first picture is there, before its pace has written any save (a second
# into the game): the save is there only if the end wrote it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
nirk="$(dirname "$VANTO_BIN")/bin/nirk"
[ -x "$nirk" ] || e2e_fail "no nirk at $nirk"
roms="$E2E_DIR/roms"
mkdir -p "$roms"
"$VANTO_TEST_HELPERS/make_test_rom" "$roms/Frames.gb" frames-save

"$nirk" "$roms/Frames.gb" >"$E2E_DIR/nirk.out" 2>&1 &
nirk_pid=$!
window="$(e2e_game_window)" || e2e_fail "no game window opened: $(cat "$E2E_DIR/nirk.out")"
# The window is black until the game's first picture is in it: only once the
# game has run is there a battery in memory that the end could lose. (A slow
# build shows the window well before the core's first frame.)
eval "$(xdotool getwindowgeometry --shell "$window")"
centre_x=$((X + WIDTH / 2)) centre_y=$((Y + HEIGHT / 2))
deadline=$(($(_e2e_now_ms) + 20000))
until [ "$(e2e_screen_colour "$centre_x" "$centre_y")" != 000000 ]; do
  [ "$(_e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the game's picture never showed: $(cat "$E2E_DIR/nirk.out")"
done

kill -TERM "$_E2E_XVFB_PID"
wait "$_E2E_XVFB_PID" 2>/dev/null || true
_E2E_XVFB_PID=""
status=0
wait "$nirk_pid" || status=$?
out="$(cat "$E2E_DIR/nirk.out")"
[ "$status" = 1 ] || e2e_fail "nirk ended with $status after the display went: $out"
grep -qx "O display $DISPLAY foi perdido: o jogo termina" <<<"$out" ||
  e2e_fail "nirk did not say the display was lost: $out"
grep -q 'XIO' <<<"$out" && e2e_fail "Xlib's own line was shown: $out"
[ -f "$roms/Frames.sav" ] || e2e_fail "no save written when the display went: $out"
size="$(stat -c %s "$roms/Frames.sav")"
[ "$size" = 8192 ] || e2e_fail "the save is $size bytes, not the cartridge's 8 KiB"
[ "$(ls -A "$roms" | tr '\n' ' ')" = "Frames.gb Frames.sav " ] || e2e_fail "left in the folder: $(ls -A "$roms")"
echo "PASS: $E2E_NAME"
