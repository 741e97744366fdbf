#!/usr/bin/env bash
# The game's own window, from a click on "■EXECUTAR": nirk opens a window named
# with the ROM's header title, a key held in it reaches the game (the joypad echo
# ROM plays its tone on the left while A is held, as SDL's disk driver records
# what the speakers get), Escape ends the game, the battery save is written
# beside the ROM, and a key brings the front-end back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

e2e_setup 1280x1024x24
rm -f "$E2E_DIR/bin/nirk"  # the nirk that comes with the build

roms="$E2E_DIR/roms"
mkdir -p "$roms"
"$VANTO_TEST_HELPERS/make_test_rom" "$roms/Eco.gb" joypad-save
printf '"%s/"\r\n' "$roms" >"$E2E_DIR/path.cfg"

audio="$E2E_DIR/audio.raw"
frame_bytes=4  # 16-bit stereo

e2e_start_vanto
e2e_choose_rom ECO
e2e_click "${run_mark[@]}"

# The game's window, by the title in the ROM's header.
game="$(e2e_game_window)" || e2e_fail "no window named VANTO TEST opened"
names="$(xprop -id "$game" WM_NAME _NET_WM_NAME)"
grep -q '^_NET_WM_NAME(.*) = "VANTO TEST"$' <<<"$names" || e2e_fail "game window names: $names"
xdotool windowfocus --sync "$game"
sleep_until_audio() {  # until the speakers have had $1 bytes
  for _ in $(seq 400); do
    [ "$(stat -c %s "$audio" 2>/dev/null || echo 0)" -ge "$1" ] && return 0
    sleep 0.05
  done
  e2e_fail "the speakers got no sound up to byte $1"
}
# RMS of one channel (1 left, 2 right) in a piece of the speakers' sound.
# One reader cuts the piece: "tail | head" would end tail with SIGPIPE once head
# has its bytes, and pipefail would take that for a failure.
channel_rms() {
  dd if="$audio" iflag=skip_bytes,count_bytes skip="$2" count="$3" status=none |
    sox -t raw -r 48000 -e signed-integer -b 16 -c 2 - -n remix "$1" stat 2>&1 |
    sed -n 's/^RMS *amplitude: *//p'
}
loud() { awk -v v="$1" 'BEGIN { exit !(v > 0.05) }'; }

# Silent before the key: the game plays its tone nowhere.
sleep_until_audio $((48000 * frame_bytes / 2))
before=$(stat -c %s "$audio")
before=$((before - before % frame_bytes))
piece=$((48000 * frame_bytes / 4))  # a quarter of a second
left="$(channel_rms 1 $((before - piece)) "$piece")"
loud "$left" && e2e_fail "the left speaker plays ($left) before A is held"

xdotool keydown --window "$game" x
# What the speakers got from a quarter of a second after the key on.
sleep_until_audio $((before + 2 * piece))
left="$(channel_rms 1 $((before + piece)) "$piece")"
right="$(channel_rms 2 $((before + piece)) "$piece")"
xdotool keyup --window "$game" x
loud "$left" || e2e_fail "A held: the left speaker's RMS is $left, no tone"
loud "$right" && e2e_fail "A held: the right speaker plays too ($right)"
e2e_shot game_window

# Resized, the frame keeps its whole factor, centred with black bars: in
# 1100x700 the 320x200 frame at scale 3 lies at (70,50), and the game's
# 160x144 screen in it from (310,134) to (789,565).
xdotool windowsize --sync "$game" 1100 700
read -r gx gy < <(xdotool getwindowgeometry --shell "$game" | sed -n 's/^[XY]=//p' | paste -sd' ')
corner_ok=0
for _ in $(seq 100); do
  if [ "$(e2e_screen_colour $((gx + 310)) $((gy + 134)))" != 000000 ] &&
    [ "$(e2e_screen_colour $((gx + 789)) $((gy + 565)))" != 000000 ] &&
    [ "$(e2e_screen_colour $((gx + 309)) $((gy + 134)))" = 000000 ] &&
    [ "$(e2e_screen_colour $((gx + 310)) $((gy + 133)))" = 000000 ]; then
    corner_ok=1
    break
  fi
  sleep 0.05
done
[ "$corner_ok" = 1 ] || e2e_fail "after the resize the game's screen is not at (310,134)-(789,565)"
[ "$(e2e_screen_colour $((gx + 5)) $((gy + 5)))" = 000000 ] || e2e_fail "the bar at (5,5) is not black"

xdotool key --window "$game" Escape
for _ in $(seq 200); do
  [ -z "$(xdotool search --name '^VANTO TEST$' 2>/dev/null || true)" ] && break
  sleep 0.05
done
e2e_wait_file "$roms/Eco.sav" 10 || e2e_fail "no battery save beside the ROM after Escape"
size="$(stat -c %s "$roms/Eco.sav")"
[ "$size" = 8192 ] || e2e_fail "the save is $size bytes, not the cartridge's 8 KiB"

e2e_key_awaited
e2e_key space
e2e_wait_pixel "${run_mark[@]}" "$YELLOW" 60 || e2e_fail "a key did not bring the menu back"
echo "PASS: $E2E_NAME"
