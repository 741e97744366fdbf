# shellcheck shell=bash
# The end-to-end harness. A test script does
#   source "$(dirname "$0")/lib.sh"
# and drives the real program in a real window under an Xvfb of its own:
#
#   e2e_setup [WxHxD]           Xvfb on a free display (screen 1024x768x24 unless
#                               given, or $E2E_SCREEN), a temporary working
#                               directory $E2E_DIR that becomes the current one, a
#                               stand-in nirk first on PATH ($E2E_DIR/bin/nirk),
#                               NIRK_ARGS_FILE, SDL's disk audio into
#                               $E2E_DIR/audio.raw; everything is cleaned up on exit
#   e2e_start_window_manager    openbox on the test's display (none runs otherwise)
#   e2e_start_vanto [PROGRAM ARGS..]  starts build/vanto (or PROGRAM), waits for its
#                               window "Vanto"; $VANTO_PID is the program's process
#   e2e_click X Y [BUTTON]      a click at raster pixel X,Y (left unless BUTTON)
#   e2e_move X Y                the pointer to raster pixel X,Y
#   e2e_type "text"             types text into the window
#   e2e_key KEYSYM..            presses keys (xdotool names: Return, F1, ...)
#   e2e_wait_pixel X Y RRGGBB [timeout_s]  until raster pixel X,Y shows the colour;
#                               answers 1 (and saves a screenshot) when it does not
#   e2e_shows X Y RRGGBB TIMEOUT WHAT  e2e_wait_pixel, and the test fails naming WHAT
#   e2e_menu_shown              until the main menu is drawn whole
#   e2e_choose_rom NAME         from the menu, NAME typed at "Escolher rom"'s
#                               prompt, until the menu is back
#   e2e_key_awaited             until the window says a key is awaited after the
#                               emulator (keys pressed before that are not taken)
#   e2e_wait_file PATH [timeout_s]   until the file exists; 1 when it does not
#   e2e_game_window [timeout_s] prints the id of nirk's game window once it is open
#                               (named "VANTO TEST", the test ROMs' own title); 1
#                               when none opens in time (20 s unless given)
#   e2e_wait_nirk_record        until the stand-in nirk has written its record of a
#                               run whole to $NIRK_ARGS_FILE; fails the test if it never starts
#   e2e_nirk_first_arg N        prints the first argument of the stand-in's record N
#                               (1-based), once that record is there
#   e2e_shot NAME               the window as $VANTO_E2E_ARTIFACTS/NAME.png
#   e2e_window_size             prints the window's size, WIDTHxHEIGHT
#   e2e_screen_colour SX SY     prints the colour of a screen pixel, RRGGBB
#   e2e_wait_exit [timeout_s]   prints the program's exit status once it has ended;
#                               1 when it has not ended in time
#   e2e_fail "message"          ends the test as failed, with a screenshot
#
# Raster pixels are turned into screen points at the window's current size and
# scale, as the window places the raster: the largest whole factor that fits, or
# shrunk to fit, centred.

# The palette's colours as a screenshot shows them.
BLACK=000000 BLUE=0000AA GREEN=00AA00 RED=AA0000 GREY=AAAAAA LIGHT_RED=FF5555
YELLOW=FFFF55 WHITE=FFFFFF

# The screens' marks, raster pixels inside glyphs that say what is shown and
# where to click: the "■" of "Escolher rom" (row 2, column 4) and of
# "Configurar Som" (row 2, column 22) in the menu, of "■ALTERAR" (row 9,
# column 25) and "■CONTINUAR" (row 11, column 25) on the sound screen, and of
# "■EXECUTAR" (row 28, column 34) in the menu.
rom_mark=(27 25) sound_mark=(171 25) volume_mark=(195 137) continue_mark=(195 169)
run_mark=(267 440)
# The left stem of the "N" of the ROM-name prompt (row 4, column 2).
name_prompt=(9 55)

E2E_DEFAULT_TIMEOUT=10
E2E_DIR=""
E2E_NAME="$(basename "$0" .sh)"
E2E_WINDOW=""
VANTO_PID=""
_E2E_XVFB_PID=""
_E2E_WRAPPER_PID=""
_E2E_WM_PID=""
_E2E_SHOTS=0

: "${VANTO_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${VANTO_BIN:=$VANTO_SOURCE_DIR/build/vanto}"
: "${VANTO_TEST_HELPERS:=$(dirname "$VANTO_BIN")/test-helpers}"
: "${VANTO_E2E_ARTIFACTS:=$(dirname "$VANTO_BIN")/e2e-artifacts}"

