#!/usr/bin/env bash
# The tones of tones_e2e.sh with the window at scale 2 (1280x960).
TONES_SCREEN=1400x1000x24
source "$(dirname "$0")/tones_e2e.sh"
