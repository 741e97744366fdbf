#!/usr/bin/env bash
# The ROM screen in the real window: the directory in path.cfg, written in the DOS
# form a user would write, and the name typed at the prompt reach the emulator as
# one host path with the ".*" pattern. Then "?" stores a directory with a blank in
# its name, and a ROM in it reaches the emulator as one argument.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup

roms="$E2E_DIR/roms"
games="$E2E_DIR/meus jogos"
mkdir -p "$roms" "$games"
: >"$roms/MELDAX.gb"
: >"$roms/Tetris.GBC"
: >"$games/TETRIS.gb"
# "C:" stands for the root; the directories are separated by "\".
dos_form() { local path="${1//\//\\}"; echo "C:$path"; }
printf '"%s\\"\r\n' "$(dos_form "$roms")" >"$E2E_DIR/path.cfg"

# Pixels inside glyphs of the 8x16 font: the "■" of "Escolher rom" (row 2,
# column 4) and of "■EXECUTAR" (row 28, column 34); the left stem of the "N" of
# the ROM-name prompt (row 4, column 2); the left stem of the first letter of row
# 6, green under "O path atual eh", grey under "Path:"; the "n" of the stand-in's
# "nirk stand-in:" on the launch screen (row 4, column 1).
name_prompt=(9 55)
row6=(9 86)
nirk_output=(1 57)

open_rom_screen() {
  e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not appear"
  e2e_click "${rom_mark[@]}"
  e2e_wait_pixel "${rom_mark[@]}" "$BLUE" 20 || e2e_fail "the ROM screen did not open"
  e2e_wait_pixel "${row6[@]}" "$GREEN" 20 || e2e_fail "the current directory was not shown"
  e2e_wait_pixel "${name_prompt[@]}" "$GREY" 20 || e2e_fail "the ROM-name prompt did not appear"
}

launch() {
  e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not come back"
  e2e_click "${run_mark[@]}"
  e2e_wait_file "$NIRK_ARGS_FILE" 20 || e2e_fail "nirk was not started"
  e2e_wait_pixel "${nirk_output[@]}" "$GREY" 20 || e2e_fail "nirk's output was not shown"
}

e2e_start_vanto

open_rom_screen
e2e_shot rom_screen
e2e_type "MELDAX"
e2e_key Return
launch
e2e_shot rom_launch

got="$(e2e_nirk_first_arg 1)"
[ "$got" = "$roms/MELDAX.*" ] || e2e_fail "nirk got '$got', expected '$roms/MELDAX.*'"
[ "$(cat "$E2E_DIR/path.cfg")" = "$(printf '"%s\\"\r' "$(dos_form "$roms")")" ] ||
  e2e_fail "path.cfg was changed"

# A key after the emulator run starts the program over.
back=0
for _ in 1 2 3 4 5 6 7 8 9 10; do
  e2e_key space
  if e2e_wait_pixel "${nirk_output[@]}" "$BLACK" 2 2>/dev/null; then back=1; break; fi
done
[ "$back" = 1 ] || e2e_fail "no restart after a key"

open_rom_screen
e2e_type "?"
e2e_key Return
e2e_wait_pixel "${row6[@]}" "$GREY" 20 || e2e_fail "the path prompt did not appear"
e2e_type "$(dos_form "$games")"
e2e_key Return
# The screen runs again and lists the new directory.
e2e_wait_pixel "${row6[@]}" "$GREEN" 20 || e2e_fail "the ROM screen did not run again"
e2e_wait_pixel "${name_prompt[@]}" "$GREY" 20 || e2e_fail "the ROM-name prompt did not come back"
e2e_shot rom_after_path_change
[ "$(cat "$E2E_DIR/path.cfg")" = "$(printf '"%s\\"\r' "$(dos_form "$games")")" ] ||
  e2e_fail "path.cfg holds $(od -c "$E2E_DIR/path.cfg")"
e2e_type "TETRIS.gb"
e2e_key Return
launch

got="$(e2e_nirk_first_arg 2)"
[ "$got" = "$games/TETRIS.gb" ] || e2e_fail "nirk got '$got', expected '$games/TETRIS.gb'"
echo "PASS"