_e2e_log() { echo "$E2E_NAME: $*" >&2; }

_e2e_now_ms() { date +%s%3N; }

_e2e_alive() {
  [ -n "$VANTO_PID" ] && [ ! -e "$E2E_DIR/vanto.status" ] && kill -0 "$VANTO_PID" 2>/dev/null
}

_e2e_cleanup() {
  local status=$?
  trap - EXIT
  if _e2e_alive; then
    # Children first (a stand-in program it may be running), then the program.
    pkill -TERM -P "$VANTO_PID" 2>/dev/null || true
    kill -TERM "$VANTO_PID" 2>/dev/null || true
    local i
    for i in $(seq 30); do _e2e_alive || break; sleep 0.1; done
    if _e2e_alive; then
      pkill -KILL -P "$VANTO_PID" 2>/dev/null || true
      kill -KILL "$VANTO_PID" 2>/dev/null || true
    fi
  fi
  if [ -n "$_E2E_WRAPPER_PID" ]; then wait "$_E2E_WRAPPER_PID" 2>/dev/null || true; fi
  if [ -n "$_E2E_WM_PID" ]; then
    kill -TERM "$_E2E_WM_PID" 2>/dev/null || true
    wait "$_E2E_WM_PID" 2>/dev/null || true
  fi
  if [ -n "$_E2E_XVFB_PID" ]; then
    kill -TERM "$_E2E_XVFB_PID" 2>/dev/null || true
    wait "$_E2E_XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "$E2E_DIR" ] && [ -d "$E2E_DIR" ]; then
    if [ "$status" != 0 ]; then
      mkdir -p "$VANTO_E2E_ARTIFACTS"
      local log
      for log in vanto.out vanto.err xvfb.log openbox.log; do
        [ -s "$E2E_DIR/$log" ] && cp "$E2E_DIR/$log" "$VANTO_E2E_ARTIFACTS/$E2E_NAME.$log"
      done
      [ -s "$E2E_DIR/vanto.err" ] && { _e2e_log "program's stderr:"; tail -n 20 "$E2E_DIR/vanto.err" >&2; }
    fi
    cd / && rm -rf "$E2E_DIR"
  fi
  exit "$status"
}

