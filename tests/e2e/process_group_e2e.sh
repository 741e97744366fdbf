#!/usr/bin/env bash
# A nirk of the user's own, a plain #!/bin/sh script that starts the emulator
# without exec, does not outlive the program: closing the window, SIGTERM and
# SIGHUP while the game runs end the script, the emulator it started and what
# it started in a session of its own. No process of its group is left running,
# and a game that ends by itself, with status 0, leaves nothing behind either.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

EXECUTAR_X=268 EXECUTAR_Y=440

e2e_setup 800x600x24

# The "emulator" is a long sleep that the script waits for. Before it, the
# script starts a helper that leaves the group for a session of its own, and
# tells its number once it is there (setsid takes a moment to get there).
rm -f "$E2E_DIR/bin/nirk"
cat >"$E2E_DIR/bin/nirk" <<SCRIPT
#!/bin/sh
setsid sleep 1000 &
until [ "\$(cut -d' ' -f6 /proc/\$!/stat)" = "\$!" ]; do [ -e /proc/\$! ] || exit 9; done
echo \$! >"$E2E_DIR/session.pid"
echo \$\$ >"$E2E_DIR/wrapper.pid.tmp"
mv "$E2E_DIR/wrapper.pid.tmp" "$E2E_DIR/wrapper.pid"
sleep 1000
echo "the emulator ended"
SCRIPT
chmod +x "$E2E_DIR/bin/nirk"

# A process's state, parent and process group from /proc: "S 123 456"; nothing
# once it is gone.
proc_stat() {
  local rest
  rest="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
  rest="${rest##*) }"
  read -r state parent group _ <<<"$rest"
  echo "$state $parent $group"
}

# Whether a process still runs: one that has ended but that nobody has reaped
# yet does not.
runs() {
  local state
  read -r state _ <<<"$(proc_stat "$1")"
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# The processes that still run whose field ($1: 2 parent, 3 group) is $2.
running_with() {
  local stat pid fields
  for stat in /proc/[0-9]*/stat; do
    pid="${stat#/proc/}"
    pid="${pid%/stat}"
    read -r -a fields <<<"$(proc_stat "$pid")"
    [ "${#fields[@]}" = 3 ] || continue
    [ "${fields[$(($1 - 1))]}" = "$2" ] && runs "$pid" && echo "$pid"
  done
  return 0
}

# Starts the program and runs the script from the menu; once the emulator runs,
# $wrapper is the script, $emulator the program it started and $group the
# script's process group.
start_game() {
  rm -f "$E2E_DIR/wrapper.pid"
  e2e_start_vanto
  e2e_menu_shown
  e2e_click "$EXECUTAR_X" "$EXECUTAR_Y"
  e2e_wait_file "$E2E_DIR/wrapper.pid" 20 || e2e_fail "the nirk script did not start"
  wrapper="$(cat "$E2E_DIR/wrapper.pid")"
  session="$(cat "$E2E_DIR/session.pid")"
  local deadline=$(($(_e2e_now_ms) + 10000))
  emulator=""
  until [ -n "$emulator" ]; do
    [ "$(_e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the script's emulator did not start"
    # The script's children: the one in a session of its own, and the emulator.
    emulator="$(running_with 2 "$wrapper" | grep -vx -- "$session" || true)"
    emulator="${emulator%%$'\n'*}"
    [ -n "$emulator" ] || sleep 0.02
  done
  read -r _ _ group <<<"$(proc_stat "$wrapper")"
}

nothing_left() {
  local left="" pid
  for pid in "$wrapper" "$emulator" "$session"; do runs "$pid" && left="$left $pid"; done
  # The group is the script's own, not the test's.
  [ "$group" = "$wrapper" ] && left="$left $(running_with 3 "$group" | tr '\n' ' ')"
  left="$(echo $left | tr ' ' '\n' | sort -u | tr '\n' ' ')"
  if [ -n "${left// /}" ]; then
    # shellcheck disable=SC2086
    local shown="$(ps -o pid=,args= -p "$(echo $left | tr ' ' ,)" || true)"
    # shellcheck disable=SC2086
    kill -KILL $left 2>/dev/null || true
    e2e_fail "still running after $1: $shown"
  fi
}

start_game
"$VANTO_TEST_HELPERS/close_window" "$E2E_WINDOW"
status="$(e2e_wait_exit 10)" || e2e_fail "no exit within 10 s of closing the window"
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window"
nothing_left "the window was closed"

start_game
kill -TERM "$VANTO_PID"
status="$(e2e_wait_exit 10)" || e2e_fail "no exit within 10 s of SIGTERM"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGTERM"
nothing_left "SIGTERM"

# The terminal Vanto was started from closing: its hang-up reaches Vanto's group
# alone, not the script's.
start_game
kill -HUP "$VANTO_PID"
status="$(e2e_wait_exit 10)" || e2e_fail "no exit within 10 s of SIGHUP"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGHUP"
nothing_left "SIGHUP"

# A game that ends by itself, with status 0, takes with it what it left
# behind: in the background of its group, in a session of its own and in a group
# of its own. By the time the screen asks for a key, each is gone.
rm -f "$E2E_DIR/bin/nirk"
cat >"$E2E_DIR/bin/nirk" <<SCRIPT
#!/bin/sh
sleep 1000 &
echo \$! >"$E2E_DIR/background.pid"
setsid sleep 1000 &
until [ "\$(cut -d' ' -f6 /proc/\$!/stat)" = "\$!" ]; do [ -e /proc/\$! ] || exit 9; done
echo \$! >"$E2E_DIR/session.pid"
"$VANTO_TEST_HELPERS/shell_stand_in" --leave setpgrp >"$E2E_DIR/own-group.out"
echo "the game ended"
exit 0
SCRIPT
chmod +x "$E2E_DIR/bin/nirk"
rm -f "$E2E_DIR/background.pid" "$E2E_DIR/session.pid" "$E2E_DIR/own-group.out"
e2e_start_vanto
e2e_menu_shown
e2e_click "$EXECUTAR_X" "$EXECUTAR_Y"
e2e_key_awaited
wrapper="" emulator="" group=""
session="$(cat "$E2E_DIR/session.pid")"
background="$(cat "$E2E_DIR/background.pid")"
own_group="$(sed -n 's/^left //p' "$E2E_DIR/own-group.out")"
[ -n "$background" ] && [ -n "$session" ] && [ -n "$own_group" ] ||
  e2e_fail "the nirk script did not tell what it left behind"
for pid in "$background" "$session" "$own_group"; do
  if runs "$pid"; then
    shown="$(ps -o pid=,args= -p "$pid" || true)"
    kill -KILL "$background" "$session" "$own_group" 2>/dev/null || true
    e2e_fail "still running after the game ended with status 0: $shown"
  fi
done
"$VANTO_TEST_HELPERS/close_window" "$E2E_WINDOW"
status="$(e2e_wait_exit 10)" || e2e_fail "no exit within 10 s of closing the window"

echo "PASS: $E2E_NAME"
