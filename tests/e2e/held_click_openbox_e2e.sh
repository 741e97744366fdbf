#!/usr/bin/env bash
# A click held while the game's window appears, under a window manager that
# frames, places and focuses the windows: see held_click_rounds.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
e2e_start_window_manager
source "$(dirname "$0")/held_click_rounds.sh"
