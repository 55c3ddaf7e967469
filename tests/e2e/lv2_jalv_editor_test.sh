#!/usr/bin/env bash
# The editor's BYPASS in an LV2 host: jalv (its GTK front end) runs the
# bundle with the plug-in's own editor on a private JACK server with a dummy
# driver; a click on the editor's BYPASS while a metronome plays through it
# turns the effect off, after which the output is the input bit for bit
# (48 kHz, captured as 32-bit PCM in the same JACK cycle), and the host hears
# of the new value. JUCE's LV2 editor writes the parameter in the plug-in
# itself, which reports it to the host as a patch:Set on its output.
#
# The script runs itself on a display of its own, so that no other window
# can take the click.
#
# usage: lv2_jalv_editor_test.sh <folder holding ZelRotary.lv2> <plug-in URI>
set -uo pipefail

if [[ -z "${ZEL_OWN_DISPLAY:-}" ]]; then
    export ZEL_OWN_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1400x1100x24" \
        sh -c 'openbox >/dev/null 2>&1 & sleep 1; exec bash "$0" "$@"' "$0" "$@"
fi

source "$(dirname "$(realpath "$0")")/common.sh"
export LV2_PATH=$(realpath "${1:-}")
URI=${2:-}
e2e_start "<LV2 folder> <plug-in URI>" 2 "$@"

pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
started() { pids+=("$!"); }

# A server of our own; clients must not start a default one while it comes up.
export JACK_DEFAULT_SERVER="zel-editor-$$" JACK_NO_START_SERVER=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > jackd.log 2>&1 &
started
for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

# -d: jalv logs the messages between the plug-in and its UI.
stdbuf -oL jalv.gtk3 -d -n zr "$URI" > jalv.log 2>&1 &
started
jack_metro -n metro -b 240 -f 880 -A 0.5 -D 100 > /dev/null 2>&1 &
started

# The editor is the 680 x 229 window inside jalv's.
editor=""
for _ in $(seq 100); do
    editor=$(xwininfo -root -tree 2>/dev/null | awk '/ 680x229\+0\+0 / && /has no name/ { id = $1 } END { print id }')
    [[ -n "$editor" ]] && jack_lsp 2>/dev/null | grep -q '^zr:audio_out_1$' && break
    sleep 0.1
done
if [[ -z "$editor" ]]; then
    fail "jalv shows no editor: $(tail -3 jalv.log)"
    e2e_finish ""
fi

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
differs = [i for i in range(frames) if left[i] != x[i] or right[i] != x[i]]
last = differs[-1] if differs else -1
sounding_after = sum(1 for i in range(last + 1, frames) if x[i] != 0)
print(f"{len(differs)} of {frames} frames differ, the last at {last / rate:.3f} s; "
      f"{sounding_after} sounding frames after it are the input bit for bit")
# The click lands after the first half second: the effect is heard before
# it, and from there on (at least the last second) the output is the input.
if sum(1 for i in differs if i < rate // 4) < rate // 8:
    sys.exit("the effect was not heard before the click")
if last > frames - rate or sounding_after < rate // 4:
    sys.exit("the output does not follow the input after the click")
PY

# The host is told, so that it can show and record the change.
awk '/^## / { plugin = /Plugin => UI/ } plugin && /glb_byp/ { named = 1 } named && /patch:value "1.0"/ { ok = 1 }
     /^## / { named = 0 } END { exit !ok }' jalv.log || fail "jalv was not told of BYPASS 1"

e2e_finish "the editor's BYPASS passes the input bit for bit in jalv"
