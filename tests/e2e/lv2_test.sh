#!/usr/bin/env bash
# The LV2 bundle as an LV2 host sees it: found by lv2ls, identity, stereo
# audio ports, the 37 parameters with their ids, names and exact defaults in
# table order, and the 128 presets with the factory programs' names behind
# their program numbers (001 to 128) at their addresses ...:preset1 to
# ...:preset128, also when the manifest is written in a home that holds a
# bank of its own.
#
# usage: lv2_test.sh <folder holding ZelRotary.lv2> <plug-in URI> <juce_lv2_helper>
#                    <zel-lv2-defaults> <zel-bankgen> <cmake/Lv2Manifest.cmake>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
HELPER=$(realpath "${3:-}")
DEFAULTS=$(realpath "${4:-}")
BANKGEN=$(realpath "${5:-}")
MANIFEST_SCRIPT=$(realpath "${6:-}")
PRESETS="$E2E_DIR/../../presets/factory-presets.txt"
e2e_start "<LV2 folder> <plug-in URI> <juce_lv2_helper> <zel-lv2-defaults> <zel-bankgen> <Lv2Manifest.cmake>" 6 "$@"
TTL="$LV2_PATH/ZelRotary.lv2/dsp.ttl"

lv2ls | grep -qxF "$URI" || fail "lv2ls does not list $URI"
info=$(lv2info "$URI") || fail "lv2info failed"
grep -qE '^\s*Name:\s+ZelRotary$' <<<"$info" || fail "name"
grep -qE '^\s*Author:\s+Quillmarrowtones$' <<<"$info" || fail "author"
for port in "Audio In 1" "Audio In 2" "Audio Out 1" "Audio Out 2"; do
    grep -qF "Name:        $port" <<<"$info" || fail "port $port"
done
grep -qF "Audio In 3" <<<"$info" && fail "more than two audio inputs"

# "id|name|default" of each parameter, in the order the manifest lists them.
actual=$(awk '
    /^plug:[a-z_]+$/ { id = substr($0, 6) }
    /rdfs:label/ && id != "" { match($0, /"[^"]*"/); name = substr($0, RSTART + 1, RLENGTH - 2) }
    /lv2:default/ && id != "" { d = $2; print id "|" name "|" d; id = "" }
' "$TTL")
expected='glb_byp|BYPASS|0
veq_vol|Volume|0.503937006
rot_sw|Rotary ON/OFF|1
rot_sf|Slow/Fast|0
rot_rs|Run/Stop|0
rot_hs|Horn Slow|0.503937006
rot_hf|Horn Fast|0.503937006
rot_bs|Bass Slow|0.503937006
rot_bf|Bass Fast|0.503937006
rot_hu|Horn Up|0.503937006
rot_hd|Horn Down|0.503937006
rot_bu|Bass Up|0.503937006
rot_bd|Bass Down|0.503937006
rot_dr|Drive|0
rot_bl|Balance|0.503937006
rot_am|Ambience|0.503937006
rot_cb|Cabinet|0.503937006
rot_an|Mic Angle|0.503937006
rot_ds|Mic Distance|0.503937006
rot_eq|Horn EQ|0.503937006
rot_mr|Mid Reflections|0.503937006
rot_di|Doppler Intensity|0.503937006
rot_dl|Dry Leak|0
rot_bp|Bass Port|0
rot_fb|Tube Feedback|0
rot_sp|Stop Position|0
rot_nl|Noises|0
rot_ms|Memphis Style|0
rot_br|Front Stop|1
rev_lv|Level|0.204724416
rev_dc|Decay|0.503937006
rev_dm|Damp|0.503937006
rev_df|Diffusion|0.503937006
rev_pd|Pre-Delay|0.236220479
rev_sz|Room Size|0.503937006
rev_hs|High Shelf|0.157480314
rev_ls|Low Shelf|0.787401557'
if [[ "$actual" != "$expected" ]]; then
    fail "parameters differ from the table:"
    diff <(echo "$expected") <(echo "$actual") >&2
fi

# Every default a host reads from the manifest, parsed as the host's single
# precision float, gives the parameter's default integer under the plug-in's
# single-precision truncation (64 must not arrive as 63).
python3 - "$actual" <<'PY' || fail "a default does not land on its integer"
import struct, sys
f32 = lambda x: struct.unpack("f", struct.pack("f", x))[0]
switches = {"glb_byp", "rot_sw", "rot_sf", "rot_rs", "rot_ms", "rot_br"}
bad = 0
for line in sys.argv[1].splitlines():
    pid, _, d = line.split("|")
    m = 1 if pid in switches else 127
    v = f32(float(d))
    n = int(f32(m * v))
    if n != round(m * v):
        print(f"{pid}: lv2:default {d} truncates to {n}", file=sys.stderr)
        bad += 1
sys.exit(1 if bad else 0)
PY

# --- presets: the factory programs' names, in program order ------------------
presets_of() { # manifest.ttl -> "<address number> <label>" per line, in preset order
    awk '/^<.*:preset[0-9]+>$/ { match($0, /preset[0-9]+/); n = substr($0, RSTART + 6, RLENGTH - 6) }
         /a pset:Preset/ { p = 1 }
         p && /rdfs:label/ { match($0, /"[^"]*"/); print n " " substr($0, RSTART + 1, RLENGTH - 2); p = 0 }' "$1"
}
sed -n 's/^program: //p' "$PRESETS" | awk '{ printf "%d %03d %s\n", NR, NR, $0 }' > factory_names.txt
presets_of "$LV2_PATH/ZelRotary.lv2/manifest.ttl" > labels.txt
[[ $(wc -l < labels.txt) -eq 128 ]] || fail "expected 128 presets, found $(wc -l < labels.txt)"
cmp -s factory_names.txt labels.txt || fail "preset labels differ from the factory names: $(diff factory_names.txt labels.txt | head -3)"

# Written again in a home whose user folder holds another bank: the builder's
# own programs must not end up in the bundle.
cp -r "$LV2_PATH/ZelRotary.lv2" copy.lv2
for i in $(seq 0 127); do echo "program: Mine $i"; done > mine.txt
data="$HOME/.config/Quillmarrowtones/Zel KX7 II"
mkdir -p "$data"
"$BANKGEN" mine.txt "$data/KX7II_DefaultBank.KX7Bank" || fail "zel-bankgen of the user bank"
so=$(ls copy.lv2/*.so)
cmake -DHELPER="$HELPER" -DPLUGIN="$PWD/$so" -DDEFAULTS="$DEFAULTS" -DEMPTY_HOME="$PWD/manifest-home" \
    -P "$MANIFEST_SCRIPT" > manifest.log 2>&1 || fail "writing the manifest: $(tail -3 manifest.log)"
presets_of copy.lv2/manifest.ttl > labels_again.txt
cmp -s factory_names.txt labels_again.txt || fail "with a user bank in the home the presets became: $(head -2 labels_again.txt)"
cmp -s "$TTL" copy.lv2/dsp.ttl || fail "dsp.ttl written in another home differs"

e2e_finish "LV2 checks passed"
