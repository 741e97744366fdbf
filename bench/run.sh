#!/usr/bin/env bash
# `make bench`: every figure of the program's speed and size measured in one run,
# printed first as one table of ratios to each figure's reference (and whether
# its goal is met), then as absolute figures. Not a test: the figures depend on
# the machine, and nothing here fails on a slow one.
#
# Usage: bench/run.sh [BUILD_DIR]     (default build)
# Environment: BENCH_IDLE (s of idle measured, default 5), BENCH_RUNS (start-ups
# timed for each median, default 5).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
idle_seconds="${BENCH_IDLE:-5}"
runs="${BENCH_RUNS:-5}"
probe="$build/bench/window_probe"
vanto="$build/vanto"
nirk="$build/bin/nirk"
for program in "$probe" "$vanto" "$nirk" "$build/bench/bench_raster" "$build/bench/bench_console"; do
  [ -x "$program" ] || { echo "bench: $program is missing (make bench builds it)" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
figures="$work/figures"
: >"$figures"
note() { echo "bench: $*" >&2; }
put() { echo "$1 $2" >>"$figures"; }             # NAME VALUE
get() { awk -v k="$1" '$1 == k { v = $2 } END { print v }' "$figures"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# An X server of its own for one measurement: xvfb SCREEN COMMAND...
xvfb() {
  local screen="$1" status=0
  shift
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { note "Xvfb did not start"; return 1; }
  DISPLAY=":$(head -n1 "$work/display")" "$@" || status=$?
  kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  return "$status"
}

# The window figures of one run of the program: probe PREFIX SCREEN [PROBE ARGS]
# puts PREFIX.window_ms, PREFIX.frame_ms, ... Extra environment comes before.
probe() {
  local prefix="$1" screen="$2"
  shift 2
  (cd "$work/run" && xvfb "$screen" "$probe" "$@") >"$work/probe.out" 2>"$work/probe.err" ||
    { note "$prefix: $(tail -n 3 "$work/probe.err")"; return 0; }
  while IFS='=' read -r key value; do put "$prefix.$key" "$value"; done <"$work/probe.out"
}
mkdir -p "$work/run"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# --- The raster, against one memset of it measured in the same run.
note "raster (bench_raster)"
"$build/bench/bench_raster" --benchmark_format=csv 2>/dev/null >"$work/raster.csv"
awk -F, 'NR > 1 { gsub(/"/, "", $1); print "raster." $1 ".ns", $3; print "raster." $1 ".x", $NF }' \
  "$work/raster.csv" >>"$figures"

# --- The headless console: the title scene computed, the dir of 10,000 names.
note "headless console (bench_console)"
"$build/bench/bench_console" --benchmark_format=csv 2>/dev/null >"$work/console.csv"
awk -F, 'NR > 1 { gsub(/"/, "", $1); print "console." $1 ".ms", $3 }' "$work/console.csv" >>"$figures"

# --- Start-up: the first window and the first presented frame, medians.
note "start-up, $runs runs"
for _ in $(seq "$runs"); do probe start 1024x768x24 -- "$vanto"; done
for key in window_ms frame_ms; do
  put "startup.$key" "$(awk -v k="start.$key" '$1 == k { print $2 }' "$figures" | median)"
done

# --- The presenting paths side by side, each picked with SDL's own hints: the
# idle menu at window scale 2 and the title scene at window scale 4.
paths=(default surface software opengl)
path_env() {
  case "$1" in
    default) echo "" ;;
    surface) echo "SDL_FRAMEBUFFER_ACCELERATION=0" ;;
    software) echo "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0" ;;
    opengl) echo "SDL_RENDER_DRIVER=opengl" ;;
  esac
}
for path in "${paths[@]}"; do
  note "presenting path $path: idle menu and title scene at scale 4"
  # shellcheck disable=SC2046
  probe "$path.idle" 1400x1000x24 --menu --idle "$idle_seconds" -- env $(path_env "$path") "$vanto"
  # shellcheck disable=SC2046
  probe "$path.scale4" 2600x2000x24 --menu -- env $(path_env "$path") "$vanto"
done
note "idle reference: the empty loop"
probe reference.idle 1400x1000x24 --idle "$idle_seconds" -- "$build/bench/idle_reference"

# --- The bridge: nirk ROM against mgba ROM, to the game's window; and the
# bridge's own start-up, timed with a stand-in mgba that ends at once.
mgba="$(PATH="$PATH:/usr/games" command -v mgba || true)"
"$build/test-helpers/make_test_rom" "$work/run/Tetris.gb"
if [ -n "$mgba" ]; then
  note "bridge: $runs runs each of mgba and nirk to the game's window"
  for _ in $(seq "$runs"); do
    probe mgba 1024x768x24 --window-only -- "$mgba" "$work/run/Tetris.gb"
    probe nirk 1024x768x24 --window-only -- env PATH="$(dirname "$mgba"):$PATH" "$nirk" "$work/run/Tetris.gb"
  done
  for who in mgba nirk; do
    put "bridge.$who.window_ms" "$(awk -v k="$who.window_ms" '$1 == k { print $2 }' "$figures" | median)"
  done
