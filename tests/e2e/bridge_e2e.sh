#!/usr/bin/env bash
# The nirk bridge starts a real game in Debian's mGBA: a ROM of the test's own,
# chosen by a pattern, opens mGBA's window under Xvfb at the largest whole scale
# that fits the screen (no video mode asked for); ending mGBA ends the bridge.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# 1024x768 with no panel: 5 times 160x144 (800x720) leaves room for a title bar.
e2e_setup 1024x768x24
# Only the test's own mGBA configuration, none of the machine's user.
export XDG_CONFIG_HOME="$E2E_DIR/config"
bridge="$(dirname "$VANTO_BIN")/bin/nirk"
bridge_pid=""
stop_bridge() {
  [ -n "$bridge_pid" ] || return 0
  pkill -P "$bridge_pid" 2>/dev/null || true
  kill "$bridge_pid" 2>/dev/null || true
}

mkdir -p "$E2E_DIR/roms"
"$VANTO_TEST_HELPERS/make_test_rom" "$E2E_DIR/roms/Tetris.GB"
echo "not a rom" >"$E2E_DIR/roms/tetris.txt"

printed="$("$bridge" --print-command "$E2E_DIR/roms/TETRIS.*")"
grep -q "^ROM escolhida: Tetris.GB$" <<<"$printed" || e2e_fail "the chosen ROM was not named: $printed"
grep -q " -5 $E2E_DIR/roms/Tetris.GB$" <<<"$printed" || e2e_fail "not the scale that fits: $printed"

# A window manager's work area narrows the room: 600 rows leave room for 3
# times 144 and a title bar. Without a display to ask, the scale is -3 as well.
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1024, 600"
printed="$("$bridge" --print-command "$E2E_DIR/roms/TETRIS.*")"
xprop -root -remove _NET_WORKAREA
grep -q " -3 $E2E_DIR/roms/Tetris.GB$" <<<"$printed" || e2e_fail "the work area was not kept: $printed"
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1024, 768, 0, 0, 1024, 600"
printed="$("$bridge" --print-command "$E2E_DIR/roms/TETRIS.*")"
xprop -root -remove _NET_WORKAREA
grep -q " -5 $E2E_DIR/roms/Tetris.GB$" <<<"$printed" || e2e_fail "not the first desktop's area: $printed"
for display in "" ":$((RANDOM + 1000))"; do
  printed="$(DISPLAY="$display" "$bridge" --print-command "$E2E_DIR/roms/TETRIS.*")"
  grep -q " -3 $E2E_DIR/roms/Tetris.GB$" <<<"$printed" ||
    e2e_fail "not -3 without a display (DISPLAY=$display): $printed"
done

SDL_AUDIODRIVER=dummy "$bridge" "$E2E_DIR/roms/TETRIS.*" -nocrc >"$E2E_DIR/out" 2>&1 &
bridge_pid=$!

window=""
for _ in $(seq 150); do
  window="$(xdotool search --name '^mGBA' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  kill -0 "$bridge_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  cat "$E2E_DIR/out" >&2
  stop_bridge
  e2e_fail "no mGBA window appeared"
fi
grep -q "Sem equivalente no mGBA: -nocrc" "$E2E_DIR/out" || { stop_bridge; e2e_fail "the unmapped switch was not named"; }
size=""
for _ in $(seq 100); do
  size="$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/^ *Geometry: //p')"
  [ "$size" = 800x720 ] && break
  sleep 0.1
done
[ "$size" = 800x720 ] || { stop_bridge; e2e_fail "mGBA's window is $size, not 800x720"; }

# mGBA ends cleanly on SIGTERM; the bridge ends with it and passes on its status.
pkill -TERM -P "$bridge_pid" || { stop_bridge; e2e_fail "mgba is not the bridge's child"; }
for _ in $(seq 100); do kill -0 "$bridge_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$bridge_pid" 2>/dev/null; then
  stop_bridge
  e2e_fail "the bridge did not end with mgba"
fi
status=0
wait "$bridge_pid" || status=$?
echo "PASS: mGBA window $window, bridge status $status"
