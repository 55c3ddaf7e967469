#!/usr/bin/env bash
# The order in which LV2 hosts list the 128 presets. jalv (its console front
# end, on a private JACK server with a dummy driver) lists them as lilv hands
# them over, in an order of lilv's own (that of its nodes' addresses in
# memory); Ardour 7 sorts its preset lists by label. Each label starts with the program number of its address
# (...:preset7 is "007 <name of program 7>"), so a host that sorts by label
# lists the bank's order, and in jalv each entry tells its program.
# When Ardour's render script is given and Ardour is installed, Ardour's own
# list (read headless through its Lua interpreter) is checked the same way.
#
# usage: lv2_preset_order_test.sh <folder holding ZelRotary.lv2> <plug-in URI> [<host-render-ardour.sh>]
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
ARDOUR_RENDER=${3:-}
[[ -n "$ARDOUR_RENDER" ]] && ARDOUR_RENDER=$(realpath "$ARDOUR_RENDER")
PRESETS="$E2E_DIR/../../presets/factory-presets.txt"
if [[ $# -eq 2 ]]; then
    e2e_start "<LV2 folder> <plug-in URI>" 2 "$@"
else
    e2e_start "<LV2 folder> <plug-in URI> <host-render-ardour.sh>" 3 "$@"
fi

# "<number> <label>" of the bank, in program order: what every list must hold.
sed -n 's/^program: //p' "$PRESETS" | awk '{ printf "%d %03d %s\n", NR, NR, $0 }' > bank.txt

# check_list <host> <file of "<address number> <label>" lines, in the host's order>
check_list() {
    local host=$1 list=$2
    [[ $(wc -l < "$list") -eq 128 ]] || { fail "$host lists $(wc -l < "$list") presets, not 128"; return; }
    # Every address carries its own program's number and name ...
    sort -n "$list" | cmp -s bank.txt - || fail "$host: labels do not match their addresses: $(sort -n "$list" | diff bank.txt - | head -3)"
    # ... so that sorting by label, as Ardour does, gives the bank's order.
    sort -k2 "$list" | cut -d' ' -f1 | cmp -s <(seq 128) - || fail "$host: sorted by label, the presets are not in bank order"
    echo "$host lists: $(head -4 "$list" | cut -d' ' -f2- | paste -sd, | sed 's/,/, /g'), ..."
}

# --- jalv ------------------------------------------------------------------
e2e_start_jack presets

# The console front end answers "presets" with "<address> (<label>)" lines.
(sleep 2; echo presets; sleep 2) | timeout 30 jalv -n zr "$URI" > jalv.log 2>&1
sed -n 's/^.*:preset\([0-9]*\) (\(.*\))$/\1 \2/p' jalv.log > jalv.txt
[[ -s jalv.txt ]] || fail "jalv listed no presets: $(tail -3 jalv.log)"
check_list jalv jalv.txt

# --- Ardour ----------------------------------------------------------------
if [[ -n "$ARDOUR_RENDER" && -f "$ARDOUR_RENDER" ]] && command -v ardour7-lua > /dev/null; then
    # "[i] '<label>' (user) <address>" entries on one "presets/programs:" line.
    bash "$ARDOUR_RENDER" -l "$URI" > ardour.log 2>&1 || fail "Ardour could not list the plug-in: $(tail -3 ardour.log)"
    grep '^vst3-host: presets/programs:' ardour.log | grep -oE "'[^']*'( \(user\))? <[^>]*:preset[0-9]*>" |
        sed -E "s/^'(.*)'( \(user\))? <.*:preset([0-9]*)>$/\3 \1/" > ardour.txt
    check_list Ardour ardour.txt
    # Ardour hands them over sorted by label: the bank's order as it stands.
    cut -d' ' -f1 ardour.txt | cmp -s <(seq 128) - || fail "Ardour does not list the presets in bank order"
else
    echo "Ardour or its render script is missing: only jalv was asked"
fi

e2e_finish "LV2 hosts see the presets numbered in bank order"
