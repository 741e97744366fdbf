#!/usr/bin/env bash
# The title scene plays in the real window, phase after phase, and the main menu
# appears over its last frame.
set -euo pipefail
source "$(dirname "$0")/lib.sh"


e2e_setup
e2e_start_vanto
started=$(date +%s%N)

# The fighters stand: the right one's yellow head.
e2e_wait_pixel 545 145 "$YELLOW" 10
# They wind up: the left fighter's upper fist, drawn only in that phase.
e2e_wait_pixel 65 195 "$WHITE" 10
# The scene takes about six seconds; then the yellow mark of "■EXECUTAR".
e2e_wait_pixel 268 440 "$YELLOW" 20
echo "menu after $(( ($(date +%s%N) - started) / 1000000 )) ms"
# The last frame is still there under the menu: the left fighter's open mouth,
# and the band the right fireball wiped is black.
e2e_wait_pixel 103 168 "$YELLOW" 2
e2e_wait_pixel 300 210 "$BLACK" 2
e2e_shot title_menu_over_scene