# Starts an Xvfb of the test's own and exports DISPLAY. Each test starts from a
# display number of its own (from its name), far from the low numbers, so that
# tests running side by side never take a number another test has just given up:
# a server still shutting down there can leave a new one unreachable. The display
# counts as ours only when its lock file names our server. -noreset keeps the
# server from starting over when its last client (the readiness check) leaves,
# which would refuse the program's connection in the meantime.
_e2e_start_xvfb() {
  local screen="$1" base attempt number lock
  base=$(($(printf '%s' "$E2E_NAME" | cksum | cut -d' ' -f1) % 500 + 100))
  for attempt in $(seq 0 40); do
    number=$((base + attempt * 13))
    [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 "$screen" -nolisten tcp -noreset >"$E2E_DIR/xvfb.log" 2>&1 &
    _E2E_XVFB_PID=$!
    local deadline=$(($(_e2e_now_ms) + 15000))
    while kill -0 "$_E2E_XVFB_PID" 2>/dev/null && [ "$(_e2e_now_ms)" -lt "$deadline" ]; do
      if xdpyinfo -display ":$number" >/dev/null 2>&1; then
        lock="$(tr -d ' \n' <"/tmp/.X$number-lock" 2>/dev/null || true)"
        if [ "$lock" = "$_E2E_XVFB_PID" ]; then
          export DISPLAY=":$number"
          return 0
        fi
        break
      fi
      sleep 0.05
    done
    kill -TERM "$_E2E_XVFB_PID" 2>/dev/null || true
    wait "$_E2E_XVFB_PID" 2>/dev/null || true
    _E2E_XVFB_PID=""
  done
  e2e_fail "no display of our own could be started: $(cat "$E2E_DIR/xvfb.log")"
}

e2e_setup() {
  local screen="${1:-${E2E_SCREEN:-1024x768x24}}"
  E2E_DIR="$(mktemp -d "${TMPDIR:-/tmp}/vanto-e2e.XXXXXX")"
  trap _e2e_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  # A command that fails unchecked ends the script under set -e; name it, so that
  # no failure goes by without the line it came from. Subshells (the $(...) of a
  # checked call) do not end the script and say nothing.
  set -o errtrace
  trap '_e2e_status=$?; if [ "$BASH_SUBSHELL" -eq 0 ]; then
    _e2e_log "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND ended with status $_e2e_status"
  fi' ERR
  mkdir -p "$E2E_DIR/bin" "$VANTO_E2E_ARTIFACTS"

  if [ -x "$VANTO_TEST_HELPERS/nirk_stand_in" ]; then
    ln -s "$VANTO_TEST_HELPERS/nirk_stand_in" "$E2E_DIR/bin/nirk"
  fi
  export PATH="$E2E_DIR/bin:$PATH"
  export NIRK_ARGS_FILE="$E2E_DIR/nirk-args"
  export SDL_AUDIODRIVER=disk
  export SDL_DISKAUDIOFILE="$E2E_DIR/audio.raw"
  export SDL_VIDEODRIVER=x11
  unset WAYLAND_DISPLAY
  # In a sanitizer build, the display, GL and D-Bus libraries keep allocations to
  # the end (some in modules unloaded by then, which no suppression can name), so
  # leak checking would fail every run; it is the unit tests' job. Memory errors
  # are still caught.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

  _e2e_start_xvfb "$screen"
  cd "$E2E_DIR"
}

# Starts openbox on the test's display, as a desktop's window manager that frames,
# places and focuses the windows; returns once it manages the screen.
e2e_start_window_manager() {
  command -v openbox >/dev/null || e2e_fail "no openbox (scripts/install-deps installs it)"
  openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
  _E2E_WM_PID=$!
  local deadline=$(($(_e2e_now_ms) + 10000))
  # A window manager names itself on the root window once it has taken the screen.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$_E2E_WM_PID" 2>/dev/null || e2e_fail "openbox ended: $(cat "$E2E_DIR/openbox.log")"
    [ "$(_e2e_now_ms)" -lt "$deadline" ] || e2e_fail "openbox did not take the screen within 10 s"
    sleep 0.05
  done
}

e2e_start_vanto() {
  local program=("$@")
  [ ${#program[@]} -gt 0 ] || program=("$VANTO_BIN")
  [ -x "${program[0]}" ] || e2e_fail "no program at ${program[0]}"
  rm -f "$E2E_DIR/vanto.pid" "$E2E_DIR/vanto.status"
  # The wrapper keeps the exit status in a file, so e2e_wait_exit can read it from
  # any subshell.
  (
    "${program[@]}" >"$E2E_DIR/vanto.out" 2>"$E2E_DIR/vanto.err" </dev/null &
    echo $! >"$E2E_DIR/vanto.pid"
    status=0
    wait $! || status=$?
    echo "$status" >"$E2E_DIR/vanto.status.tmp"
    mv "$E2E_DIR/vanto.status.tmp" "$E2E_DIR/vanto.status"
  ) &
  _E2E_WRAPPER_PID=$!
  local deadline=$(($(_e2e_now_ms) + 5000))
  until [ -s "$E2E_DIR/vanto.pid" ]; do
    [ "$(_e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the program did not start"
    sleep 0.02
  done
  VANTO_PID="$(cat "$E2E_DIR/vanto.pid")"

  deadline=$(($(_e2e_now_ms) + 20000))
  E2E_WINDOW=""
  while [ -z "$E2E_WINDOW" ]; do
    E2E_WINDOW="$(xdotool search --onlyvisible --name '^Vanto$' 2>/dev/null | head -n1 || true)"
    [ -n "$E2E_WINDOW" ] && break
    if [ -e "$E2E_DIR/vanto.status" ]; then
      e2e_fail "the program ended with status $(cat "$E2E_DIR/vanto.status") before its window opened"
    fi
    [ "$(_e2e_now_ms)" -lt "$deadline" ] || e2e_fail "no window \"Vanto\" within 20 s"
    sleep 0.05
  done
  # Without a window manager nobody gives the window the keyboard focus.
  timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
}

# Sets _E2E_WX _E2E_WY _E2E_WW _E2E_WH from the window's current geometry, its
# place on the screen as xwininfo gives it (xdotool's counts a window manager's
# frame twice).
_e2e_geometry() {
  [ -n "$E2E_WINDOW" ] || e2e_fail "no window (e2e_start_vanto first)"
  local X="" Y="" WIDTH="" HEIGHT="" line
  while IFS= read -r line; do
    case "$line" in
      *"Absolute upper-left X:"*) X="${line##*:}" ;;
      *"Absolute upper-left Y:"*) Y="${line##*:}" ;;
      *"Width:"*) WIDTH="${line##*:}" ;;
      *"Height:"*) HEIGHT="${line##*:}" ;;
    esac
  done < <(xwininfo -id "$E2E_WINDOW" 2>/dev/null)
  [ -n "$WIDTH" ] || e2e_fail "cannot read the window's geometry"
  _E2E_WX=$((X)) _E2E_WY=$((Y)) _E2E_WW=$((WIDTH)) _E2E_WH=$((HEIGHT))
}

