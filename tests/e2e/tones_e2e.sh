#!/usr/bin/env bash
# Tones through SDL's disk audio driver, measured with sox: each tone is exactly
# its number of samples long, tones queued back to back join without a gap, and a
# silence between tones keeps its length. The probe plays 0.5 s of 440 Hz and
# 0.25 s of 880 Hz back to back, waits 0.25 s, then plays 0.2 s of 660 Hz and one
# timer tick (1/18.2 s) of 1000 Hz back to back. Without any sound device the
# same sequence plays silently to its end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

RATE=44100
# The window's scale changes how long each look at the raster takes; the tones
# must not care. tones_scale2_e2e.sh runs this at scale 2.
e2e_setup "${TONES_SCREEN:-800x600x24}"
e2e_start_vanto "$VANTO_SDL_PROBE" tones
echo "window: $(e2e_window_size)"
status="$(e2e_wait_exit 30)" || e2e_fail "the probe did not end"
[ "$status" = 0 ] || e2e_fail "probe status $status"
[ -s "$SDL_DISKAUDIOFILE" ] || e2e_fail "no sound was written"

# The runs of sound and silence, in samples, and in each sound run where the wave
# changes frequency (by the length of its half periods).
sox -t raw -r "$RATE" -e signed-integer -b 16 -c 1 "$SDL_DISKAUDIOFILE" -t dat - |
  awk '!/^;/ { print ($2 == 0 ? 0 : ($2 > 0 ? 1 : -1)) }' >"$E2E_DIR/signs"
runs="$(awk '
  { if (NR == 1 || ($1 != 0) != sounding) {
      if (NR > 1) print (sounding ? "sound " : "silence ") n
      sounding = ($1 != 0); n = 0
    }
    n++ }
  END { print (sounding ? "sound " : "silence ") n }' "$E2E_DIR/signs" | sed '1{/^silence/d}' | sed '${/^silence/d}')"
echo "runs: $(tr '\n' ' ' <<<"$runs")"

expect_runs=(
  "sound $((22050 + 11025))"
  "silence"
  "sound $((8820 + 2423))"
)
mapfile -t got <<<"$runs"
[ ${#got[@]} = 3 ] || e2e_fail "expected sound, silence, sound; got: ${got[*]}"
[ "${got[0]}" = "${expect_runs[0]}" ] || e2e_fail "first run: ${got[0]}, expected ${expect_runs[0]}"
[ "${got[2]}" = "${expect_runs[2]}" ] || e2e_fail "second run: ${got[2]}, expected ${expect_runs[2]}"
gap="${got[1]#silence }"
# The silence follows the console clock, which the window holds to the wall
# clock; a busy machine may stretch it, never shrink it below the console's.
[ "$gap" -ge 11020 ] && [ "$gap" -le $((11025 + RATE / 10)) ] ||
  e2e_fail "silence of $gap samples, expected 11025"

# Frequencies: the sign changes in each tone's samples.
start_of_sound="$(awk '$1 != 0 { print NR; exit }' "$E2E_DIR/signs")"
changes() { # FIRST_LINE COUNT
  awk -v first="$1" -v last=$(($1 + $2 - 1)) '
    NR >= first && NR <= last { if (NR > first && $1 != prev) c++; prev = $1 }
    END { print c + 0 }' "$E2E_DIR/signs"
}
check_tone() { # NAME FIRST COUNT HZ
  local got expected
  got="$(changes "$2" "$3")"
  expected=$(($3 * $4 * 2 / RATE))
  [ "$((got - expected))" -ge -2 ] && [ "$((got - expected))" -le 2 ] ||
    e2e_fail "$1: $got sign changes, expected about $expected"
  echo "$1: $3 samples ($(awk -v n="$3" -v r="$RATE" 'BEGIN { printf "%.4f", n / r }') s), $got sign changes"
}
check_tone "440 Hz" "$start_of_sound" 22050 440
check_tone "880 Hz" $((start_of_sound + 22050)) 11025 880
second="$((start_of_sound + 33075 + gap))"
check_tone "660 Hz" "$second" 8820 660
check_tone "1000 Hz" $((second + 8820)) 2423 1000
# No sound device at all: silent, and nothing fails.
SDL_AUDIODRIVER=no-such-driver e2e_start_vanto "$VANTO_SDL_PROBE" tones
status="$(e2e_wait_exit 30)" || e2e_fail "the probe did not end without a sound device"
[ "$status" = 0 ] || e2e_fail "probe status $status without a sound device"
grep -qx done "$E2E_DIR/vanto.out" || e2e_fail "the tones did not play to their end without a sound device"
# ALSA with nothing configured: the sound library's own lines are held back, and
# one line of ours says that there is no sound, however many tones try the card.
: >"$E2E_DIR/empty-alsa.conf"
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$E2E_DIR/empty-alsa.conf" e2e_start_vanto "$VANTO_SDL_PROBE" tones
status="$(e2e_wait_exit 30)" || e2e_fail "the probe did not end without a sound card"
[ "$status" = 0 ] || e2e_fail "probe status $status without a sound card"
grep -qx done "$E2E_DIR/vanto.out" || e2e_fail "the tones did not play to their end without a sound card"
[ "$(cat "$E2E_DIR/vanto.err")" = "vanto: Sem som: nenhum dispositivo de som pôde ser aberto" ] ||
  e2e_fail "standard error without a sound card: $(cat "$E2E_DIR/vanto.err")"

echo "silence: $gap samples ($(awk -v n="$gap" -v r="$RATE" 'BEGIN { printf "%.4f", n / r }') s)"
echo "PASS: $E2E_NAME"
