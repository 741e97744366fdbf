#!/usr/bin/env bash
# Typed lines in the real window: the editing keys change what reaches the
# emulator, the cursor follows them, a click answers "Tecle algo para
# continuar.", Up brings back the last entry, the middle button and Ctrl+V
# paste the clipboard's first line, and Tab completes directory and ROM names.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup

roms="$E2E_DIR/roms"
mkdir -p "$roms"
checker="Checker Game (World) (Rev 1).gb"
: >"$roms/MELDAX.gb"
: >"$roms/$checker"
mkdir -p "$E2E_DIR/jogos/mais roms" "$E2E_DIR/jogos/outros"
: >"$E2E_DIR/jogos/mais roms/$checker"
: >"$E2E_DIR/jogos/mais roms/Checkmate.gb"
printf '"%s/"\r\n' "$roms" >"$E2E_DIR/path.cfg"

# Pixels inside glyphs of the 8x16 font: the "■" of "Escolher rom" (row 2,
# column 4) and of "■EXECUTAR" (row 28, column 34); the left stem of the "N" of
# the ROM-name prompt (row 4, column 2); the "n" of the stand-in's
# "nirk stand-in:" on the launch screen (row 4, column 1). The prompt is 40
# characters from column 2, so the typing starts in column 42; the cursor's
# underline is the bottom pixel row of the cell (y 63 on row 4).
name_prompt=(9 55)
nirk_output=(1 57)
cursor_x() { echo $((($1 - 1) * 8 + 3)); }

open_rom_screen() {
  e2e_menu_shown
  e2e_click "${rom_mark[@]}"
  e2e_shows "${rom_mark[@]}" "$BLUE" 20 "the ROM screen"
  e2e_shows "${name_prompt[@]}" "$GREY" 20 "the ROM-name prompt"
  e2e_shows "$(cursor_x 42)" 63 "$GREY" 10 "the cursor after the prompt"
}

launch() {
  e2e_menu_shown
  e2e_click "${run_mark[@]}"
  e2e_wait_nirk_record
  e2e_shows "${nirk_output[@]}" "$GREY" 20 "nirk's output"
}

e2e_start_vanto

# Escape clears a line; Left, Home and Delete edit it, and the cursor follows.
open_rom_screen
e2e_type "junk"
e2e_key Escape
e2e_shows "$(cursor_x 42)" 63 "$GREY" 10 "the cursor back at the start after Escape"
e2e_type "zMELDX"
e2e_key Left
e2e_shows "$(cursor_x 47)" 63 "$GREY" 10 "the cursor under the X after Left"
e2e_shows "$(cursor_x 48)" 63 "$BLACK" 10 "no cursor left behind after the line"
e2e_type "A"
e2e_key Home Delete
e2e_shows "$(cursor_x 42)" 63 "$GREY" 10 "the cursor at the start after Home"
e2e_shot line_edited
# Insert switches to overwriting: the cursor becomes the lower half of its cell
# (y 56 to 63 on row 4), here the blank cell after the line; again, and it is the
# underline once more.
e2e_key End Insert
e2e_shows "$(cursor_x 48)" 57 "$GREY" 10 "the overwrite cursor after Insert"
e2e_key Insert
e2e_shows "$(cursor_x 48)" 57 "$BLACK" 10 "the underline again after a second Insert"
e2e_key Return
launch
got="$(e2e_nirk_first_arg 1)"
[ "$got" = "$roms/MELDAX.*" ] || e2e_fail "nirk got '$got', expected '$roms/MELDAX.*'"

# A click answers "Tecle algo para continuar.": the program starts over. Clicks
# made before the prompt is up do not count, so click until it has.
back=0
for _ in $(seq 10); do
  e2e_click 320 240
  if e2e_wait_pixel "${nirk_output[@]}" "$BLACK" 2 2>/dev/null; then back=1; break; fi
done
[ "$back" = 1 ] || e2e_fail "a click did not answer the prompt after the emulator"

# Up brings back the last entry of the prompt; Escape clears it again; the
# middle button and Ctrl+V paste the clipboard's first line.
"$VANTO_TEST_HELPERS/set_clipboard" "$checker"$'\nsecond line' "$E2E_DIR/clipboard.ready" &
e2e_wait_file "$E2E_DIR/clipboard.ready" 10 || e2e_fail "the clipboard was not set"
open_rom_screen
e2e_key Up
e2e_shows "$(cursor_x 48)" 63 "$GREY" 10 "the cursor after the recalled MELDAX"
e2e_key Escape
e2e_click 320 240 2
e2e_shows "$(cursor_x $((42 + ${#checker})))" 63 "$GREY" 10 "the cursor after the name the middle button pasted"
e2e_key Escape
e2e_shows "$(cursor_x 42)" 63 "$GREY" 10 "the cursor at the start after Escape"
e2e_key ctrl+v
e2e_shows "$(cursor_x $((42 + ${#checker})))" 63 "$GREY" 10 "the cursor after the name Ctrl+V pasted"
e2e_shot line_pasted
e2e_key Return
launch
got="$(e2e_nirk_first_arg 2)"
[ "$got" = "$roms/$checker" ] || e2e_fail "nirk got '$got', expected '$roms/$checker'"

# Tab at the path prompt completes a directory's name, "\" added; at the name
# prompt the first Tab goes as far as the names agree ("Check"), the next gives
# the first of them by name.
back=0
for _ in $(seq 10); do
  e2e_key space
  if e2e_wait_pixel "${nirk_output[@]}" "$BLACK" 2 2>/dev/null; then back=1; break; fi
done
[ "$back" = 1 ] || e2e_fail "no restart after a key"
open_rom_screen
e2e_type "?"
e2e_key Return
e2e_shows 9 86 "$GREY" 20 "the path prompt on row 6"
jogos_dos="C:$(printf '%s' "$E2E_DIR/jogos/" | tr '/' '\\')"
e2e_type "${jogos_dos}m"
e2e_key Tab Return
e2e_shows 9 86 "$GREEN" 20 "the ROM screen again after the path change"
e2e_shows "${name_prompt[@]}" "$GREY" 20 "the ROM-name prompt after the path change"
want_cfg="\"${jogos_dos}mais roms\\\""$'\r'
[ "$(cat "$E2E_DIR/path.cfg")" = "$want_cfg" ] || e2e_fail "path.cfg holds $(od -c "$E2E_DIR/path.cfg")"
e2e_type "chec"
e2e_key Tab
e2e_shows "$(cursor_x 47)" 63 "$GREY" 10 "the cursor after the common prefix Check"
e2e_key Tab
e2e_shows "$(cursor_x $((42 + ${#checker})))" 63 "$GREY" 10 "the cursor after the first name"
e2e_shot line_completed
e2e_key Return
launch
got="$(e2e_nirk_first_arg 3)"
[ "$got" = "$E2E_DIR/jogos/mais roms/$checker" ] ||
  e2e_fail "nirk got '$got', expected '$E2E_DIR/jogos/mais roms/$checker'"
echo "PASS: typed lines edit, recall, paste and complete in the window"