# Prints the screen point "SX SY" at the centre of raster pixel X,Y.
_e2e_screen_point() {
  _e2e_geometry
  awk -v x="$1" -v y="$2" -v wx="$_E2E_WX" -v wy="$_E2E_WY" -v ww="$_E2E_WW" -v wh="$_E2E_WH" '
    function floor(v) { return v < 0 && v != int(v) ? int(v) - 1 : int(v) }
    function round(v) { return floor(v + 0.5) }
    BEGIN {
      whole = int(ww / 640); if (int(wh / 480) < whole) whole = int(wh / 480)
      if (whole >= 1) scale = whole
      else { scale = ww / 640; if (wh / 480 < scale) scale = wh / 480 }
      pw = round(640 * scale); ph = round(480 * scale)
      ox = floor((ww - pw) / 2); oy = floor((wh - ph) / 2)
      printf "%d %d\n", wx + floor(ox + (x + 0.5) * pw / 640), wy + floor(oy + (y + 0.5) * ph / 480)
    }'
}

# Prints the window's size as WIDTHxHEIGHT.
e2e_window_size() {
  _e2e_geometry
  echo "${_E2E_WW}x${_E2E_WH}"
}

e2e_move() {
  local point
  point="$(_e2e_screen_point "$1" "$2")"
  # shellcheck disable=SC2086
  xdotool mousemove --sync $point
}

e2e_click() {
  local button="${3:-1}"
  e2e_move "$1" "$2"
  xdotool click "$button"
}

e2e_type() {
  # Characters beyond ASCII go into the keyboard map first, for good (see
  # keymap_for_text.cpp): typed through a mapping of a moment, a busy program
  # would find nothing there when it looks the key up.
  if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
    "$VANTO_TEST_HELPERS/keymap_for_text" "$1" || e2e_fail "cannot put \"$1\" in the keyboard map"
  fi
  xdotool type --delay 40 -- "$1"
}

e2e_key() {
  xdotool key --delay 40 -- "$@"
}

# Prints the colour of raster pixel X,Y on the screen as RRGGBB.
_e2e_pixel() {
  local point sx sy
  point="$(_e2e_screen_point "$1" "$2")"
  read -r sx sy <<<"$point"
  e2e_screen_colour "$sx" "$sy"
}

# Prints the colour of screen pixel SX,SY as RRGGBB. (The whole screen is grabbed
# and cropped afterwards: import's own crop of the root window is not reliable.)
e2e_screen_colour() {
  import -window root -depth 8 miff:- 2>/dev/null |
    convert miff:- -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1
}

e2e_wait_pixel() {
  local x="$1" y="$2" want="${3^^}" timeout="${4:-$E2E_DEFAULT_TIMEOUT}" got=""
  want="${want#\#}"
  local deadline=$(($(_e2e_now_ms) + timeout * 1000))
  for (( ; ; )); do
    got="$(_e2e_pixel "$x" "$y")"
    got="${got^^}"
    [ "$got" = "$want" ] && return 0
    if [ "$(_e2e_now_ms)" -ge "$deadline" ]; then
      _E2E_SHOTS=$((_E2E_SHOTS + 1))
      _e2e_log "raster pixel ($x,$y) shows ${got:-nothing}, not $want, after ${timeout} s;" \
        "window $(e2e_window_size 2>/dev/null) at ${_E2E_WX:-?},${_E2E_WY:-?} on $DISPLAY" \
        "(screenshot $E2E_NAME-pixel-$_E2E_SHOTS.png)"
      e2e_shot "$E2E_NAME-pixel-$_E2E_SHOTS" 2>/dev/null || true
      return 1
    fi
    if [ -n "$VANTO_PID" ] && [ -e "$E2E_DIR/vanto.status" ]; then
      _e2e_log "the program ended (status $(cat "$E2E_DIR/vanto.status")) while waiting for ($x,$y) to show $want"
      return 1
    fi
    sleep 0.1
  done
}

