#!/usr/bin/env bash
# End-to-end tests of programs, host state and MIDI control through the VST3
# bundle, with the factory bank installed in a temporary user folder.
#
# usage: control_test.sh <zel-render> <ZelRotary.vst3> <factory bank file>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
BANK=$(realpath "${3:-}")
e2e_start "<zel-render> <ZelRotary.vst3> <factory bank>" 3 "$@"
DATA="$XDG_CONFIG_HOME/Quillmarrowtones/Zel KX7 II"
mkdir -p "$DATA"
cp "$BANK" "$DATA/"

# "id value_int" for every parameter of an --info listing.
values() { sed -n 's/^param [0-9]* \([a-z_]*\) .* value_int=\(-\?[0-9]*\) .*/\1 \2/p' "$1"; }

# --- the bank's programs -----------------------------------------------------
zr --info > info.txt 2>&1 || fail "--info with the bank: $(tail -1 info.txt)"
grep -qx 'programs 128' info.txt || fail "128 programs expected"
named=$(grep -cE '^program [0-9]+ ".+"$' info.txt)
[[ $named -eq 128 ]] || fail "expected 128 named programs, found $named"
grep -qx 'current-program 0' info.txt || fail "program 0 is not current after loading"

# Selecting another program changes parameters.
zr --program 1 --info > p1.txt 2>&1 || fail "--program 1"
values info.txt > v0.txt
values p1.txt > v1.txt
[[ $(wc -l < v0.txt) -eq 37 ]] || fail "37 parameter values expected"
cmp -s v0.txt v1.txt && fail "program 1 sets the same values as program 0"
grep -qx 'rot_sf 1' v1.txt || fail "program 1 ($(grep '^program 1 ' info.txt)) is expected to be fast"

# A host-side change right after a program lands even when it equals the
# value the host saw before the program changed it.
zr --program 1 --set rot_sf=0 --info > p1-slow.txt 2>&1 || fail "--program 1 --set rot_sf=0"
values p1-slow.txt | grep -qx 'rot_sf 0' || fail "rot_sf=0 after program 1 was dropped"

# --- state saved by one instance restores into another -------------------------
zr --program 9 --set veq_vol=99 --set rev_pd=3 --signal noise:0.2 --out a.wav --save-state state.bin \
    > /dev/null 2>&1 || fail "render with --save-state"
zr --program 9 --set veq_vol=99 --set rev_pd=3 --info > saved.txt 2>&1
zr --load-state state.bin --info > restored.txt 2>&1 || fail "--load-state"
# Full-precision normalised values must match exactly, parameter by parameter.
grep '^param [0-9]* [a-z]' saved.txt | sed 's/ text=.*//' > saved-values.txt
grep '^param [0-9]* [a-z]' restored.txt | sed 's/ text=.*//' > restored-values.txt
cmp -s saved-values.txt restored-values.txt || fail "restored values differ: $(diff saved-values.txt restored-values.txt | head -3)"

# --- MIDI control change 1 at 127 selects fast -------------------------------
zr --signal silence:0.1 --cc 0:1:1:127 --out cc.wav --save-state cc.bin > /dev/null 2>&1 || fail "render with --cc"
zr --load-state cc.bin --info > cc.txt 2>&1
values cc.txt | grep -qx 'rot_sf 1' || fail "controller 1 at 127 did not select fast"
values cc.txt | grep -qx 'rot_rs 0' || fail "controller 1 at 127 did not leave the rotors running"

e2e_finish "control end-to-end tests passed"