fi
mkdir -p "$work/stand-in"
cp "$build/bench/instant_exit" "$work/stand-in/mgba"
time_runs() {  # COMMAND...: mean ms a run over 200 runs
  local start end
  start=$(date +%s%N)
  for _ in $(seq 200); do "$@" >/dev/null 2>&1 || true; done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 200 / 1e6 }'
}
note "bridge: its own start-up, 200 runs each"
put bridge.direct_ms "$(time_runs "$work/stand-in/mgba" "$work/run/Tetris.gb")"
put bridge.through_ms "$(PATH="$work/stand-in:$PATH" time_runs "$nirk" "$work/run/Tetris.gb")"

# --- EXECUTAR clicked in the menu, to the game's window.
if [ -n "$mgba" ]; then
  note "EXECUTAR to the game's window"
  (
    cd "$work/run"
    printf '"%s/"\r\n' "$work/run" >path.cfg
    PATH="$(dirname "$mgba"):$PATH" xvfb 1024x768x24 "$here/executar_to_game.sh" "$vanto" "$probe"
  ) >"$work/executar.out" 2>"$work/executar.err" || note "EXECUTAR: $(tail -n 3 "$work/executar.err")"
  while IFS='=' read -r key value; do put "executar.$key" "$value"; done <"$work/executar.out"
fi

# --- The table.
value() { local v; v="$(get "$1")"; echo "${v:-nan}"; }
row() {  # FIGURE MEASURED REFERENCE-NAME REFERENCE GOAL-RATIO GOAL-TEXT [UNIT]
  awk -v f="$1" -v m="$2" -v rn="$3" -v r="$4" -v g="$5" -v gt="$6" 'BEGIN {
    if (m == "nan" || m == "" || r == "nan" || r == "" || r + 0 == 0) { ratio = "n/a"; met = "no figure" }
    else { x = m / r; ratio = sprintf("%.2fx", x); met = (x <= g ? "yes" : "NO") }
    printf "| %-46s | %9s | %-26s | %-18s | %-9s |\n", f, ratio, rn, gt, met
  }'
}
idle_cpu="$(value default.idle.idle_cpu_share)"
scene_share="$(awk -v c="$(value default.scale4.scene_cpu_s)" -v ms="$(value default.scale4.menu_ms)" \
  'BEGIN { if (ms + 0 > 0) printf "%.3f", 100 * c / (ms / 1000); else print "nan" }')"
put default.scale4.scene_share "$scene_share"
rss_mb="$(awk -v k="$(value default.idle.rss_kb)" 'BEGIN { printf "%.1f", k / 1024 }')"
bridge_cost="$(awk -v a="$(value bridge.through_ms)" -v b="$(value bridge.direct_ms)" 'BEGIN { printf "%.3f", a - b }')"

echo
echo "Every figure as a multiple of its reference; where none is named, the reference is the goal itself."
printf "| %-46s | %9s | %-26s | %-18s | %-9s |\n" figure ratio reference goal "goal met"
printf "|%s|%s|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..48})" "$(printf -- '-%.0s' {1..11})" \
  "$(printf -- '-%.0s' {1..28})" "$(printf -- '-%.0s' {1..20})" "$(printf -- '-%.0s' {1..11})"
row "first window after start" "$(value startup.window_ms)" "goal, 50 ms" 50 1 "<= 50 ms"
row "start-up to the first presented frame" "$(value startup.frame_ms)" "first window" "$(value startup.window_ms)" 1e9 "(figure only)"
row "CPU while the main menu waits" "$idle_cpu" "empty loop: $(value reference.idle.idle_cpu_share) %" \
  "$(value reference.idle.idle_cpu_share)" "$(awk -v r="$(value reference.idle.idle_cpu_share)" 'BEGIN { print (r > 0 ? 0.3 / r : 0) }')" "<= 0.3 % of a core"
row "RSS at the idle menu" "$rss_mb" "goal, 30 MB" 30 1 "<= 30 MB"
row "CPU in the title scene at window scale 4" "$scene_share" "goal, 15 % of a core" 15 1 "<= 15 % of a core"
row "full-screen paint" "$(value raster.FullScreenPaint.x)" "memset of the raster" 1 4 "<= 4x memset"
row "full-screen paint, other border colour" "$(value raster.FullScreenPaintOtherBorder.x)" "memset of the raster" 1 4 "<= 4x memset"
row "built-in dir over 10,000 ROM names" "$(value console.DirOfTenThousandRoms.ms)" "goal, 30 ms" 30 1 "<= 30 ms"
row "  the folder read and stat alone" "$(value console.ReadAndStatTenThousandRoms.ms)" "goal, 30 ms" 30 1 "(its floor)"
row "whole title scene, headless console" "$(value console.TitleScene.ms)" "the scene as played, 6.2 s" \
  6200 1 "(figure only)"
# mgba's own start varies by tens of milliseconds from run to run, so the goal
# for the bridge is judged on its own start-up, timed with the stand-in.
row "nirk ROM to the game's window" "$(value bridge.nirk.window_ms)" "mgba ROM to its window" \
  "$(value bridge.mgba.window_ms)" 1e9 "(figure only)"
