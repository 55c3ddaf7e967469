#!/usr/bin/env bash
# End-to-end tests of the output stage through the VST3 bundle: the soft
# limiter holds every output sample inside +-1.0, Volume 0 leaves the signal
# far down but not silent, and a Volume jump is smoothed without a step.
#
# usage: output_stage_test.sh <path/to/zel-render> <path/to/ZelRotary.vst3>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_start "<zel-render> <ZelRotary.vst3>" 2 "$@"
# The measurements assume the table's defaults.
ZR_SETUP=(--defaults)
e2e_need_analysis

# Rotary off and reverb Level 0 leave the output stage alone on the path: a
# sine of amplitude a on both inputs reaches it as a (the sum of the two,
# halved), and small signals leave with gain 0.75 x the smoothed volume gain.
plain=(--set rot_sw=0 --set rev_lv=0)

# --- the limiter: never beyond +-1.0 --------------------------------------
echo "output bound at Volume 127"
# Full scale through the plain path: c = 0.5 x 1.000099 at the crest, so the
# curve 1.5c - 0.5c^3 gives 0.68755.
render --signal sine:1000:2:1 --set veq_vol=127 "${plain[@]}" --out plain.wav
measure "full-scale sine, plain path" maxabs plain.wav --expect 0.6875:0.6876
# With the rotary model (horn levels up to 3.2) and the reverb at full level
# the stage is driven far past its knee: the output reaches the bound exactly
# and never passes it.
# label | signal
while IFS='|' read -r label signal; do
    render --signal "$signal" --set veq_vol=127 --set rev_lv=127 --out hot.wav
    measure "$label, rotary and full reverb" maxabs hot.wav --expect 1:1
done <<'CASES'
full-scale sine|sine:1000:2:1
full-scale noise|noise:2:1
CASES

# --- Volume 0 is far down, not silent -------------------------------------
echo "Volume 0 against the input"
"$ZR" --generate sine:1000:2:0.1 --out in.wav 2> /dev/null || fail "--generate"
# The smoothed gain settles at 0.99e-6 / 0.01 = 9.9e-5 at Volume 0 (its
# denormal offset), so the output is 0.75 x 9.9e-5 of the input: -82.59 dB.
# Tolerance 0.05 dB: at amplitude 0.1 the limiter's cubic term is below
# 1e-10 and the gain settles to single-precision accuracy after 0.1 s.
render --in in.wav --no-tail --set veq_vol=0 "${plain[@]}" --out vol0.wav
measure "Volume 0, RMS re input (dB)" rms vol0.wav --ref in.wav --start 0.1 --expect=-82.64:-82.54
# Volume 127 for comparison: 0.75 x 1.000099, -2.50 dB (the cubic term of the
# curve takes another 0.007 dB at this level).
render --in in.wav --no-tail --set veq_vol=127 "${plain[@]}" --out vol127.wav
measure "Volume 127, RMS re input (dB)" rms vol127.wav --ref in.wav --start 0.1 --expect=-2.55:-2.45

# --- a Volume jump without a step ------------------------------------------
echo "Volume 0 -> 127 at frame 22025"
# 441 Hz has a period of exactly 100 frames and its crest falls on frame
# 22025: an unsmoothed jump there would step the output by 0.6875 at once.
"$ZR" --generate sine:441:1:1 --out crest.wav 2> /dev/null || fail "--generate"
render --in crest.wav --no-tail --set veq_vol=0 "${plain[@]}" --set-at 22025:veq_vol=127 --out jump.wav
render --in crest.wav --no-tail --set veq_vol=127 "${plain[@]}" --out steady.wav
steady_step=$(value step steady.wav --from 21800 --to 24000)
echo "  steady sine at Volume 127, largest step: $steady_step"
# The gain rises by at most 1 % of the jump per frame, and does so at the
# crest where the sine itself stands still: the largest step around the jump
# stays that of the steady sine (2 % margin for the two adding up elsewhere).
measure "jump, largest step" step jump.wav --from 21800 --to 24000 \
    --expect ":$("$PY" -c "print($steady_step * 1.02)")"
# 99 % of the jump in ln(0.01) / ln(0.99) = 458 frames. Amplitude 0.1 keeps the
# limiter linear so that the output ratio is the gain ratio; the ratio is read
# only near the crests, which can show the crossing up to a third of a period
# (33 frames) early.
"$ZR" --generate sine:441:1:0.1 --out small.wav 2> /dev/null || fail "--generate"
render --in small.wav --no-tail --set veq_vol=0 "${plain[@]}" --set-at 22025:veq_vol=127 --out jump_small.wav
render --in small.wav --no-tail --set veq_vol=127 "${plain[@]}" --out steady_small.wav
measure "jump, frames to 99 %" settle jump_small.wav --ref steady_small.wav --from 22025 --to 26000 \
    --level 0.99 --expect 420:465

e2e_finish "all output stage checks passed"