# Each step of a test starts only once the screen shows what the step before it drew.
e2e_shows() {  # X Y RRGGBB TIMEOUT WHAT
  e2e_wait_pixel "$1" "$2" "$3" "$4" || e2e_fail "not shown: $5"
}

# The menu's "■" of "Configurar Video" (row 2) is grey on every settings screen
# and yellow only in the menu; "■EXECUTAR" (row 28) is the menu's last text.
e2e_menu_shown() {
  e2e_shows 331 23 FFFF55 60 "the menu's mark of Configurar Video, row 2"
  e2e_shows 267 439 FFFF55 10 "the menu's EXECUTAR mark, row 28, drawn last"
}

# From the menu, "Escolher rom" with NAME typed at its prompt, until the menu is
# drawn again.
e2e_choose_rom() {  # NAME
  e2e_menu_shown
  e2e_click "${rom_mark[@]}"
  e2e_shows "${name_prompt[@]}" "$GREY" 20 "the ROM-name prompt"
  e2e_type "$1"
  e2e_key Return
  e2e_menu_shown
}

# The stem of the "T" of "Tecle algo para continuar." at the end of row 30: the
# window shows it once the emulator has ended and the program waits for a key.
e2e_key_awaited() {
  e2e_shows 436 470 AAAAAA 20 "the hint that a key is awaited"
}

e2e_wait_file() {
  local path="$1" timeout="${2:-$E2E_DEFAULT_TIMEOUT}"
  local deadline=$(($(_e2e_now_ms) + timeout * 1000))
  until [ -e "$path" ]; do
    if [ "$(_e2e_now_ms)" -ge "$deadline" ]; then
      _e2e_log "no file $path after ${timeout} s"
      return 1
    fi
    sleep 0.1
  done
}

e2e_wait_nirk_record() {
  e2e_wait_file "$NIRK_ARGS_FILE" 20 || e2e_fail "nirk was not started"
  # The stand-in ends its record of a run with a line "--" once it has written it whole.
  for _ in $(seq 50); do
    grep -qx -- '--' "$NIRK_ARGS_FILE" && return 0
    sleep 0.1
  done
}

e2e_nirk_first_arg() {
  local n="$1"
  # The stand-in ends each record with a line "--".
  for _ in $(seq 100); do
    [ "$(grep -cx -- '--' "$NIRK_ARGS_FILE" 2>/dev/null || true)" -ge "$n" ] && break
    sleep 0.1
  done
  awk -v n="$n" 'BEGIN { record = 1; first = 1 }
    $0 == "--" { record++; first = 1; next }
    record == n && first { print; exit }
    { first = 0 }' "$NIRK_ARGS_FILE"
}

e2e_game_window() {
  local timeout="${1:-20}" window=""
  local deadline=$(($(_e2e_now_ms) + timeout * 1000))
  while [ "$(_e2e_now_ms)" -lt "$deadline" ]; do
    window="$(xdotool search --name '^VANTO TEST$' 2>/dev/null | head -n 1 || true)"
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

e2e_shot() {
  local name="$1"
  mkdir -p "$VANTO_E2E_ARTIFACTS"
  if [ -n "$E2E_WINDOW" ] && xdotool getwindowgeometry "$E2E_WINDOW" >/dev/null 2>&1; then
    _e2e_geometry
    import -window root miff:- |
      convert miff:- -crop "${_E2E_WW}x${_E2E_WH}+${_E2E_WX}+${_E2E_WY}" +repage \
        "$VANTO_E2E_ARTIFACTS/$name.png"
  else
    import -window root "$VANTO_E2E_ARTIFACTS/$name.png"
  fi
}

e2e_wait_exit() {
  local timeout="${1:-$E2E_DEFAULT_TIMEOUT}"
  local deadline=$(($(_e2e_now_ms) + timeout * 1000))
  until [ -e "$E2E_DIR/vanto.status" ]; do
    if [ "$(_e2e_now_ms)" -ge "$deadline" ]; then
      _e2e_log "the program did not end within ${timeout} s"
      return 1
    fi
    sleep 0.05
  done
  cat "$E2E_DIR/vanto.status"
}

e2e_fail() {
  _e2e_log "FAIL: $*"
  if [ -n "$E2E_WINDOW" ]; then e2e_shot "$E2E_NAME-failure" 2>/dev/null || true; fi
  exit 1
}
