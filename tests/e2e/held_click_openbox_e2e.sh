#!/usr/bin/env bash
# A click held while the game's window appears, under a window manager that
# frames, places and focuses the windows: see held_click_rounds.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"  # e2e_setup changes the directory
source "$here/lib.sh"

e2e_setup
e2e_start_window_manager
source "$here/held_click_rounds.sh"
