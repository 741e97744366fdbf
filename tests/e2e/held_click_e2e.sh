#!/usr/bin/env bash
# A click held while the game's window appears, with no window manager: see
# held_click_rounds.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"  # e2e_setup changes the directory
source "$here/lib.sh"

e2e_setup
source "$here/held_click_rounds.sh"
