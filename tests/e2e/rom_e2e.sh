#!/usr/bin/env bash
# The ROM screen in the real window: the directory in path.cfg, written in the DOS
# form a user would write, and the name typed at the prompt reach the emulator as
# one host path with the ".*" pattern.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup

roms="$E2E_DIR/roms"
mkdir -p "$roms"
: >"$roms/MELDAX.gb"
: >"$roms/Tetris.GBC"
# "C:" stands for the root; the directories are separated by "\".
dos_dir="C:${roms//\//\\}\\"
printf '"%s"\r\n' "$dos_dir" >"$E2E_DIR/path.cfg"

# Pixels inside glyphs: the "■" of "Escolher rom" (row 2, column 4), of
# "■EXECUTAR" (row 28, column 34), and the "N" of the ROM-name prompt (row 4,
# column 2).
rom_mark=(27 25)
run_mark=(267 440)
prompt_pixel=(9 55)

e2e_start_vanto
e2e_wait_pixel "${run_mark[@]}" FFFF55 60 || e2e_fail "the main menu did not appear"
e2e_click "${rom_mark[@]}"
e2e_wait_pixel "${rom_mark[@]}" 0000AA 20 || e2e_fail "the ROM screen did not open"
e2e_wait_pixel "${prompt_pixel[@]}" AAAAAA 20 || e2e_fail "the ROM-name prompt did not appear"
e2e_shot rom_screen
e2e_type "MELDAX"
e2e_key Return

e2e_wait_pixel "${run_mark[@]}" FFFF55 60 || e2e_fail "the main menu did not come back"
e2e_click "${run_mark[@]}"
e2e_wait_file "$NIRK_ARGS_FILE" 20 || e2e_fail "nirk was not started"
for _ in $(seq 50); do grep -qx -- '--' "$NIRK_ARGS_FILE" && break; sleep 0.1; done
e2e_shot rom_launch

first_arg="$(head -n1 "$NIRK_ARGS_FILE")"
expected="$roms/MELDAX.*"
[ "$first_arg" = "$expected" ] || e2e_fail "nirk got '$first_arg', expected '$expected'"
[ "$(cat "$E2E_DIR/path.cfg")" = "$(printf '"%s"\r' "$dos_dir")" ] ||
  e2e_fail "path.cfg was changed"
echo "PASS: nirk got $first_arg"
