#!/usr/bin/env bash
# The ROM listing and the name prompt in the real window. 37 ROMs in a directory
# stored in capitals ("C:\...\MY ROMS\" for .../my roms): the listing waits once;
# more spaces than pages never become blanks before the name, and the last page
# is shown full. Then "?" typed at "-- Mais --" starts the path change, and in a
# directory of 5,000 ROMs a letter typed at a page ends the listing and begins
# the name.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup

few="$E2E_DIR/my roms"
many="$E2E_DIR/muitas roms"
mkdir -p "$few" "$many"
for i in $(seq -w 0 36); do : >"$few/Jogo $i - Aventura (Mundo).gb"; done
(cd "$many" && for i in $(seq -w 0 4999); do : >"Jogo $i (Mundo).gb"; done)
# The DOS form a user would type: "C:" for the root, "\" between the parts, all in
# capitals.
dos_caps() { local path="${1^^}"; echo "C:${path//\//\\}"; }
printf '"%s\\"\r\n' "$(dos_caps "$few")" >"$E2E_DIR/path.cfg"

# Pixels inside glyphs: the "■" of "Escolher rom" and of "■EXECUTAR"; the left
# stem of the "N" of the name prompt (row 4); the first letter of row 6; the
# first "-" of "-- Mais --" (row 30); the "n" of the stand-in's output.
name_prompt=(9 55)
row6=(9 86)
more_prompt=(3 473)
nirk_output=(1 57)

open_rom_screen() {
  e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not appear"
  e2e_click "${rom_mark[@]}"
  e2e_wait_pixel "${rom_mark[@]}" "$BLUE" 20 || e2e_fail "the ROM screen did not open"
}

launch() {
  e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "the main menu did not come back"
  e2e_click "${run_mark[@]}"
  e2e_wait_nirk_record
  e2e_wait_pixel "${nirk_output[@]}" "$GREY" 20 || e2e_fail "nirk's output was not shown"
}

restart() {
  local back=0
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    e2e_key space
    if e2e_wait_pixel "${nirk_output[@]}" "$BLACK" 2 2>/dev/null; then back=1; break; fi
  done
  [ "$back" = 1 ] || e2e_fail "no restart after a key"
}

e2e_start_vanto

# 37 ROMs: one wait, then four spaces where one was needed.
open_rom_screen
e2e_shows "${more_prompt[@]}" "$GREY" 20 "the listing of 37 ROMs did not wait at -- Mais --"
e2e_shot listing_37_first_page
e2e_key space space space space
e2e_shows "${name_prompt[@]}" "$GREY" 20 "the name prompt after the listing"
e2e_shows "${more_prompt[@]}" "$BLACK" 5 "the wiped -- Mais --"
e2e_shot listing_37_last_page
e2e_type "zzz"
e2e_key Return
launch
got="$(e2e_nirk_first_arg 1)"
[ "$got" = "$few/zzz.*" ] || e2e_fail "nirk got '$got', expected '$few/zzz.*'"
[ "$(cat "$E2E_DIR/path.cfg")" = "$(printf '"%s\\"\r' "$(dos_caps "$few")")" ] ||
  e2e_fail "path.cfg was changed: $(od -c "$E2E_DIR/path.cfg")"
restart

# "?" at "-- Mais --" is the path change.
open_rom_screen
e2e_shows "${more_prompt[@]}" "$GREY" 20 "the listing did not wait at -- Mais --"
e2e_type "?"
e2e_key Return
e2e_shows "${row6[@]}" "$GREY" 20 "the path prompt after \"?\" at the page"
e2e_type "$(dos_caps "$many")"
e2e_key Return
# 5,000 ROMs: a few pages, then a letter that begins the name.
e2e_shows "${more_prompt[@]}" "$GREY" 30 "the listing of 5,000 ROMs did not wait"
e2e_shot listing_5000_first_page
e2e_key space Return space
e2e_shows "${more_prompt[@]}" "$GREY" 10 "a later page of 5,000 ROMs"
e2e_shot listing_5000_later_page
e2e_type "jogo 4999"
e2e_shows "${name_prompt[@]}" "$GREY" 20 "the name prompt after a letter at the page"
e2e_shot listing_5000_typed_at_the_page
e2e_key Return
launch
got="$(e2e_nirk_first_arg 2)"
[ "$got" = "$many/jogo 4999.*" ] || e2e_fail "nirk got '$got', expected '$many/jogo 4999.*'"
echo "PASS"
