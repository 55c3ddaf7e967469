#!/usr/bin/env bash
# The editor from the keyboard in an LV2 host: jalv (its GTK front end) runs
# the bundle with the plug-in's own editor on a private JACK server with a
# dummy driver, and xdotool types as a user would: a click on the editor's
# background, seven Tabs to VOLUME, Up twice, Tab to DRIVE, Up twice; on past
# REVERB to the speed lever, Right twice (STOP, then FAST); Shift+Tab back to BYPASS and
# Space. Each key press must reach the host as one value, a step of 1/127 on
# the knobs; a click on a knob followed by Space must change nothing (a click
# gives no control the keys).
#
# JUCE's LV2 client reports the new values to the host as patch:Set on its
# output (logged by jalv -d) but has no way to send change gestures; the
# gestures of every key press are checked in the plug-in's own test harness
# (EditorKeyboard.* in zel_plugin_tests).
#
# The script runs itself on a display of its own, so that no other window
# can take the keys.
#
# usage: lv2_jalv_keyboard_test.sh <folder holding ZelRotary.lv2> <plug-in URI>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_own_display "$@"
e2e_start "<LV2 folder> <plug-in URI>" 2 "$@"

e2e_start_jack keys

# -d: jalv logs the messages between the plug-in and its UI.
e2e_start_jalv -d
e2e_wait_editor
sleep 1

# The values the plug-in reported to jalv, one "id value" line each.
reported() {
    awk '/^## / { plugin = /Plugin => UI/ }
         plugin && /patch:property/ { sub(/.*:/, ""); sub(/>.*/, ""); id = $0 }
         plugin && /patch:value/ { v = $0; sub(/^[^"]*"/, "", v); sub(/".*/, "", v); print id, v }' jalv.log
}
before=$(reported | wc -l)

# Keys go to the window holding the keyboard: the editor, after the click.
# One JACK cycle is 21 ms; the pause keeps each key's value in a cycle of its own.
keys() { xdotool key --delay 300 "$@" || fail "typing $*"; sleep 0.5; }
xdotool mousemove --window "$editor" 40 60 click 1 || fail "clicking the background"
sleep 0.3
keys Tab Tab Tab Tab Tab Tab Tab Up Up Tab Up Up
keys Tab Tab Right Right
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
typed=$(reported | wc -l)

# The middle of VOLUME, in the editor's own pixels.
xdotool mousemove --window "$editor" 290 108 click 1 || fail "clicking VOLUME"
sleep 0.3
keys space
after=$(reported | wc -l)

reported | tail -n +"$((before + 1))" | head -n "$((typed - before))" > typed.txt
python3 - typed.txt <<'PY' || fail "the keys did not reach the plug-in as expected"
import sys
from collections import defaultdict
seen = defaultdict(list)
for line in open(sys.argv[1]):
    key, value = line.split()
    seen[key].append(round(float(value) * 127) if key in ("veq_vol", "rot_dr") else float(value))
print("reported after the keys:", dict(seen))
ok = True
for knob in ("veq_vol", "rot_dr"):
    steps = seen[knob]
    # Up twice: two values, each one step above the last.
    if len(steps) != 2 or steps[1] != steps[0] + 1:
        print(f"{knob}: expected two values one step apart, got {steps}")
        ok = False
# Right from SLOW: STOP engages the brake, FAST releases it and selects fast.
if seen["rot_rs"] != [1.0, 0.0] or not seen["rot_sf"] or seen["rot_sf"][-1] != 1.0:
    print(f"lever: brake {seen['rot_rs']}, fast {seen['rot_sf']}")
    ok = False
if seen["glb_byp"] != [1.0]:
    print(f"BYPASS: {seen['glb_byp']}")
    ok = False
extra = set(seen) - {"veq_vol", "rot_dr", "rot_rs", "rot_sf", "glb_byp"}
if extra:
    print(f"other parameters changed: {extra}")
    ok = False
sys.exit(0 if ok else 1)
PY

((after == typed)) || fail "a click on VOLUME and Space changed $((after - typed)) values: $(reported | tail -n +$((typed + 1)))"

e2e_finish "the editor's keys reach the plug-in in jalv, one value per key press"
