#!/usr/bin/env bash
# The way back in the game's real window: the shades ROM's screen tells the
# time (white at the start, a shade darker each second, black from the third
# on). Once it is black, the backquote held brings the white of the start
# back, and let go of, the game plays on forwards to black again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
nirk="$(dirname "$VANTO_BIN")/bin/nirk"
[ -x "$nirk" ] || e2e_fail "no nirk at $nirk"
"$VANTO_TEST_HELPERS/make_test_rom" "$E2E_DIR/Tons.gb" shades

"$nirk" "$E2E_DIR/Tons.gb" >"$E2E_DIR/vanto.out" 2>"$E2E_DIR/vanto.err" </dev/null &
VANTO_PID=$!

game="$(e2e_game_window)" || e2e_fail "no window named VANTO TEST opened"
E2E_WINDOW="$game"
xdotool windowfocus --sync "$game"

# The middle of the game's screen, which is the middle of the window.
read -r gx gy gw gh < <(xdotool getwindowgeometry --shell "$game" |
  sed -n 's/^[XYWIDTHEG]*=//p' | paste -sd' ')
cx=$((gx + gw / 2))
cy=$((gy + gh / 2))
# Until the middle's red is at least (ge) or at most (le) a value, or the time is up.
wait_shade() {
  local test="$1" value="$2" timeout="$3" colour red
  local deadline=$(($(date +%s%3N) + timeout * 1000))
  while [ "$(date +%s%3N)" -lt "$deadline" ]; do
    colour="$(e2e_screen_colour "$cx" "$cy")"
    if [ -n "$colour" ]; then
      red=$((16#${colour:0:2}))
      [ "$test" = ge ] && [ "$red" -ge "$value" ] && return 0
      [ "$test" = le ] && [ "$red" -le "$value" ] && return 0
    fi
    sleep 0.05
  done
  return 1
}

wait_shade le 16 20 || e2e_fail "the game's screen did not turn black"
e2e_shot rewind_before
xdotool keydown --window "$game" grave
wait_shade ge 240 20 || e2e_fail "the backquote held did not bring the start's white back"
e2e_shot rewind_back
xdotool keyup --window "$game" grave
wait_shade le 16 20 || e2e_fail "let go of, the game did not play on to black again"
kill -0 "$VANTO_PID" 2>/dev/null || e2e_fail "nirk ended"

xdotool key --window "$game" Escape
for _ in $(seq 200); do kill -0 "$VANTO_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$VANTO_PID" 2>/dev/null && e2e_fail "Escape did not end the game"
echo "PASS: $E2E_NAME"
