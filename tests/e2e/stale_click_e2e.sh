#!/usr/bin/env bash
# Clicks made while no screen listens to the pointer do not count on the screen
# that comes next. A double click on a mark that opens a typed prompt: the second
# click lands while the prompt waits for typing; neither the ROM screen nor the
# volume prompt opens a second time, and the choices reach the emulator. A click
# during the title scene, with the pointer resting on "■EXECUTAR": the game is
# not started again once the menu is there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup

roms="$E2E_DIR/roms"
mkdir -p "$roms"
: >"$roms/MELDAX.gb"
printf '"%s/"\r\n' "$roms" >"$E2E_DIR/path.cfg"

# Pixels inside glyphs beside lib.sh's marks: the left stem of the "N" of the
# ROM-name prompt (row 4, column 2); the left stem of the "V" of the volume
# prompt (row 13, column 2); the left health bar of the title scene, red while
# the scene starts.
name_prompt=(9 55)
volume_prompt=(9 197)
health_bar=(100 10)

double_click() {
  e2e_move "$1" "$2"
  xdotool click --repeat 2 --delay 120 1
}

wait_menu() {
  e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not appear"
}

e2e_start_vanto

wait_menu
double_click "${rom_mark[@]}"
e2e_wait_pixel "${name_prompt[@]}" "$GREY" 20 || e2e_fail "the ROM-name prompt did not appear"
e2e_type "MELDAX"
e2e_key Return

wait_menu
e2e_click "${sound_mark[@]}"
e2e_wait_pixel "${sound_mark[@]}" "$BLUE" 20 || e2e_fail "the sound screen did not open"
double_click "${volume_mark[@]}"
e2e_wait_pixel "${volume_prompt[@]}" "$GREEN" 20 || e2e_fail "the volume prompt did not appear"
e2e_type "7"
e2e_key Return
e2e_wait_pixel "${volume_prompt[@]}" 000000 20 || e2e_fail "the volume prompt was not blanked"
e2e_click "${continue_mark[@]}"

# Were the ROM screen or the volume prompt open again, these clicks would go
# unheard and nirk would never run.
wait_menu
e2e_click "${run_mark[@]}"
e2e_wait_file "$NIRK_ARGS_FILE" 20 || {
  e2e_shot double_click_stuck
  e2e_fail "nirk was not started: a stale click reopened a screen"
}
e2e_wait_nirk_record
got="$(tr '\n' ' ' <"$NIRK_ARGS_FILE")"
[ "$got" = "$roms/MELDAX.* -volume 7 -- " ] || e2e_fail "nirk got '$got'"

# A key starts the program over with the title scene; the pointer still rests on
# "■EXECUTAR", where it clicks while the fighters play.
e2e_key_awaited
e2e_key space
e2e_wait_pixel "${health_bar[@]}" FF5555 20 || e2e_fail "no title scene after a key"
xdotool click 1
wait_menu
# Had the click counted, the menu's first poll would have started the game; a
# screen opened from the menu now shows that the menu has polled since.
e2e_click "${sound_mark[@]}"
e2e_wait_pixel "${sound_mark[@]}" "$BLUE" 20 || e2e_fail "the sound screen did not open"
runs="$(grep -cx -- '--' "$NIRK_ARGS_FILE")"
[ "$runs" = 1 ] || e2e_fail "nirk ran $runs times: a click during the title scene started the game"
echo "PASS"
