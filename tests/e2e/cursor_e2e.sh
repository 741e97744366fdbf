#!/usr/bin/env bash
# A typed line shows where the typing goes: an underline in the prompt's colour at
# the cell the next character takes, moving with the echo and gone once Enter
# ends the line. The window draws it; the screen's own picture never holds it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup

# The ROM-name prompt is 40 characters from row 4, column 2, so the cursor starts
# in column 42; its underline is the cell's two bottom pixel rows (y 62 and 63).
cursor_at_42=(331 63)
cursor_at_44=(347 63)

e2e_start_vanto
e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not appear"
e2e_click "${rom_mark[@]}"
e2e_wait_pixel "${cursor_at_42[@]}" AAAAAA 20 || e2e_fail "no cursor after the ROM-name prompt"
e2e_shot cursor_at_prompt

e2e_type "AB"
e2e_wait_pixel "${cursor_at_44[@]}" AAAAAA 10 || e2e_fail "the cursor did not follow the echo"
e2e_wait_pixel "${cursor_at_42[@]}" 000000 10 || e2e_fail "the old cursor stayed behind"

e2e_key BackSpace
e2e_wait_pixel 339 63 AAAAAA 10 || e2e_fail "the cursor did not come back with Backspace"

e2e_key Return
e2e_wait_pixel 339 63 000000 10 || e2e_fail "the cursor stayed after Enter"
echo "PASS: the typed line shows its cursor"
