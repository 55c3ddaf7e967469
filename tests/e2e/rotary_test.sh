#!/usr/bin/env bash
# End-to-end tests of the rotary model through the VST3 bundle: with the
# rotary off both channels are the same; a steady sine shows the Doppler
# sidebands and the amplitude modulation of the horn and of the drum at their
# slow and fast rates; switching slow -> fast ramps each rotor over its own
# ramp time.
#
# usage: rotary_test.sh <path/to/zel-render> <path/to/ZelRotary.vst3>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_start "<zel-render> <ZelRotary.vst3>" 2 "$@"
e2e_need_analysis

# Reverb Level 0 throughout: the reverb adds nothing and both outputs are the
# rotary model's alone.
dry=(--set rev_lv=0)

# --- rotary off: one signal on both channels ------------------------------
echo "left and right"
render --signal chord:2 "${dry[@]}" --set rot_sw=0 --out off.wav
measure "rotary off, largest |left - right|" lrdiff off.wav --expect 0:0
render --signal chord:2 "${dry[@]}" --out on.wav
measure "rotary on, largest |left - right|" lrdiff on.wav --expect 0.01:

# --- steady speeds ---------------------------------------------------------
# At the table defaults the horn turns at 0.773 rev/s slow and 6.927 fast, the
# drum at 0.723 and 6.425. Balance 127 feeds the horn alone (a 1 kHz sine),
# Balance 0 the drum alone (a 200 Hz sine), so that each spectrum holds the
# lines of one rotor. The analysis starts at 3 s, after the start-up ramp
# (the drum needs up to 5.4 s from rest to fast, hence 8 s for it).
# Tolerance 0.2 %: the speed hovers within one step (1e-4 rev/s) of its
# target and the angle accumulates in single precision (measured within
# 0.01 %); a 12 to 17 s window places a line to a few mHz.
# rotor | speed | settings | carrier | start s | expected rev/s
while IFS='|' read -r rotor speed settings carrier start rate; do
    [[ -z "$rotor" ]] && continue
    read -ra extra <<< "$settings"
    render --signal "sine:$carrier:20:0.5" "${dry[@]}" "${extra[@]}" --out steady.wav
    lo=$("$PY" -c "print($rate * 0.998)")
    hi=$("$PY" -c "print($rate * 1.002)")
    echo "$rotor $speed (expected $rate rev/s)"
    # The Doppler shift of the horn and the moving comb of the drum repeat
    # once a turn: the spectrum is a comb of lines spaced by the rotation rate
    # around the carrier.
    measure "$rotor $speed sidebands" sidebands steady.wav --carrier "$carrier" --start "$start" --expect "$lo:$hi"
    measure "$rotor $speed amplitude modulation" amrate steady.wav --start "$start" --search 0.3:10 --expect "$lo:$hi"
done <<'CASES'
horn|slow|--set rot_bl=127|1000|3|0.773031
horn|fast|--set rot_bl=127 --set rot_sf=1|1000|3|6.927165
drum|slow|--set rot_bl=0|200|8|0.722835
drum|fast|--set rot_bl=0 --set rot_sf=1|200|8|6.425197
CASES

# --- slow -> fast ------------------------------------------------------------
# A full slow -> fast change takes Horn Up (1.076 s) for the horn and Bass Up
# (5.380 s) for the drum, at a steady acceleration.
echo "horn, slow -> fast at 3 s"
render --signal sine:1000:8:0.5 "${dry[@]}" --set rot_bl=127 --set-at 132300:rot_sf=1 --out horn_ramp.wav
# The rate is read turn by turn: 0.773 before, 6.927 after. A turn's rate is
# its mean speed, placed at its middle; turns last 0.14 to 1.3 s, so the
# figures are allowed 0.15 s either way of the steady ramp's: 50 % of the fast
# rate at 0.47 s, 95 % at 1.02 s.
measure "horn, time to 50 % of fast (s)" turns horn_ramp.wav --start 0.5 --mark 3 --level 0.5 --expect 0.32:0.62
measure "horn, time to 95 % of fast (s)" turns horn_ramp.wav --start 0.5 --mark 3 --level 0.95 --expect 0.87:1.25

echo "drum, slow -> fast at 3 s"
render --signal sine:200:16:0.5 "${dry[@]}" --set rot_bl=0 --set-at 132300:rot_sf=1 --out drum_ramp.wav
# The drum's envelope is too shallow to count turns; its modulation rate is
# read in 1 s windows during the ramp instead. The rate at a window's middle
# t s after the switch is 0.723 + 5.702 x t / 5.380; over a window it moves
# by 1.06 Hz, and the tolerance of 0.3 Hz stays well inside that spread.
# window s | expected rev/s
while IFS='|' read -r window rate; do
    lo=$("$PY" -c "print($rate - 0.3)")
    hi=$("$PY" -c "print($rate + 0.3)")
    measure "drum, ${window} s (expected $rate)" amrate drum_ramp.wav --start "${window%:*}" --end "${window#*:}" \
        --search 0.3:10 --expect "$lo:$hi"
done <<'CASES'
3.5:4.5|1.783
5:6|3.373
6.5:7.5|4.962
CASES
measure "drum, after the ramp (expected 6.425)" amrate drum_ramp.wav --start 9 --search 0.3:10 --expect 6.412:6.438

e2e_finish "all rotary checks passed"