row "the bridge's own start-up" "$(value bridge.through_ms)" "the stand-in mgba directly" \
  "$(value bridge.direct_ms)" "$(awk -v r="$(value bridge.direct_ms)" 'BEGIN { print (r > 0 ? (r + 10) / r : 0) }')" "<= +10 ms"
row "EXECUTAR to the game's window" "$(value executar.click_to_game_ms)" "mgba ROM to its window" \
  "$(value bridge.mgba.window_ms)" 1e9 "(figure only)"

echo
echo "Absolute figures"
printf "  %-58s %10s %s\n" \
  "first window after start (median of $runs)" "$(value startup.window_ms)" ms \
  "first presented frame after start (median of $runs)" "$(value startup.frame_ms)" ms \
  "CPU while the main menu waits, window scale 2" "$idle_cpu" "% of a core" \
  "  of it the main thread" "$(value default.idle.idle_main_share)" "% of a core" \
  "  of it the busiest other thread, $(value default.idle.idle_other_thread)" "$(value default.idle.idle_other_share)" "% of a core" \
  "  the empty loop (waits on the display, one refresh at most)" "$(value reference.idle.idle_cpu_share)" "% of a core" \
  "RSS at the idle menu" "$rss_mb" MB \
  "CPU in the title scene at window scale 4" "$(value default.scale4.scene_cpu_s)" "s in $(value default.scale4.menu_ms) ms to the menu ($scene_share % of a core)" \
  "memset of the raster" "$(value raster.MemsetRaster.ns)" ns \
  "full-screen paint" "$(value raster.FullScreenPaint.ns)" ns \
  "full-screen paint, other border colour" "$(value raster.FullScreenPaintOtherBorder.ns)" ns \
  "built-in dir over 10,000 ROM names to the console" "$(value console.DirOfTenThousandRoms.ms)" ms \
  "  reading that folder and each file's kind and size alone" "$(value console.ReadAndStatTenThousandRoms.ms)" ms \
  "whole title scene computed on the headless console" "$(value console.TitleScene.ms)" ms \
  "mgba ROM to its window (median of $runs)" "$(value bridge.mgba.window_ms)" ms \
  "nirk ROM to the game's window (median of $runs)" "$(value bridge.nirk.window_ms)" ms \
  "the stand-in mgba directly (mean of 200)" "$(value bridge.direct_ms)" ms \
  "the same through nirk (mean of 200)" "$(value bridge.through_ms)" "ms (the bridge's own cost: $bridge_cost ms)" \
  "EXECUTAR clicked to the game's window" "$(value executar.click_to_game_ms)" ms
echo
echo "The player's engine, per core, without a window (bench/player_probe)"
"$build/bench/player_probe" "$nirk" "$build/test-helpers/make_test_rom" "$work" 2>/dev/null |
  awk '{ split($1, p, "."); f[p[2] "." p[3]] = $2; if (!(p[2] in seen)) { seen[p[2]] = 1; order[++n] = p[2] } }
       END { printf "  %-10s %14s %14s %16s %16s %18s\n", "core", "load ms", "start ms", "core frame ms", "refresh ms", "headless RSS MB"
             for (i = 1; i <= n; ++i) { c = order[i]
               printf "  %-10s %14s %14s %16s %16s %18s\n", c, f[c ".load_ms"], f[c ".start_ms"], f[c ".core_frame_ms"], f[c ".refresh_ms"], f[c ".headless_rss_mb"] } }'
echo
echo "Presenting paths side by side (picked with SDL_RENDER_DRIVER / SDL_FRAMEBUFFER_ACCELERATION)"
printf "  %-10s %12s %12s %14s %16s %14s\n" path "window ms" "frame ms" "idle % core" "idle RSS MB" "scene-4 CPU s"
for path in "${paths[@]}"; do
  printf "  %-10s %12s %12s %14s %16s %14s\n" "$path" "$(value "$path.idle.window_ms")" \
    "$(value "$path.idle.frame_ms")" "$(value "$path.idle.idle_cpu_share")" \
    "$(awk -v k="$(value "$path.idle.rss_kb")" 'BEGIN { printf "%.1f", k / 1024 }')" \
    "$(value "$path.scale4.scene_cpu_s")"
done
echo
echo "The raster's operations (ns, and as multiples of the memset)"
awk '$1 ~ /^raster\..*\.ns$/ { name = $1; sub(/^raster\./, "", name); sub(/\.ns$/, "", name); ns[name] = $2; order[++n] = name }
     $1 ~ /^raster\..*\.x$/ { name = $1; sub(/^raster\./, "", name); sub(/\.x$/, "", name); x[name] = $2 }
     END { for (i = 1; i <= n; ++i) printf "  %-30s %12.0f ns %8.2fx\n", order[i], ns[order[i]], x[order[i]] }' "$figures"
if [ -n "${BENCH_FIGURES:-}" ]; then cp "$figures" "$BENCH_FIGURES"; fi
