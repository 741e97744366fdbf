#!/usr/bin/env bash
# "■EXECUTAR" with nothing set runs the stand-in nirk with no arguments, shows
# the launch message, comes back to the menu after a key, and SIGTERM ends the
# program with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Pixels of the screen, at known glyph pixels of the 8x16 font:
MARK_X=268 MARK_Y=440     # inside the "■" of "■EXECUTAR", cell (28, 34), colour 14
I_X=4 I_Y=8               # the stem of the "I" of "Iniciando", cell (1, 1), colour 7
N_X=1 N_Y=57              # the left stem of the "n" of "nirk stand-in:", cell (4, 1)

e2e_setup
e2e_start_vanto

# The title scene plays first; the menu is printed over its last frame.
e2e_wait_pixel "$MARK_X" "$MARK_Y" "$YELLOW" 60 || e2e_fail "the main menu did not appear"
e2e_shot launch_menu

e2e_click "$MARK_X" "$MARK_Y"
e2e_wait_pixel "$MARK_X" "$MARK_Y" "$BLACK" 20 || e2e_fail "the screen was not cleared for the launch"
e2e_wait_pixel "$I_X" "$I_Y" "$GREY" 20 || e2e_fail "no launch message"
e2e_wait_file "$NIRK_ARGS_FILE" 20 || e2e_fail "nirk was not started"
# The emulator's own output comes under the message and its two empty rows.
e2e_wait_pixel "$N_X" "$N_Y" "$GREY" 20 || e2e_fail "the emulator's output is not under the message"
# Once the emulator has ended, the window says that a key is awaited: the stem
# of the "T" of "Tecle algo para continuar." at the end of row 30.
e2e_wait_pixel 436 470 "$GREY" 20 || e2e_fail "no hint that a key is awaited"
e2e_shot launch_message

e2e_wait_nirk_record
args=$(cat "$NIRK_ARGS_FILE")
[ "$args" = "--" ] || e2e_fail "nirk got arguments: $(printf '%q' "$args")"

# Keys pressed while the emulator ran do not count; the console may still be
# finishing the run when the first key comes, so press until the menu is back.
back=0
for _ in 1 2 3 4 5 6 7 8 9 10; do
  e2e_key space
  # The restart clears the screen before the title scene.
  if e2e_wait_pixel "$N_X" "$N_Y" "$BLACK" 2 2>/dev/null; then back=1; break; fi
done
[ "$back" = 1 ] || e2e_fail "no restart after a key"
e2e_wait_pixel "$MARK_X" "$MARK_Y" "$YELLOW" 60 || e2e_fail "the menu did not come back"
e2e_shot launch_menu_again

kill -TERM "$VANTO_PID"
status=$(e2e_wait_exit 20) || e2e_fail "SIGTERM did not end the program"
[ "$status" = 0 ] || e2e_fail "exit status $status after SIGTERM"
