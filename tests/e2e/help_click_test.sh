#!/usr/bin/env bash
# HELP in the editor as a user clicks it: jalv (its GTK front end) runs the
# LV2 bundle with the plug-in's own editor, a click on HELP opens the menu,
# and its first item, "User's manual", hands an address to the browser
# launcher: a stand-in xdg-open on the PATH records it. The address must be
# the manual inside the bundle, a file that exists, and nothing the launch
# started may stay defunct under the host.
#
# The script runs itself on a display of its own, so that no other window
# can take the click.
#
# usage: help_click_test.sh <folder holding ZelRotary.lv2> <plug-in URI>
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

mkdir bin
cat > bin/xdg-open <<SH
#!/bin/sh
printf '%s\n' "\$1" >> "$WORK/opened.txt"
SH
chmod +x bin/xdg-open
export PATH="$WORK/bin:$PATH"

export JACK_DEFAULT_SERVER="zel-help-$$" JACK_NO_START_SERVER=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 > jackd.log 2>&1 &
started
for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

jalv.gtk3 -n zr "$URI" > jalv.log 2>&1 &
started
host=$!

editor=""
for _ in $(seq 100); do
    editor=$(xwininfo -root -tree 2>/dev/null | awk '/ 680x229\+0\+0 / && /has no name/ { id = $1 } END { print id }')
    [[ -n "$editor" ]] && break
    sleep 0.1
done
if [[ -z "$editor" ]]; then
    fail "jalv shows no editor: $(tail -3 jalv.log)"
    e2e_finish ""
fi
sleep 0.5

# HELP's middle in the editor's own pixels, then the menu's first item.
xdotool mousemove --window "$editor" 625 22 click 1 || fail "clicking HELP"
sleep 0.5
xdotool key Down Return || fail "choosing User's manual"
for _ in $(seq 50); do [[ -s opened.txt ]] && break; sleep 0.1; done

address=$(head -n 1 opened.txt 2>/dev/null)
expected="$LV2_PATH/ZelRotary.lv2/manual/index.html"
if [[ $address != file://* ]]; then
    fail "HELP > User's manual opened \"$address\", not a local file"
else
    page=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(urllib.parse.urlsplit(sys.argv[1]).path))' "$address")
    [[ -f $page ]] || fail "HELP opened $page, which does not exist"
    [[ $(realpath "$page") == $(realpath "$expected") ]] || fail "HELP opened $page, not the bundle's $expected"
fi
sleep 0.3
defunct=$(ps -o stat=,pid=,comm= --ppid "$host" | awk '$1 ~ /^Z/')
[[ -z $defunct ]] || fail "defunct processes under the host: $defunct"

e2e_finish "HELP opened $address"
