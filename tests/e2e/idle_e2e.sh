#!/usr/bin/env bash
# The main menu asleep while nothing happens: once the title scene has played
# and the menu waits for its user, the program's main thread waits on the
# display with no time limit, and its threads do not run at all while the test
# talks to the X server about other things. A pointer move wakes it and it
# falls asleep again; a click still reaches the screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup


# The system call the main thread is in, as /proc shows it: its number, then
# its arguments. The wait on the display is ppoll, whose third argument is the
# time limit, 0x0 when there is none.
case "$(uname -m)" in
  x86_64) ppoll=271 ;;
  aarch64) ppoll=73 ;;
  *) echo "idle_e2e: no ppoll number known for $(uname -m); nothing to check"; exit 0 ;;
esac
asleep() {
  local call
  read -r -a call <"/proc/$VANTO_PID/syscall" || return 1
  [ "${call[0]}" = "$ppoll" ] && [ "${call[3]}" = 0x0 ]
}
wait_asleep() {  # WHAT
  local deadline=$(($(_e2e_now_ms) + 20000))
  until asleep; do
    [ "$(_e2e_now_ms)" -lt "$deadline" ] ||
      e2e_fail "$1: the main thread never waited without a time limit (in: $(cat "/proc/$VANTO_PID/syscall"))"
    sleep 0.02
  done
}
# The context switches of all the program's threads: each time one slept or was
# put off the processor.
switches() {
  cat /proc/"$VANTO_PID"/task/*/status |
    awk '/^(non)?voluntary_ctxt_switches:/ { total += $2 } END { print total }'
}
# Round trips to the X server that concern no window of the program's.
talk_to_the_server() {
  local i
  for i in $(seq 40); do xdotool getmouselocation >/dev/null; done
}
stays_asleep() {  # WHAT
  local before after
  before="$(switches)"
  talk_to_the_server
  after="$(switches)"
  # One switch at most: the wait itself may be counted as it began.
  [ $((after - before)) -le 1 ] || e2e_fail "$1: the program woke $((after - before)) times meanwhile"
  asleep || e2e_fail "$1: the main thread is no longer asleep"
}

e2e_start_vanto
e2e_menu_shown
wait_asleep "at the menu"
stays_asleep "at the menu"

# Moved onto the words of "Configurar Som" (no mark, nothing to draw).
e2e_move 200 25
wait_asleep "after a pointer move"
stays_asleep "after a pointer move"

e2e_click "${sound_mark[@]}"
e2e_shows "${sound_mark[@]}" "$BLUE" 10 "the sound screen, opened by a click at the idle menu"
wait_asleep "at the sound screen"
