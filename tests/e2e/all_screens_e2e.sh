#!/usr/bin/env bash
# All four settings screens used in the real window, one after the other, as a
# user clicks and types: ROM name MELDAX, stereo inverted with volume 12, the
# 360x144 video mode, the ROM CRC check off and the background capture on. The
# emulator gets the arguments that command line splits into.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
roms="$E2E_DIR/ROMS"
mkdir -p "$roms"
: >"$roms/MELDAX.gb"
# "C:" stands for the root; the directories are separated by "\".
printf '"C:%s\\"\r\n' "${roms//\//\\}" >"$E2E_DIR/path.cfg"
rm -f "$NIRK_ARGS_FILE"
e2e_start_vanto

# The ROM screen: the name typed at its prompt.
e2e_menu_shown
e2e_click 27 23
e2e_shows 27 25 "$BLUE" 10 "ESCOLHER ROM as the current item"
e2e_shows 9 55 "$GREY" 20 "the N of the ROM-name prompt, row 4"
e2e_type "MELDAX"
e2e_key Return

# The sound screen: stereo inverted, then the volume 12.
e2e_menu_shown
e2e_click 171 23
e2e_shows 171 25 "$BLUE" 10 "CONFIGURAR SOM as the current item"
e2e_click 291 103 # stereo "■INVERTIDO"
e2e_shows 291 103 "$WHITE" 10 "the INVERTIDO mark of row 7 in white"
e2e_click 195 135 # volume "■ALTERAR"
e2e_shows 9 197 "$GREEN" 10 "the V of the volume prompt, row 13"
e2e_type "12"
e2e_key Return
e2e_shows 84 136 "$GREEN" 10 "the 1 of the volume (12) on row 9"
e2e_shot all_screens_sound
e2e_click 195 167 # "■CONTINUAR"

# The video screen: mode "360x144".
e2e_menu_shown
e2e_click 331 23
e2e_shows 331 25 "$BLUE" 10 "CONFIGURAR VIDEO as the current item"
e2e_click 51 135 # mode line "360x144"
e2e_shows 123 68 "$GREEN" 10 "the mode's label on row 5 from column 16"
e2e_click 51 343 # "CONCLUIDO"

# The advanced options screen: CRC check off, background capture on.
e2e_menu_shown
e2e_click 507 23
e2e_shows 507 25 "$BLUE" 10 "OPTIONS/SETUP as the current item"
e2e_click 467 183 # "■NAO" of row 12
e2e_shows 467 186 "$YELLOW" 10 "the NAO mark of row 12 in yellow"
e2e_click 403 199 # "■SIM" of row 13
e2e_shows 403 202 "$YELLOW" 10 "the SIM mark of row 13 in yellow"
e2e_click 51 343 # "CONCLUIDO"

e2e_menu_shown
e2e_click 267 439 # "■EXECUTAR"
e2e_wait_nirk_record
e2e_shot all_screens_launch

expected="$roms/MELDAX.*"$'\n-stereo\n2\n-volume\n12\n-video\n2\n-nocrc\n-csw\n--'
actual=$(cat "$NIRK_ARGS_FILE")
if [[ "$actual" != "$expected" ]]; then
  e2e_fail "nirk got:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
fi
echo "all screens reached nirk"
