#!/usr/bin/env bash
# A click on the close box plays the block drops and ends the program with
# status 0. Tests do not time the drops: a busy machine runs the console behind
# its clock.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_vanto

# Wait for the menu over the title scene's last frame.
e2e_wait_pixel 268 440 FFFF55 20
clicked=$(date +%s%N)
e2e_click 619 7
status=$(e2e_wait_exit 60) || e2e_fail "the program did not end after the close box"
echo "ended after $(( ($(date +%s%N) - clicked) / 1000000 )) ms"
[[ "$status" == 0 ]] || e2e_fail "vanto ended with status '$status' after the close box"
