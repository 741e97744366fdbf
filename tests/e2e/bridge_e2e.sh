#!/usr/bin/env bash
# The nirk bridge starts a real game in Debian's mGBA: a ROM of the test's own,
# chosen by a pattern, opens mGBA's window under Xvfb; ending mGBA ends the bridge.
set -euo pipefail

bridge="$(dirname "$VANTO_BIN")/bin/nirk"
work="$(mktemp -d)"
xvfb_pid=""
bridge_pid=""
cleanup() {
  [ -n "$bridge_pid" ] && pkill -P "$bridge_pid" 2>/dev/null || true
  [ -n "$bridge_pid" ] && kill "$bridge_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/roms"
"$VANTO_TEST_HELPERS/make_test_rom" "$work/roms/Tetris.GB"
echo "not a rom" >"$work/roms/tetris.txt"

SDL_AUDIODRIVER=dummy "$bridge" "$work/roms/TETRIS.*" -video 3 -nocrc >"$work/out" 2>&1 &
bridge_pid=$!

window=""
for _ in $(seq 150); do
  window="$(xdotool search --name '^mGBA' 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  kill -0 "$bridge_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/out" >&2; fail "no mGBA window appeared"; }
grep -q "Sem equivalente no mGBA: -nocrc" "$work/out" || fail "the unmapped switch was not named"

pkill -TERM -P "$bridge_pid" || fail "mgba is not the bridge's child"
# mGBA ends cleanly on SIGTERM; the bridge ends with it and passes on its status.
status=0
for _ in $(seq 100); do kill -0 "$bridge_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$bridge_pid" 2>/dev/null && fail "the bridge did not end with mgba"
wait "$bridge_pid" || status=$?
bridge_pid=""
echo "PASS: mGBA window $window, bridge status $status"
