#!/usr/bin/env bash
# End-to-end tests of the studio reverb through the VST3 bundle: an impulse
# response shows the pre-delay to the frame and a tail whose reverberation
# time follows Decay.
#
# usage: reverb_test.sh <path/to/zel-render> <path/to/ZelRotary.vst3>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_start "<zel-render> <ZelRotary.vst3>" 2 "$@"
# The measurements assume the table's defaults.
ZR_SETUP=(--defaults)
e2e_need_analysis

# Rotary off: the impulse passes the chain dry in frame 0 and the reverb's
# wet signal is all that follows.
plain=(--set rot_sw=0)

# --- pre-delay ---------------------------------------------------------------
# The pre-delay line holds n = int((0.24 b^2 + 0.01) x 44100) frames and
# gives the impulse back n - 1 frames later; the low-pass section in front
# adds one frame. Nothing may reach the output in between (-600 dB is the
# helper's floor for exact zeros).
# Pre-Delay | wet onset frame
while IFS='|' read -r predelay onset; do
    render --signal impulse:1 "${plain[@]}" --set rev_pd="$predelay" --out pd.wav
    for channel in left right; do
        measure "Pre-Delay $predelay, $channel, before the onset" peak pd.wav --channel "$channel" \
            --from 1 --to "$onset" --expect=:-599
        measure "Pre-Delay $predelay, $channel, wet onset" onset pd.wav --channel "$channel" \
            --from 1 --threshold -200 --expect "$onset:$onset"
    done
done <<'CASES'
0|441
30|1031
127|11025
CASES

# --- reverberation time -----------------------------------------------------
# Measured on both outputs together, from frame 1 on (past the dry impulse).
# The expected figures come from the reverb measured alone; 10 % covers the
# fit over a single tail, whose modulated ring does not decay as a clean line.
# Decay | expected RT60 s
while IFS='|' read -r decay rt60; do
    render --signal impulse:30 "${plain[@]}" --set rev_dc="$decay" --out ir.wav
    lo=$("$PY" -c "print($rt60 * 0.9)")
    hi=$("$PY" -c "print($rt60 * 1.1)")
    measure "Decay $decay, RT60 (expected $rt60 s)" rt60 ir.wav --channel mix --from 1 --expect "$lo:$hi"
done <<'CASES'
0|1.06
64|2.09
127|11.8
CASES

e2e_finish "all reverb checks passed"
