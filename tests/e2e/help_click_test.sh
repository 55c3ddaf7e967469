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

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_own_display "$@"
e2e_start "<LV2 folder> <plug-in URI>" 2 "$@"

mkdir bin
cat > bin/xdg-open <<SH
#!/bin/sh
printf '%s\n' "\$1" >> "$WORK/opened.txt"
SH
chmod +x bin/xdg-open
export PATH="$WORK/bin:$PATH"

e2e_start_jack help

e2e_start_jalv
e2e_wait_editor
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
defunct=$(ps -o stat=,pid=,comm= --ppid "$JALV_PID" | awk '$1 ~ /^Z/')
[[ -z $defunct ]] || fail "defunct processes under the host: $defunct"

e2e_finish "HELP opened $address"
