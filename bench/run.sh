#!/usr/bin/env bash
# `make bench`: every figure of the program's speed and size, each measured in
# BENCH_RUNS runs (five at least) and given as the median of the runs with their
# range beside it; a goal is judged on the median. Printed first as one table of
# the figures against their goals, then as absolute figures. Not a test: the
# figures depend on the machine, and nothing here fails on a slow one.
#
# Usage: bench/run.sh [BUILD_DIR]     (default build)
# Environment: BENCH_RUNS (runs of each figure, default and at least 5),
# BENCH_IDLE (s of each idle measurement, default 3).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
idle_seconds="${BENCH_IDLE:-3}"
runs="${BENCH_RUNS:-5}"
[ "$runs" -ge 5 ] 2>/dev/null || runs=5
probe="$build/bench/window_probe"
presenter="$build/bench/minimal_presenter"
vanto="$build/vanto"
nirk="$build/bin/nirk"
for program in "$probe" "$vanto" "$nirk" "$build/bench/bench_raster" "$build/bench/bench_console" \
  "$build/bench/bench_scaler" "$build/bench/rewind_probe" "$build/bench/background_probe" \
  "$presenter"; do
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
# Every run of a figure is one line "NAME VALUE" of the figures file.
figures="$work/figures"
: >"$figures"
note() { echo "bench: $*" >&2; }
put() { echo "$1 $2" >>"$figures"; }  # NAME VALUE
# The runs of a figure, one a line.
runs_of() { awk -v k="$1" '$1 == k && $2 != "" && $2 != "nan" { print $2 }' "$figures"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# The median of a figure's runs; nan when it has none.
value() { local v; v="$(runs_of "$1" | median)"; echo "${v:-nan}"; }
# "LOW-HIGH (N runs)" of a figure's runs.
range() {
  runs_of "$1" | sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END {
    if (NR) printf "%.4g-%.4g (%d)", low, high, NR; else print "-" }'
}
# Puts NAME as A + B, A - B, A / B, or A seconds of CPU in B ms as a percentage of a
# core ("share"), of the runs of two figures run by run (the figures of one run
# measured together): derive NAME OP A B.
derive() {
  paste <(runs_of "$3") <(runs_of "$4") | awk -v k="$1" -v op="$2" 'NF == 2 {
    if (op == "+") printf "%s %.3f\n", k, $1 + $2
    else if (op == "-") printf "%s %.3f\n", k, $1 - $2
    else if ($2 + 0 == 0) next
    else if (op == "/") printf "%s %.3f\n", k, $1 / $2
    else if (op == "share") printf "%s %.3f\n", k, 100 * $1 / ($2 / 1000) }' >>"$figures"
}

