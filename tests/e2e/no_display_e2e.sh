#!/usr/bin/env bash
# Without a display the program says so on standard error and ends with status 1,
# instead of running unseen on a video driver that shows nothing. Such a driver
# (offscreen) is still taken when SDL_VIDEODRIVER names it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/vanto-e2e.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs PROGRAM ARGS.. with no display and the given SDL_VIDEODRIVER ("" for none);
# sets $status, and fails the test when it has not ended within 30 s.
run_without_display() {
  local driver="$1"
  shift
  local unset_driver=()
  [ -n "$driver" ] || unset_driver=(-u SDL_VIDEODRIVER)
  status=0
  timeout -s KILL 30 env -u DISPLAY -u WAYLAND_DISPLAY "${unset_driver[@]}" \
    ${driver:+SDL_VIDEODRIVER=$driver} SDL_AUDIODRIVER=dummy "$@" \
    >"$work/out" 2>"$work/err" </dev/null || status=$?
  [ "$status" != 137 ] || e2e_fail "$* did not end without a display (SDL_VIDEODRIVER=$driver)"
}

run_without_display "" "$VANTO_BIN"
[ "$status" = 1 ] || e2e_fail "status $status without a display, expected 1"
grep -qx 'vanto: não há display: DISPLAY e WAYLAND_DISPLAY não estão definidas' "$work/err" ||
  e2e_fail "stderr without a display: $(cat "$work/err")"
# The libraries SDL tries meanwhile keep quiet: the program's line is all.
[ "$(wc -l <"$work/err")" = 1 ] || e2e_fail "more than the program's line without a display: $(cat "$work/err")"

# A display named where none runs: the same, naming it. (In a sanitizer build
# the D-Bus library SDL starts for X keeps an allocation to the end, as in every
# run on a display: leaks are the unit tests' to find.)
status=0
timeout -s KILL 30 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:65500 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$VANTO_BIN" >"$work/out" 2>"$work/err" </dev/null || status=$?
[ "$status" = 1 ] || e2e_fail "status $status with a display where none runs, expected 1"
[ "$(cat "$work/err")" = 'vanto: não há display: não foi possível abrir o display :65500' ] ||
  e2e_fail "stderr with a display where none runs: $(cat "$work/err")"

# A driver asked for by name that cannot open a display fails the same way.
run_without_display x11 "$VANTO_BIN"
[ "$status" = 1 ] || e2e_fail "status $status with SDL_VIDEODRIVER=x11 and no display"
grep -q '^vanto: não foi possível abrir o display' "$work/err" ||
  e2e_fail "stderr with SDL_VIDEODRIVER=x11: $(cat "$work/err")"

# The offscreen driver, asked for: the window probe opens its console and runs
# until SIGTERM ends it.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$VANTO_SDL_PROBE" watch >"$work/out" 2>"$work/err" </dev/null &
probe=$!
stop_probe() { kill -KILL "$probe" 2>/dev/null || true; }
for _ in $(seq 300); do
  grep -qx ready "$work/out" && break
  kill -0 "$probe" 2>/dev/null || break
  sleep 0.1
done
grep -qx ready "$work/out" || { stop_probe; e2e_fail "the probe did not run on the offscreen driver: $(cat "$work/err")"; }
kill -TERM "$probe"
for _ in $(seq 300); do kill -0 "$probe" 2>/dev/null || break; sleep 0.1; done
kill -0 "$probe" 2>/dev/null && { stop_probe; e2e_fail "the probe did not end after SIGTERM"; }
status=0
wait "$probe" || status=$?
[ "$status" = 0 ] || e2e_fail "the probe ended with status $status on the offscreen driver"
grep -qx 'ended 0' "$work/out" || e2e_fail "the probe did not end by SIGTERM"
echo "PASS: $E2E_NAME"
