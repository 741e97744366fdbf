#!/usr/bin/env bash
# Idle load probe: how much of one core build/vanto uses while its main menu waits
# with nothing happening. Runs it under Xvfb, waits for the title scene to end,
# reads its CPU time from /proc over a measuring window and prints the share.
# Not a test: the figure depends on the machine.
#
# Usage: bench/idle_load_probe.sh [path/to/vanto]
# Environment: IDLE_MENU_WAIT (s, default 9), IDLE_MEASURE (s, default 10),
# IDLE_SCREEN (Xvfb screen, default 1400x1000x24; its size sets the window's scale).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
vanto="${1:-$here/../build/vanto}"
menu_wait="${IDLE_MENU_WAIT:-9}"
measure="${IDLE_MEASURE:-10}"
screen="${IDLE_SCREEN:-1400x1000x24}"
[ -x "$vanto" ] || { echo "idle_load_probe: no program at $vanto" >&2; exit 1; }
vanto="$(cd "$(dirname "$vanto")" && pwd)/$(basename "$vanto")"

work="$(mktemp -d)"
xvfb_pid=""
vanto_pid=""
cleanup() {
  if [ -n "$vanto_pid" ]; then kill -TERM "$vanto_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "idle_load_probe: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

cd "$work"
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$vanto" >"$work/vanto.out" 2>"$work/vanto.err" &
vanto_pid=$!

cpu_ticks() {
  # utime + stime of the whole process (all its threads), fields 14 and 15.
  local stat
  stat="$(cat "/proc/$vanto_pid/stat")" || return 1
  stat="${stat##*) }"
  # shellcheck disable=SC2086
  set -- $stat
  echo $((${12} + ${13}))
}

sleep "$menu_wait"
kill -0 "$vanto_pid" 2>/dev/null || { cat "$work/vanto.err" >&2; echo "idle_load_probe: vanto ended early" >&2; exit 1; }
hz="$(getconf CLK_TCK)"
start_ticks="$(cpu_ticks)"
start_ns="$(date +%s%N)"
sleep "$measure"
end_ticks="$(cpu_ticks)"
end_ns="$(date +%s%N)"

awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_ns - start_ns)) 'BEGIN {
  seconds = ns / 1e9
  share = 100 * (t / hz) / seconds
  printf "idle_load_probe: %.2f%% of one core while the main menu waits (%.2f s of CPU in %.1f s; goal below 2%%)\n", share, t / hz, seconds
}'