# An X server of its own for one measurement: xvfb SCREEN COMMAND... The
# command learns the server's process in BENCH_SERVER_PID, so that what the
# server spends on a program's pictures counts with the program.
xvfb() {
  local screen="$1" status=0
  shift
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { note "Xvfb did not start"; return 1; }
  DISPLAY=":$(head -n1 "$work/display")" BENCH_SERVER_PID="$xvfb_pid" "$@" || status=$?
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
note "raster (bench_raster), $runs runs"
for _ in $(seq "$runs"); do
  "$build/bench/bench_raster" --benchmark_format=csv 2>/dev/null >"$work/raster.csv"
  awk -F, 'NR > 1 { gsub(/"/, "", $1); print "raster." $1 ".ns", $3; print "raster." $1 ".x", $NF }' \
    "$work/raster.csv" >>"$figures"
done

# --- The headless console: the title scene computed, the dir of 10,000 names
# and, in the same run and by turns with it, its floor.
note "headless console (bench_console), $runs runs"
for _ in $(seq "$runs"); do
  "$build/bench/bench_console" --benchmark_format=csv 2>/dev/null >"$work/console.csv"
  awk -F, 'NR > 1 { gsub(/"/, "", $1); print "console." $1 ".ms", $3; if ($NF != "") print "console." $1 ".x", $NF }' \
    "$work/console.csv" >>"$figures"
done

# --- Start-up: the first window and the first presented frame.
note "start-up, $runs runs"
for _ in $(seq "$runs"); do probe startup 1024x768x24 -- "$vanto"; done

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
  note "presenting path $path: idle menu and title scene at scale 4, $runs runs each"
  for _ in $(seq "$runs"); do
    # shellcheck disable=SC2046
    probe "$path.idle" 1400x1000x24 --menu --idle "$idle_seconds" -- env $(path_env "$path") "$vanto"
    # shellcheck disable=SC2046
    probe "$path.scale4" 2600x2000x24 --menu -- env $(path_env "$path") "$vanto"
  done
done
derive default.scale4.scene_share share default.scale4.scene_cpu_s default.scale4.menu_ms
note "idle reference: the empty loop, $runs runs"
for _ in $(seq "$runs"); do
  probe reference.idle 1400x1000x24 --idle "$idle_seconds" -- "$build/bench/idle_reference"
done

# --- The game: nirk's own player beside mgba-sdl, which is only a reference
# where it is installed. Both play at window scale 3 (the default mode's 320x200
# frame on a 1024x768 desktop; mgba's -3) the flash ROM, whose whole screen
# changes at every frame, and the tone ROM, whose picture stands still while
# its tone plays: the first window and picture, then the CPU share and memory
# while the game plays, and what Xvfb spent on its pictures meanwhile. nirk also
# plays the flash ROM at window scale 5, as it opens on a 1920x1080 desktop.
# Beside them, by turns in the same runs and measured the same way, the floor
# of presentation: the least a program does to show a game in a window of
# nirk's size (bench/minimal_presenter: plain Xlib and MIT-SHM, new pixels in
# the game's rectangle each 1/60 s, exactly that rectangle put), at scale 3
# and 5, and at scale 3 with its picture standing still (nothing put).
mgba="$(PATH="$PATH:/usr/games" command -v mgba || true)"
"$build/test-helpers/make_test_rom" "$work/run/Tetris.gb"
"$build/test-helpers/make_test_rom" "$work/run/flash.gb" flash
"$build/test-helpers/make_test_rom" "$work/run/tone.gb" tone
"$build/test-helpers/make_test_rom" "$work/run/joypad.gb" joypad
players=(nirk)
[ -n "$mgba" ] && players+=(mgba)
note "game: $runs runs each of ${players[*]} at window scale 3"
for _ in $(seq "$runs"); do
  probe game.nirk 1024x768x24 --idle "$idle_seconds" --settle 1 -- "$nirk" "$work/run/flash.gb"
  probe still.nirk 1024x768x24 --idle "$idle_seconds" --settle 1 -- "$nirk" "$work/run/tone.gb"
  probe game5.nirk 1920x1080x24 --idle "$idle_seconds" --settle 1 -- "$nirk" "$work/run/flash.gb"
  if [ -n "$mgba" ]; then
    probe game.mgba 1024x768x24 --idle "$idle_seconds" --settle 1 -- "$mgba" -3 "$work/run/flash.gb"
    probe still.mgba 1024x768x24 --idle "$idle_seconds" --settle 1 -- "$mgba" -3 "$work/run/tone.gb"
  fi
  probe present.game 1024x768x24 --idle "$idle_seconds" --settle 1 -- "$presenter" 3 changing
  probe present.still 1024x768x24 --idle "$idle_seconds" --settle 1 -- "$presenter" 3 still
  probe present.game5 1920x1080x24 --idle "$idle_seconds" --settle 1 -- "$presenter" 5 changing
done
for figure in game.nirk still.nirk game5.nirk game.mgba still.mgba present.game present.still present.game5; do
  derive "$figure.sum_share" + "$figure.idle_cpu_share" "$figure.server_cpu_share"
done
# What showing the pictures adds to a loop already paced: the presenter's
# still picture is the 1/60 s wake-ups and the window's events alone, which
# the paced core pays already, so they are counted once.
for figure in present.game present.game5; do
  derive "$figure.added_share" - "$figure.sum_share" present.still.sum_share
done

# --- The core alone (the player's engine probe, per core): the bare core paced
# to the refresh grid over as many seconds as the game's figures, the floor of
# a game in a window; and, as a figure only, its cost per emulated second in a
# tight loop (mGBA's Game Boy runs 4,194,304 / 70,224 frames a second).
note "the player's engine, per core, without a window (player_probe), $runs runs"
for _ in $(seq "$runs"); do
  "$build/bench/player_probe" "$nirk" "$build/test-helpers/make_test_rom" "$work" "$idle_seconds" \
    2>/dev/null >>"$figures" || true
done
runs_of player.mgba.core_frame_ms | awk '{ printf "core.mgba.share %.3f\n", $1 * 59.7275 / 10 }' >>"$figures"
runs_of player.mgba.bare_frame_ms | awk '{ printf "core.mgba.bare_share %.3f\n", $1 * 59.7275 / 10 }' >>"$figures"
derive headless.mgba.x / player.mgba.refresh_ms player.mgba.bare_frame_ms
# The estimated limit of a game in a window: the paced core and what showing
# its pictures adds at the least. A still picture adds nothing to put, so its
# limit is the paced core itself. Then each of nirk's sums against its limit.
derive limit.game.share + player.mgba.paced_flash_share present.game.added_share
derive limit.game5.share + player.mgba.paced_flash_share present.game5.added_share
derive limit.game5.x3 / limit.game5.share limit.game.share
derive game.nirk.over_limit / game.nirk.sum_share limit.game.share
derive game5.nirk.over_limit / game5.nirk.sum_share limit.game5.share
derive still.nirk.over_limit / still.nirk.sum_share player.mgba.paced_tone_share

# --- The game window's scaler, plain blocks and the dot matrix, by turns.
note "the game window's scaler (bench_scaler), $runs runs"
for _ in $(seq "$runs"); do
  "$build/bench/bench_scaler" --benchmark_format=csv 2>/dev/null >"$work/scaler.csv" || true
  awk -F, 'NR > 1 { gsub(/"/, "", $1); sub(/\//, ".x", $1); print "scaler." $1 ".ns", $3; print "scaler." $1 ".blocks", $NF }' \
    "$work/scaler.csv" >>"$figures"
done

# --- The way back: the same game for 31 s with its states kept and without,
# side by side, per core.
note "the way back's cost, per core (rewind_probe), $runs runs"
for _ in $(seq "$runs"); do
  "$build/bench/rewind_probe" "$build/test-helpers/make_test_rom" "$work" 2>/dev/null >>"$figures" || true
done

# --- A background file before the game starts: an animation of 200 frames of
# 4096 x 4096, and pictures of 4096 x 4096 flat and of noise.
note "background files at the size limit (background_probe), $runs runs"
for _ in $(seq "$runs"); do
  "$build/bench/background_probe" "$work" 2>/dev/null >>"$figures" || true
done

# --- A key in the game's window to the core, seven presses a run.
note "a key to the core, $runs runs of 7 presses"
for _ in $(seq "$runs"); do
  xvfb 1024x768x24 "$build/bench/key_to_core_probe" "$work/run/joypad.gb" >"$work/key.out" 2>"$work/key.err" ||
    note "key: $(tail -n 3 "$work/key.err")"
  sed -E 's/^([a-z_]+)\.[0-9]+ /key.\1 /; s/^refresh_ms /key.refresh_ms /' "$work/key.out" >>"$figures"
done

# --- EXECUTAR clicked in the menu, to the game's window: with the nirk of the
# build, and, for reference, with a nirk of one's own on PATH that hands the
# ROM to mgba-sdl at -3.
if [ -n "$mgba" ]; then
  mkdir -p "$work/stand-in"
  cat >"$work/stand-in/nirk" <<STANDIN
#!/bin/bash
shopt -s nocaseglob
for rom in \$1; do exec "$mgba" -3 "\$rom"; done
STANDIN
  chmod +x "$work/stand-in/nirk"
fi
printf '"%s/"\r\n' "$work/run" >"$work/run/path.cfg"
note "EXECUTAR to the game's window, $runs runs each of ${players[*]}"
for _ in $(seq "$runs"); do
  for who in "${players[@]}"; do
    path="$PATH"
    [ "$who" = mgba ] && path="$work/stand-in:$PATH"
    (cd "$work/run" && PATH="$path" xvfb 1024x768x24 "$here/executar_to_game.sh" "$vanto" "$probe") \
      >"$work/executar.out" 2>"$work/executar.err" || note "EXECUTAR ($who): $(tail -n 3 "$work/executar.err")"
    while IFS='=' read -r key value; do put "executar.$who.$key" "$value"; done <"$work/executar.out"
  done
done

# --- The table.
# row TEXT FIGURE REFERENCE-TEXT GOAL GOAL-TEXT: the figure's median and range,
# and whether the median is at most GOAL ("" for a figure without a goal).
row() {
  local median
  median="$(value "$2")"
  awk -v t="$1" -v m="$median" -v rg="$(range "$2")" -v rt="$3" -v g="$4" -v gt="$5" 'BEGIN {
    if (g == "") met = "-"; else if (m == "nan") met = "no figure"; else met = (m + 0 <= g + 0 ? "yes" : "NO")
    shown = m == "nan" ? m : sprintf("%.4g", m)
    printf "| %-44s | %10s | %-24s | %-26s | %-14s | %-9s |\n", t, shown, rg, rt, gt, met
  }'
}
rss_mb() { runs_of "$1" | awk '{ printf "%.1f\n", $1 / 1024 }'; }
for path in "${paths[@]}"; do rss_mb "$path.idle.rss_kb" | sed "s/^/$path.idle.rss_mb /" >>"$figures"; done
for who in nirk mgba; do rss_mb "game.$who.rss_kb" | sed "s/^/game.$who.rss_mb /" >>"$figures"; done
rss_mb game5.nirk.rss_kb | sed "s/^/game5.nirk.rss_mb /" >>"$figures"

