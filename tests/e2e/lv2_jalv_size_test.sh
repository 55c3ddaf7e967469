#!/usr/bin/env bash
# The editor's size, and popups, in an LV2 host: jalv (its GTK front end)
# shows the plug-in's own editor on a private JACK server with a dummy
# driver. A popup menu opened and dismissed leaves nothing behind. Each pick
# in the editor's size menu, growing and shrinking, gives jalv's window
# exactly the editor's size at that pick (plus whatever margin jalv keeps
# around it at 100 %), and the picture is the editor as drawn alone at that
# size (the pictures of zel_plugin_tests' screenshot test). GTK never
# complains that the embedded window's natural size is below its minimum.
#
# The pictures are compared where nothing moves: the top of the editor,
# above the louvres' animated shine and the knobs, which jalv sets from
# its own defaults.
#
# The script runs itself on a display of its own.
#
# usage: lv2_jalv_size_test.sh <folder holding ZelRotary.lv2> <plug-in URI> <zel_plugin_tests>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_own_display "$@"
PLUGIN_TESTS=$(realpath "${3:-}")
e2e_start "<LV2 folder> <plug-in URI> <zel_plugin_tests>" 3 "$@"
e2e_need_analysis

# The editor drawn alone at 100, 150 and 200 %.
ZEL_SCREENSHOT_DIR="$WORK/alone" "$PLUGIN_TESTS" --gtest_filter='EditorScreenshot.*' > alone.log 2>&1 ||
    fail "zel_plugin_tests could not draw the editor: $(tail -3 alone.log)"

e2e_start_jack size
e2e_start_jalv
e2e_wait_editor

size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# capture <window> <file>: the window's pixels as raw RGB.
capture() {
    local x y size
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')
    size=$(size_of "$1")
    ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size "$size" -i "$DISPLAY+$x,$y" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 "$2"
}

# compare <capture> <capture size> <reference png> <x offset> <y offset>:
# the reference's top part (above the louvres) against the capture at the
# offset; a centred editor also checks the margins' single colour.
compare() {
    ffmpeg -loglevel error -y -i "$3" -f rawvideo -pix_fmt rgb24 reference.raw || return 1
    local ref_size
    ref_size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x "$3")
    "$PY" - "$1" "$2" reference.raw "$ref_size" "$4" "$5" <<'PY'
import sys
import numpy as np
cap_file, cap_size, ref_file, ref_size, ox, oy = sys.argv[1:7]
cw, ch = map(int, cap_size.split("x"))
rw, rh = map(int, ref_size.split("x"))
ox, oy = int(ox), int(oy)
cap = np.fromfile(cap_file, np.uint8).reshape(ch, cw, 3).astype(int)
ref = np.fromfile(ref_file, np.uint8).reshape(rh, rw, 3).astype(int)
top = rh * 85 // 229  # above the louvres' shine (y 92 of 229) and the knobs
# The editor sits on a whole pixel near the middle: within a few of it.
near = range(-4, 5)
close = 0.0
for dy in near if oy else (0,):
    for dx in near if ox else (0,):
        part = cap[oy + dy:oy + dy + top, ox + dx:ox + dx + rw]
        if part.shape == ref[:top].shape:
            close = max(close, (np.abs(part - ref[:top]).max(axis=2) <= 8).mean())
print(f"  {close * 100:.2f} % of the top's pixels match the editor drawn alone")
if close < 0.98:
    sys.exit("the picture is not the editor drawn alone")
if ox > 0 or oy > 0:
    margins = np.concatenate([cap[:, :max(0, ox - 4)].reshape(-1, 3), cap[:max(0, oy - 4)].reshape(-1, 3)])
    if len(np.unique(margins, axis=0)) != 1:
        sys.exit("the area around the editor is not one colour")
PY
}

# pick <percent>: the size menu, opened by a right-click on the background
# of the editor (layout point 70, 35 of the editor as now drawn: at "shown"
# percent, "left" and "top" into the window), chosen with the keyboard.
shown=100 left=0 top=0
pick() {
    local downs=$((($1 - 100) / 25 + 1))
    xdotool mousemove --window "$editor" $((left + 70 * shown / 100)) $((top + 35 * shown / 100)) click 3
    sleep 0.7
    for _ in $(seq "$downs"); do xdotool key Down; sleep 0.1; done
    xdotool key Return
    sleep 1
    local size
    size=$(size_of "$editor")
    shown=$1 left=$(((${size%x*} - 680 * $1 / 100) / 2)) top=$(((${size#*x} - 229 * $1 / 100) / 2))
}

# A popup leaves nothing behind: the size menu, dismissed by a click beside
# it, is gone from the picture a moment later (the louvres' shine moves, and
# is left out).
capture "$editor" rest.raw
xdotool mousemove --window "$editor" 140 70 click 3
sleep 0.7
xdotool mousemove --window "$editor" 600 200 click 1
capture "$editor" closed.raw # ffmpeg takes most of a second to start
"$PY" - rest.raw closed.raw <<'PY' || fail "the size menu left a remnant on the editor"
import sys
import numpy as np
a, b = (np.fromfile(f, np.uint8).reshape(229, 680, 3).astype(int) for f in sys.argv[1:3])
changed = np.abs(a - b).max(axis=2) > 24
changed[88:100] = changed[118:130] = False
print(f"  {changed.sum()} pixels differ after the menu closed")
sys.exit(1 if changed.sum() > 50 else 0)
PY

# jalv's own margin around the editor, at 100 %.
read -r margin_w margin_h < <(size_of "$editor" | awk -F x '{ print $1 - 680, $2 - 229 }')
echo "100 %: window $(size_of "$editor"), margin ${margin_w}x${margin_h}"

# Picks that go up and down: the window takes each size exactly, with the
# editor filling it (no margin of the background colour around it).
for percent in 200 100 125 200 150 100 175; do
    pick "$percent"
    want="$((680 * percent / 100 + margin_w))x$(((229 * percent + 99) / 100 + margin_h))"
    got=$(size_of "$editor")
    echo "$percent %: window $got"
    [[ "$got" == "$want" ]] || fail "$percent %: the window is $got, not $want"
    if [[ -f "alone/editor-$percent.png" ]]; then
        capture "$editor" "shot-$percent.raw"
        compare "shot-$percent.raw" "$got" "alone/editor-$percent.png" $((margin_w / 2)) $((margin_h / 2)) ||
            fail "$percent %: the picture is not the editor drawn alone at that size"
    fi
done

# GTK's complaint when the embedded window reports a natural size below its
# minimum: the host then sizes its window from numbers that disagree.
if grep -q "natural size must be >= min size" jalv.log; then
    fail "jalv warns of the editor's size: $(grep -m1 "natural size must be" jalv.log)"
fi

e2e_finish "each size pick, up and down, gives jalv's window the editor's size"
