#!/usr/bin/env bash
# A path.cfg that is a folder, in the real window: the ROM screen says why in
# light red on row 5, lists the current folder and asks for a name, and the
# program goes on; "?" leaves the folder as it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Pixels inside glyphs: the "■" of "Escolher rom" and of "■EXECUTAR"; the left
# stem of the first letter of rows 4, 5 and 6.
name_prompt=(9 55)
note_row=(9 71)
row6=(9 86)

e2e_setup
mkdir "$E2E_DIR/path.cfg"
e2e_start_vanto
e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not appear"
e2e_click "${rom_mark[@]}"
e2e_wait_pixel "${rom_mark[@]}" "$BLUE" 20 || e2e_fail "the ROM screen did not open"
e2e_wait_pixel "${note_row[@]}" "$LIGHT_RED" 20 || e2e_fail "no note on row 5"
e2e_wait_pixel "${name_prompt[@]}" "$GREY" 20 || e2e_fail "the ROM-name prompt did not appear"
e2e_shot odd_path_file
[ ! -e "$E2E_DIR/vanto.status" ] || e2e_fail "the program ended"

e2e_type "?"
e2e_key Return
e2e_wait_pixel "${row6[@]}" "$GREY" 20 || e2e_fail "the path prompt did not appear"
e2e_type "C:\\JOGOS"
e2e_key Return
e2e_wait_pixel "${name_prompt[@]}" "$GREY" 20 || e2e_fail "no ROM-name prompt after the path change"
e2e_wait_pixel "${note_row[@]}" "$LIGHT_RED" 20 || e2e_fail "no note after the path change"
e2e_shot odd_path_file_changed
[ -d "$E2E_DIR/path.cfg" ] || e2e_fail "path.cfg is no longer the folder it was"
[ -z "$(ls -A "$E2E_DIR/path.cfg")" ] || e2e_fail "something was written into the folder"
[ ! -e "$E2E_DIR/vanto.status" ] || e2e_fail "the program ended"
echo "PASS: $E2E_NAME"