echo
echo "Each figure is the median of its runs (at least $runs), with their range; a goal is judged on the median."
printf "| %-44s | %10s | %-24s | %-26s | %-14s | %-9s |\n" figure median "range (runs)" reference goal "goal met"
printf "|%s|%s|%s|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..12})" \
  "$(printf -- '-%.0s' {1..26})" "$(printf -- '-%.0s' {1..28})" "$(printf -- '-%.0s' {1..16})" \
  "$(printf -- '-%.0s' {1..11})"
row "first window after start, ms" startup.window_ms "" 50 "<= 50 ms"
row "start-up to the first presented frame, ms" startup.frame_ms "" "" "(figure only)"
row "wake-ups a second while the main menu waits" default.idle.idle_wakeups_per_s \
  "empty loop: $(value reference.idle.idle_wakeups_per_s)" 1 "<= 1 a second"
row "CPU while the main menu waits, % of a core" default.idle.idle_cpu_share \
  "empty loop: $(value reference.idle.idle_cpu_share)" 0.1 "<= 0.1 %"
row "RSS at the idle menu, MB" default.idle.rss_mb "" 30 "<= 30 MB"
row "CPU in the title scene at scale 4, % of core" default.scale4.scene_share "" 15 "<= 15 %"
row "full-screen paint, x memset" raster.FullScreenPaint.x "memset, same run" 4 "<= 4x"
row "full-screen paint, other border, x memset" raster.FullScreenPaintOtherBorder.x "memset, same run" 4 "<= 4x"
row "dir over 10,000 ROM names, x its floor" console.DirOfTenThousandRoms.x \
  "floor: $(value console.ReadAndStatTenThousandRoms.ms) ms" 1.25 "<= 1.25x"
