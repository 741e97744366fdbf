#!/usr/bin/env bash
# "--help" and "--version" print and end at once, with status 0 and no display;
# any other argument is ignored and the program starts as usual.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

help="$(env -u DISPLAY -u WAYLAND_DISPLAY "$VANTO_BIN" --help)" || e2e_fail "--help did not end with 0"
grep -q '^Uso: vanto \[--help | --version\]$' <<<"$help" || e2e_fail "no usage line: $help"
grep -q '^  --version  mostra a versão e termina$' <<<"$help" || e2e_fail "no line for --version: $help"
grep -q 'path\.cfg' <<<"$help" || e2e_fail "the help does not name path.cfg: $help"
# The manual, installed or not yet: the page of the checkout is named too.
grep -q '^Veja vanto(6); antes de instalar: man -l data/vanto\.6$' <<<"$help" ||
  e2e_fail "the help does not name the manual: $help"

version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$VANTO_BIN" --version)" ||
  e2e_fail "--version did not end with 0"
grep -qE '^vanto versão [0-9]+\.[0-9]+[A-Z]*$' <<<"$version" || e2e_fail "no version line: $version"

e2e_setup 800x600x24
e2e_start_vanto "$VANTO_BIN" --bogus -x path.cfg
e2e_menu_shown
[ ! -s "$E2E_DIR/vanto.out" ] || e2e_fail "output for an ignored argument: $(cat "$E2E_DIR/vanto.out")"
echo "PASS: $E2E_NAME"
