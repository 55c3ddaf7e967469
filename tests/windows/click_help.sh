#!/usr/bin/env bash
# Clicks HELP > User's manual in the standalone app as a user does, on the
# display it is given (one of its own, with no window manager yet), then
# closes the app. What the app hands to the browser is for the caller to
# record; this script only drives the app and says what it could not do.
#   click_help.sh <wait for this file> <command starting the app...>
set -uo pipefail

record=$1
shift

die() {
    echo "click_help: $*" >&2
    exit 1
}

# Without a window manager the framework dies with BadAtom; it is up once
# it names itself on the root window.
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

"$@" &
app=$!
trap 'kill "$app" "$wm" 2>/dev/null; wait 2>/dev/null' EXIT

# window_named <name>: the app's visible window of that name (xdotool
# would take any one condition as enough).
window_named() {
    xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null | head -n 1
}

window=""
for _ in $(seq 120); do
    window=$(window_named ZelRotary)
    [[ -n $window ]] && break
    kill -0 "$app" 2>/dev/null || die "the app ended before it showed its window"
    sleep 0.25
done
[[ -n $window ]] || die "the app showed no window in 30 s"

# The editor (680 x 229) fills the bottom of the window inside an even
# border, below the title bar and the notice about the muted input; HELP's
# middle is at (625, 22) in the editor's own pixels.
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - 680) / 2))
help_x=$((border + 625))
help_y=$((HEIGHT - border - 229 + 22))

# A click that comes while the window is still settling can be lost: click
# again until the menu (a window of its own) is up.
menu=""
for _ in 1 2 3; do
    xdotool mousemove --window "$window" "$help_x" "$help_y" click 1
    for _ in $(seq 30); do
        menu=$(window_named menu)
        [[ -n $menu ]] && break 2
        sleep 0.1
    done
done
[[ -n $menu ]] || die "a click on HELP opened no menu"
xdotool key Down Return

for _ in $(seq 100); do
    [[ -s $record ]] && break
    sleep 0.1
done

# Closed as a user closes it, with the close button at the right end of
# the title bar above the notice, which must end it.
xdotool mousemove --window "$window" $((WIDTH - border - 17)) $((border + 12)) click 1
for _ in $(seq 50); do
    kill -0 "$app" 2>/dev/null || exit 0
    sleep 0.2
done
die "the app did not end when its window was closed"