row "whole title scene, headless console, ms" console.TitleScene.ms "as played: 6.2 s" "" "(figure only)"
core_share="$(value core.mgba.share)"
paced_flash="$(value player.mgba.paced_flash_share)"
paced_tone="$(value player.mgba.paced_tone_share)"
game_sum="$(value game.nirk.sum_share)"
times() { awk -v a="$1" -v f="$2" 'BEGIN { print (a == "nan" ? "" : a * f) }'; }  # FIGURE FACTOR
over() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || b + 0 == 0) print "-"; else printf "%.3gx", a / b }'; }
row "the core alone, paced, flash ROM, % of core" player.mgba.paced_flash_share \
  "tight loop: $core_share" "" "(the floor)"
row "  the same, tone ROM, % of core" player.mgba.paced_tone_share "" "" "(the floor)"
row "presenting alone at scale 3, client + Xvfb" present.game.sum_share \
  "Xvfb: $(value present.game.server_cpu_share)" "" "(the floor)"
row "  the same at scale 5" present.game5.sum_share "Xvfb: $(value present.game5.server_cpu_share)" "" "(the floor)"
row "  the same, picture still (nothing put)" present.still.sum_share \
  "Xvfb: $(value present.still.server_cpu_share)" "" "(the floor)"
row "estimated limit at scale 3, % of core" limit.game.share "paced + presenting - still" "" "(the limit)"
row "  the same at scale 5" limit.game5.share "" "" "(the limit)"
row "  the limit at scale 5, x the limit at 3" limit.game5.x3 \
  "nirk: $(over "$(value game5.nirk.sum_share)" "$game_sum")" "" "(figure only)"
