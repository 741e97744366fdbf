#!/usr/bin/env bash
# With too few file descriptors to open a display (ulimit -n 8), Vanto and nirk
# say so, in Portuguese, with status 1: the display is there, so neither says
# there is none.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
nirk="$(dirname "$VANTO_BIN")/bin/nirk"
"$VANTO_TEST_HELPERS/make_test_rom" "$E2E_DIR/Quest.gb" plain

for program in vanto nirk; do
  status=0
  if [ "$program" = vanto ]; then
    (ulimit -n 8 && exec "$VANTO_BIN") >"$E2E_DIR/out" 2>&1 || status=$?
  else
    (ulimit -n 8 && exec "$nirk" "$E2E_DIR/Quest.gb") >"$E2E_DIR/out" 2>&1 || status=$?
  fi
  out="$(cat "$E2E_DIR/out")"
  [ "$status" = 1 ] || e2e_fail "$program ended with $status: $out"
  grep -q "não foi possível abrir o display $DISPLAY: Arquivos abertos demais" <<<"$out" ||
    e2e_fail "$program did not say the descriptors ran out: $out"
  grep -q 'não há display' <<<"$out" && e2e_fail "$program said there is no display: $out"
done
echo "PASS: $E2E_NAME"
