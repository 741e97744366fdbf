#!/usr/bin/env bash
# Escape held a little long to end a game: the keyboard's repeat goes on sending
# presses after the game's window has closed, to Vanto's window, which never
# heard the first one. Until the key is let go none of them, nor any other key,
# answers "Tecle algo para continuar."; the first key after it does.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup
roms="$E2E_DIR/roms"
mkdir -p "$roms"
"$VANTO_TEST_HELPERS/make_test_rom" "$roms/Eco.gb"
printf '"%s/"\r\n' "$roms" >"$E2E_DIR/path.cfg"
rm -f "$E2E_DIR/bin/nirk"  # the nirk that comes with the build

hint=(436 470)      # the stem of the "T" of "Tecle algo para continuar."

now_ms() { date +%s%3N; }

e2e_start_vanto
e2e_choose_rom ECO
e2e_click "${run_mark[@]}"
game="$(e2e_game_window 20)" || e2e_fail "no game window opened"
xdotool windowfocus --sync "$game" 2>/dev/null || true

# Escape down in the game's window, held well past the repeat's delay after the
# game has ended.
xdotool keydown --window "$game" Escape
deadline=$(($(now_ms) + 20000))
while pgrep -P "$VANTO_PID" -x nirk >/dev/null; do
  [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "the game did not end on Escape"
  sleep 0.05
done
e2e_key_awaited
sleep 1.5
xdotool keyup Escape

# The title scene clears the screen at once when the hint is answered: the hint
# still shows once the key is up and the repeats sent before it were read.
e2e_shows "${hint[@]}" AAAAAA 1 "the hint after Escape was let go"
deadline=$(($(now_ms) + 1000))
while [ "$(now_ms)" -lt "$deadline" ]; do
  [ "$(_e2e_pixel "${hint[@]}")" = AAAAAA ] || e2e_fail "a repeat of the held Escape answered the hint"
done
e2e_key space
e2e_menu_shown
echo "PASS: $E2E_NAME"
