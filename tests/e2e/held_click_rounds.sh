# shellcheck shell=bash
# The body of held_click_e2e.sh and held_click_openbox_e2e.sh: a click on
# "■EXECUTAR" held while the game's window appears over Vanto's, as a person's
# click is when the window opens quicker than the finger comes up. Three rounds
# of: the left button held 0.4 s over the window's appearance, Escape in the game,
# one click at "Tecle algo para continuar.", which must answer it. Then, with the
# pointer resting on "■EXECUTAR", the menu must not start the game by itself.
#
# The caller has run e2e_setup and, for a desktop's behaviour, started a window
# manager.

roms="$E2E_DIR/roms"
mkdir -p "$roms"
"$VANTO_TEST_HELPERS/make_test_rom" "$roms/Eco.gb"
printf '"%s/"\r\n' "$roms" >"$E2E_DIR/path.cfg"
rm -f "$E2E_DIR/bin/nirk"  # the nirk that comes with the build

hold_ms=400

now_ms() { date +%s%3N; }

nirk_running() { pgrep -P "$VANTO_PID" -x nirk >/dev/null; }

# A press of the left button where the pointer is, held until the game's window
# is on the screen and at least $hold_ms since the press; prints the window.
hold_over_game_window() {
  local pressed_at game
  pressed_at=$(now_ms)
  xdotool mousedown 1
  game="$(e2e_game_window 20)" || {
    xdotool mouseup 1
    e2e_fail "no game window while the button was held"
  }
  local left=$((pressed_at + hold_ms - $(now_ms)))
  [ "$left" -le 0 ] || sleep "$(awk -v ms="$left" 'BEGIN { printf "%.3f", ms / 1000 }')"
  xdotool mouseup 1
  echo "$game"
}

e2e_start_vanto
e2e_choose_rom ECO
e2e_move "${run_mark[@]}"

for round in 1 2 3; do
  game="$(hold_over_game_window)"
  xdotool windowfocus --sync "$game" 2>/dev/null || true
  xdotool key --window "$game" Escape
  deadline=$(($(now_ms) + 20000))
  while nirk_running; do
    [ "$(now_ms)" -lt "$deadline" ] || e2e_fail "round $round: the game did not end on Escape"
    sleep 0.05
  done
  e2e_key_awaited
  # One click where the pointer rests, held as long as a person's.
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  # The launch cleared the menu away: it is back only once the click was taken.
  e2e_menu_shown
done

# The pointer rests on "■EXECUTAR" and no button is down: for 5 s no game starts.
deadline=$(($(now_ms) + 5000))
while [ "$(now_ms)" -lt "$deadline" ]; do
  nirk_running && e2e_fail "the menu started the game without a press made at it"
  sleep 0.05
done
e2e_menu_shown
echo "PASS: $E2E_NAME"