row "  picture still: the paced core itself" player.mgba.paced_tone_share "nothing to put" "" "(the limit)"
row "game at scale 3, nirk + Xvfb, % of core" game.nirk.sum_share \
  "$(over "$game_sum" "$paced_flash") the paced core" "$(times "$paced_flash" 1.6)" "<= 1.6x paced"
row "  x the estimated limit" game.nirk.over_limit "limit: $(value limit.game.share)" "" "(figure only)"
row "  nirk alone (the old figure)" game.nirk.idle_cpu_share \
  "$(over "$(value game.nirk.idle_cpu_share)" "$core_share") tight loop" "" "(figure only)"
row "  Xvfb for it" game.nirk.server_cpu_share "" "" "(figure only)"
row "  mgba-sdl + Xvfb, the same" game.mgba.sum_share "$(over "$(value game.mgba.sum_share)" "$paced_flash") the paced core" "" "(reference)"
row "picture still at scale 3, nirk + Xvfb" still.nirk.sum_share \
  "$(over "$(value still.nirk.sum_share)" "$paced_tone") the paced core" "$(times "$paced_tone" 1.1)" "<= 1.1x paced"
row "  x the estimated limit" still.nirk.over_limit "limit: $paced_tone" "" "(figure only)"
row "  nirk alone (the old figure)" still.nirk.idle_cpu_share "mgba-sdl: $(value still.mgba.idle_cpu_share)" "" "(figure only)"
row "  Xvfb for it" still.nirk.server_cpu_share "" "" "(figure only)"
row "game at scale 5, nirk + Xvfb, % of core" game5.nirk.sum_share \
  "$(over "$(value game5.nirk.sum_share)" "$game_sum") scale 3" "$(times "$game_sum" 1.25)" "<= 1.25x scale 3"
row "  x the estimated limit at scale 5" game5.nirk.over_limit "limit: $(value limit.game5.share)" "" "(figure only)"
row "  nirk alone" game5.nirk.idle_cpu_share "" "" "(figure only)"
row "  Xvfb for it" game5.nirk.server_cpu_share "" "" "(figure only)"
row "headless minute, x the bare core's loop" headless.mgba.x \
  "bare loop: $(value player.mgba.bare_frame_ms) ms" 1.08 "<= 1.08x"
row "RSS while a game plays at scale 3, MB" game.nirk.rss_mb "mgba-sdl: $(value game.mgba.rss_mb)" 16 "<= 16 MB"
row "RSS while a game plays at scale 5, MB" game5.nirk.rss_mb "" "" "(figure only)"
row "EXECUTAR to the game's window, ms" executar.nirk.click_to_game_ms \
  "mgba-sdl: $(value executar.mgba.click_to_game_ms)" 40 "<= 40 ms"
