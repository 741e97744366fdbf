#!/usr/bin/env bash
# A click held while the game's window appears, with no window manager: see
# held_click_rounds.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
source "$(dirname "$0")/held_click_rounds.sh"
