#!/usr/bin/env bash
# Times a click on "■EXECUTAR" to the game's window, on the display in DISPLAY:
# starts the program in the current folder (which holds path.cfg and Tetris.gb),
# chooses the ROM on the ROM screen, waits for the menu, clicks and waits for the
# next window to be mapped. Prints click_to_game_ms=N. Used by bench/run.sh.
#
# Usage: executar_to_game.sh VANTO WINDOW_PROBE
set -euo pipefail
vanto="$1"
probe="$2"
"$vanto" >vanto.out 2>vanto.err &
vanto_pid=$!
watcher_pid=""
trap 'kill -TERM $watcher_pid $vanto_pid 2>/dev/null || true; pkill -TERM -P $vanto_pid 2>/dev/null || true' EXIT

# Screen point of raster pixel X,Y in the window "Vanto" (no window manager
# runs: the window's own geometry is its place on the screen).
point() {
  local window X="" Y="" WIDTH="" HEIGHT="" line
  window="$(xdotool search --onlyvisible --name '^Vanto$' | head -n1)"
  while IFS= read -r line; do
    case "$line" in X=* | Y=* | WIDTH=* | HEIGHT=*) eval "$line" ;; esac
  done < <(xdotool getwindowgeometry --shell "$window")
  awk -v x="$1" -v y="$2" -v wx="$X" -v wy="$Y" -v ww="$WIDTH" -v wh="$HEIGHT" 'BEGIN {
    s = int(ww / 640); if (int(wh / 480) < s) s = int(wh / 480); if (s < 1) s = 1
    printf "%d %d\n", wx + int((ww - 640 * s) / 2) + x * s + int(s / 2), wy + int((wh - 480 * s) / 2) + y * s + int(s / 2) }'
}
click() {
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(point "$1" "$2") click 1
}

"$probe" --pixel 267 439 FFFF55 60            # the menu
click 27 25                                    # "Escolher rom"
"$probe" --pixel 9 55 AAAAAA 20                # its name prompt
xdotool type --delay 40 TETRIS
xdotool key Return
"$probe" --pixel 267 439 FFFF55 60            # the menu again
# shellcheck disable=SC2046
xdotool mousemove --sync $(point 267 440)

coproc WATCH { "$probe" --next-map; }
watcher_pid=$WATCH_PID
# A descriptor of our own: bash drops WATCH the moment the watcher ends, which
# may come before its last line is read when the game's window is quick.
exec {watch_out}<&"${WATCH[0]}"
read -r ready <&"$watch_out"
[ "$ready" = ready ]
clicked=$(date +%s%N)
xdotool click 1
read -r mapped <&"$watch_out"
echo "click_to_game_ms=$(awk -v a="$clicked" -v b="${mapped#map_ns=}" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')"