row "a key pressed to the core, ms" key.key_to_core_ms "one refresh: $(value key.refresh_ms)" \
  "$(value key.refresh_ms)" "<= one refresh"
row "dot matrix at scale 3, x the plain scaler" scaler.ScaleDotMatrix.x3.blocks \
  "plain: $(value scaler.ScaleBlocks.x3.ns) ns" 1.1 "<= 1.1x"
row "dot matrix at scale 5, x the plain scaler" scaler.ScaleDotMatrix.x5.blocks \
  "plain: $(value scaler.ScaleBlocks.x5.ns) ns" 1.1 "<= 1.1x"
for core in mgba gambatte; do
  row "way back kept, CPU x without ($core)" "rewind.$core.cpu_ratio" "same game, no states" 1.25 "<= 1.25x"
  row "way back kept, RSS added for 30 s, MB ($core)" "rewind.$core.rss_extra_mb" \
    "ring: $(value "rewind.$core.ring_mb") MB" 10 "<= 10 MB"
  row "  no states kept: the ring's MB ($core)" "rewind.$core.off_ring_mb" "as a core without states" 0 "nothing"
  row "  a step back, x a refresh without the ring ($core)" "rewind.$core.step_ratio" "" "" "(figure only)"
done
for kind in gif_200_frames png_flat png_noise; do
  row "background $kind, ms to read" "background.$kind.ms" "4096 x 4096" 500 "<= 0.5 s"
  row "background $kind, RSS MB" "background.$kind.rss_mb" "the whole process" 64 "<= 64 MB"
done

echo
echo "Absolute figures (medians)"
printf "  %-58s %10s %s\n" \
  "first window after start" "$(value startup.window_ms)" ms \
  "first presented frame after start" "$(value startup.frame_ms)" ms \
  "wake-ups while the main menu waits, window scale 2" "$(value default.idle.idle_wakeups_per_s)" "a second" \
  "  the empty loop (waits on the display with no time limit)" "$(value reference.idle.idle_wakeups_per_s)" "a second" \
  "CPU while the main menu waits, window scale 2" "$(value default.idle.idle_cpu_share)" "% of a core" \
  "  of it the main thread" "$(value default.idle.idle_main_share)" "% of a core" \
  "  of it the busiest other thread" "$(value default.idle.idle_other_share)" "% of a core" \
  "  the empty loop" "$(value reference.idle.idle_cpu_share)" "% of a core" \
  "RSS at the idle menu" "$(value default.idle.rss_mb)" MB \
  "CPU in the title scene at window scale 4" "$(value default.scale4.scene_cpu_s)" "s in $(value default.scale4.menu_ms) ms to the menu" \
  "memset of the raster" "$(value raster.MemsetRaster.ns)" ns \
  "full-screen paint" "$(value raster.FullScreenPaint.ns)" ns \
  "full-screen paint, other border colour" "$(value raster.FullScreenPaintOtherBorder.ns)" ns \
  "built-in dir over 10,000 ROM names to the console" "$(value console.DirOfTenThousandRoms.ms)" ms \
  "  reading that folder and each file's kind and size alone" "$(value console.ReadAndStatTenThousandRoms.ms)" ms \
  "whole title scene computed on the headless console" "$(value console.TitleScene.ms)" ms
