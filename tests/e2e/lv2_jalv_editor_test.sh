#!/usr/bin/env bash
# The editor's BYPASS in an LV2 host: jalv (its GTK front end) runs the
# bundle with the plug-in's own editor on a private JACK server with a dummy
# driver; a click on the editor's BYPASS while a metronome plays through it
# turns the effect off, after which the output is the input bit for bit
# (48 kHz, captured as 32-bit PCM in the same JACK cycle; in a cycle that
# JACK cuts short on a busy machine the capture holds an older block, which
# must still be input verbatim, never the effect), and the host hears
# of the new value. JUCE's LV2 editor writes the parameter in the plug-in
# itself, which reports it to the host as a patch:Set on its output.
#
# The script runs itself on a display of its own, so that no other window
# can take the click.
#
# usage: lv2_jalv_editor_test.sh <folder holding ZelRotary.lv2> <plug-in URI>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_own_display "$@"
e2e_start "<LV2 folder> <plug-in URI>" 2 "$@"

e2e_start_jack editor

# -d: jalv logs the messages between the plug-in and its UI.
e2e_start_jalv -d
e2e_start_metro
e2e_wait_editor

for ch in 1 2; do jack_connect metro:240_bpm "zr:audio_in_$ch" || fail "connecting zr:audio_in_$ch"; done
jack_rec -f capture.wav -d 4 -b 32 metro:240_bpm zr:audio_out_1 zr:audio_out_2 > /dev/null 2>&1 &
rec=$!
# Click once the capture holds half a second (three 32-bit channels), however
# late a busy machine starts it.
for _ in $(seq 100); do
    (($(stat -c %s capture.wav 2>/dev/null || echo 0) > 48000 * 12 / 2)) && break
    sleep 0.05
done
# The BYPASS button's middle, in the editor's own pixels.
xdotool mousemove --window "$editor" 572 27 click 1 || fail "clicking BYPASS"
wait "$rec" || fail "jack_rec"

python3 - capture.wav <<'PY' || fail "the output after the click is not the input"
import array, sys, wave
w = wave.open(sys.argv[1])
rate, frames = w.getframerate(), w.getnframes()
data = array.array("i", w.readframes(frames))
x, left, right = data[0::3], data[1::3], data[2::3]
period = 1024  # the JACK period: the unit of the capture's cycles

# Where each four sounding input samples occur, to find an output block
# among the input's blocks.
where = {}
for i in range(frames - 3):
    if x[i]:
        where.setdefault(tuple(x[i:i + 4]), []).append(i)

def own(a):
    return left[a:a + period] == x[a:a + period] and right[a:a + period] == x[a:a + period]

def some_input(a):
    block = left[a:a + period]
    if right[a:a + period] != block:
        return False
    j = next((k for k in range(len(block)) if block[k]), None)
    if j is None:
        return True
    return any(i >= j and x[i - j:i - j + len(block)] == block for i in where.get(tuple(block[j:j + 4]), []))

starts = range(0, frames, period)
effect = [a for a in starts if not own(a) and not some_input(a)]
after = effect[-1] + period if effect else 0
exact = sum(1 for a in starts if a >= after and own(a))
total = sum(1 for a in starts if a >= after)
sounding = sum(1 for i in range(after, frames) if x[i])
print(f"the effect is heard until {after / rate:.3f} s of {frames / rate:.1f} s; after it {exact} of {total} "
      f"cycles are their input bit for bit, the others older input blocks verbatim; {sounding} sounding frames")
# The click lands after the first half second: the effect is heard before
# it, and from there on (at least the last second) the output is the input.
if not effect or effect[0] > rate // 4:
    sys.exit("the effect was not heard before the click")
if after > frames - rate or sounding < rate // 4 or exact < total * 9 // 10:
    sys.exit("the output does not follow the input after the click")
PY

# The host is told, so that it can show and record the change.
awk '/^## / { plugin = /Plugin => UI/ } plugin && /glb_byp/ { named = 1 } named && /patch:value "1.0"/ { ok = 1 }
     /^## / { named = 0 } END { exit !ok }' jalv.log || fail "jalv was not told of BYPASS 1"

e2e_finish "the editor's BYPASS passes the input bit for bit in jalv"
