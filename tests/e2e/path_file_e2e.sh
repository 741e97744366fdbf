#!/usr/bin/env bash
# A path.cfg that cannot be written, in the real window: "?" and a new directory
# leave the file as it was, the ROM screen says why in light red on row 5, the
# program goes on, and the typed directory is listed and reaches the emulator.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup

roms="$E2E_DIR/roms"
games="$E2E_DIR/jogos"
mkdir -p "$roms" "$games"
: >"$roms/MELDAX.gb"
: >"$games/TETRIS.gb"
dos_form() { local path="${1//\//\\}"; echo "C:$path"; }
printf '"%s\\"\r\n' "$(dos_form "$roms")" >"$E2E_DIR/path.cfg"
chmod 444 "$E2E_DIR/path.cfg"
before="$(od -c "$E2E_DIR/path.cfg")"

# Pixels inside glyphs: the "■" of "Escolher rom" and of "■EXECUTAR"; the left
# stem of the first letter of rows 4, 5 and 6.
name_prompt=(9 55)
note_row=(9 71)
row6=(9 86)

e2e_start_vanto
e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not appear"
e2e_click "${rom_mark[@]}"
e2e_wait_pixel "${rom_mark[@]}" "$BLUE" 20 || e2e_fail "the ROM screen did not open"
e2e_wait_pixel "${name_prompt[@]}" "$GREY" 20 || e2e_fail "the ROM-name prompt did not appear"
e2e_type "?"
e2e_key Return
e2e_wait_pixel "${row6[@]}" "$GREY" 20 || e2e_fail "the path prompt did not appear"
e2e_type "$(dos_form "$games")"
e2e_key Return

e2e_wait_pixel "${note_row[@]}" "$LIGHT_RED" 20 || e2e_fail "no note on row 5"
e2e_wait_pixel "${row6[@]}" "$GREEN" 20 || e2e_fail "the ROM screen did not run again"
e2e_wait_pixel "${name_prompt[@]}" "$GREY" 20 || e2e_fail "the ROM-name prompt did not come back"
e2e_shot path_file_not_written
[ ! -e "$E2E_DIR/vanto.status" ] || e2e_fail "the program ended"
[ "$(od -c "$E2E_DIR/path.cfg")" = "$before" ] || e2e_fail "path.cfg was changed"
[ "$(ls -A "$E2E_DIR" | grep -c '^\.path\.cfg')" = 0 ] || e2e_fail "a temporary file was left"

e2e_type "TETRIS.gb"
e2e_key Return
e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not come back"
e2e_click "${run_mark[@]}"
e2e_wait_nirk_record
got="$(head -n 1 "$NIRK_ARGS_FILE")"
[ "$got" = "$games/TETRIS.gb" ] || e2e_fail "nirk got '$got', expected '$games/TETRIS.gb'"
echo "PASS: $E2E_NAME"