echo
echo "The game at window scale 3 (the flash ROM; the tone ROM standing still), nirk's player beside mgba-sdl: medians (range, runs)"
printf "  %-44s %28s %28s\n" figure nirk mgba-sdl
both() {  # TEXT FIGURE (with # for the player)
  printf "  %-44s %28s %28s\n" "$1" "$(value "${2/\#/nirk}") ($(range "${2/\#/nirk}"))" \
    "$(value "${2/\#/mgba}") ($(range "${2/\#/mgba}"))"
}
both "start to the game's window, ms" "game.#.window_ms"
both "start to its first picture, ms" "game.#.frame_ms"
both "CPU while the game plays, % of a core" "game.#.idle_cpu_share"
both "  Xvfb for it" "game.#.server_cpu_share"
both "  the two together" "game.#.sum_share"
both "  its picture standing still" "still.#.idle_cpu_share"
both "    Xvfb for it" "still.#.server_cpu_share"
both "RSS while the game plays, MB" "game.#.rss_mb"
both "EXECUTAR clicked to the game's window, ms" "executar.#.click_to_game_ms"
printf "  %-44s %28s %28s\n" "a key pressed to the core, ms" "$(value key.key_to_core_ms) ($(range key.key_to_core_ms))" "-" \
  "  to the core's sound of it, ms" "$(value key.key_to_sound_ms) ($(range key.key_to_sound_ms))" "-" \
  "the mGBA core alone, tight loop, % of a core" "$core_share ($(range core.mgba.share))" "" \
  "  bare (pictures and sound dropped)" "$(value core.mgba.bare_share) ($(range core.mgba.bare_share))" "" \
  "  bare and paced to the refresh grid" "$paced_flash ($(range player.mgba.paced_flash_share))" "" \
  "the least presenter at scale 3, % of a core" "$(value present.game.idle_cpu_share) ($(range present.game.idle_cpu_share))" "" \
  "  Xvfb for it" "$(value present.game.server_cpu_share) ($(range present.game.server_cpu_share))" "" \
  "  at scale 5" "$(value present.game5.idle_cpu_share) ($(range present.game5.idle_cpu_share))" "" \
  "    Xvfb for it" "$(value present.game5.server_cpu_share) ($(range present.game5.server_cpu_share))" "" \
  "  its picture standing still" "$(value present.still.idle_cpu_share) ($(range present.still.idle_cpu_share))" "" \
  "    Xvfb for it" "$(value present.still.server_cpu_share) ($(range present.still.server_cpu_share))" ""
echo
echo "The player's engine, per core, without a window (bench/player_probe), medians"
printf "  %-10s %10s %10s %15s %15s %12s %12s %16s\n" core "load ms" "start ms" "core frame ms" \
  "bare frame ms" "refresh ms" "paced % core" "headless RSS MB"
for core in mgba gambatte; do
  printf "  %-10s %10s %10s %15s %15s %12s %12s %16s\n" "$core" "$(value "player.$core.load_ms")" \
    "$(value "player.$core.start_ms")" "$(value "player.$core.core_frame_ms")" \
    "$(value "player.$core.bare_frame_ms")" "$(value "player.$core.refresh_ms")" \
    "$(value "player.$core.paced_flash_share")" "$(value "player.$core.headless_rss_mb")"
done
echo
echo "Presenting paths side by side (picked with SDL_RENDER_DRIVER / SDL_FRAMEBUFFER_ACCELERATION), medians"
printf "  %-10s %12s %12s %14s %14s %16s %14s\n" path "window ms" "frame ms" "idle wakes/s" "idle % core" "idle RSS MB" "scene-4 CPU s"
for path in "${paths[@]}"; do
  printf "  %-10s %12s %12s %14s %14s %16s %14s\n" "$path" "$(value "$path.idle.window_ms")" \
    "$(value "$path.idle.frame_ms")" "$(value "$path.idle.idle_wakeups_per_s")" \
    "$(value "$path.idle.idle_cpu_share")" "$(value "$path.idle.rss_mb")" \
    "$(value "$path.scale4.scene_cpu_s")"
done
echo
echo "The raster's operations (ns, and as multiples of the memset of the same run), medians"
awk '$1 ~ /^raster\..*\.ns$/ { name = $1; sub(/^raster\./, "", name); sub(/\.ns$/, "", name); if (!(name in seen)) { seen[name] = 1; order[++n] = name } }
     END { for (i = 1; i <= n; ++i) print order[i] }' "$figures" | while read -r name; do
  printf "  %-30s %12.0f ns %8.2fx\n" "$name" "$(value "raster.$name.ns")" "$(value "raster.$name.x")"
done
if [ -n "${BENCH_FIGURES:-}" ]; then cp "$figures" "$BENCH_FIGURES"; fi
