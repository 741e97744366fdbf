#!/usr/bin/env bash
# The video and advanced options screens in the real window: a mode, a background
# file with a blank, a typed value and two yes/no answers reach the emulator as
# the arguments their command line splits into.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Colours of the standard palette.

e2e_setup
rm -f "$NIRK_ARGS_FILE"
e2e_start_vanto

# The video screen: mode "360x144", then a background file typed with a blank.
e2e_menu_shown
e2e_click 331 23
e2e_shows 331 25 "$BLUE" 10 "CONFIGURAR VIDEO as the current item"
e2e_click 51 135                     # mode line "360x144"
e2e_shows 123 68 "$GREEN" 10 "the mode's label on row 5 from column 16"
e2e_click 51 214                     # "Trocar GIF de fundo"
e2e_shows 51 276 "$GREEN" 10 "the background prompt on row 18, in the mode's colour"
e2e_type "meu fundo.gif"
e2e_key Return
e2e_shows 113 246 "$GREEN" 10 "the background name on row 16 from column 15"
e2e_shot settings_video
e2e_click 51 343                     # "CONCLUIDO"

# The advanced options screen: a VBLANK frequency, CRC check off, capture on.
e2e_menu_shown
e2e_click 507 23
e2e_shows 507 25 "$BLUE" 10 "OPTIONS/SETUP as the current item"
e2e_click 403 103                    # "■Alterar" of row 7
e2e_shows 505 100 "$GREEN" 10 "the Hz prompt of row 7 from column 64"
e2e_type "59"
e2e_key Return
e2e_click 467 183                    # "■NAO" of row 12
e2e_shows 467 186 "$YELLOW" 10 "the NAO mark of row 12 in yellow"
e2e_click 403 199                    # "■SIM" of row 13
e2e_shows 403 202 "$YELLOW" 10 "the SIM mark of row 13 in yellow"
e2e_shot settings_options
e2e_click 51 343                     # "CONCLUIDO"

e2e_menu_shown
e2e_click 267 439                    # "■EXECUTAR"
e2e_wait_nirk_record

expected=$'-video\n2\n-background\nmeu fundo.gif\n-ifreq\n59\n-nocrc\n-csw\n--'
actual=$(cat "$NIRK_ARGS_FILE")
if [[ "$actual" != "$expected" ]]; then
  e2e_fail "nirk got:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
fi
echo "settings reached nirk"
