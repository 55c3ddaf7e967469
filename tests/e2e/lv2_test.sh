#!/usr/bin/env bash
# The LV2 bundle as an LV2 host sees it: found by lv2ls, identity, stereo
# audio ports, and the 37 parameters with their ids, names and defaults in
# table order.
#
# usage: lv2_test.sh <folder holding ZelRotary.lv2> <plug-in URI>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
export LV2_PATH=$(realpath "${1:-}")
URI=${2:-}
TTL="$LV2_PATH/ZelRotary.lv2/dsp.ttl"
e2e_start "<folder holding ZelRotary.lv2> <plug-in URI>" 2 "$@"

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
veq_vol|Volume|0.503937
rot_sw|Rotary ON/OFF|1
rot_sf|Slow/Fast|0
rot_rs|Run/Stop|0
rot_hs|Horn Slow|0.503937
rot_hf|Horn Fast|0.503937
rot_bs|Bass Slow|0.503937
rot_bf|Bass Fast|0.503937
rot_hu|Horn Up|0.503937
rot_hd|Horn Down|0.503937
rot_bu|Bass Up|0.503937
rot_bd|Bass Down|0.503937
rot_dr|Drive|0
rot_bl|Balance|0.503937
rot_am|Ambience|0.503937
rot_cb|Cabinet|0.503937
rot_an|Mic Angle|0.503937
rot_ds|Mic Distance|0.503937
rot_eq|Horn EQ|0.503937
rot_mr|Mid Reflections|0.503937
rot_di|Doppler Intensity|0.503937
rot_dl|Dry Leak|0
rot_bp|Bass Port|0
rot_fb|Tube Feedback|0
rot_sp|Stop Position|0
rot_nl|Noises|0
rot_ms|Memphis Style|0
rot_br|Front Stop|1
rev_lv|Level|0.204724
rev_dc|Decay|0.503937
rev_dm|Damp|0.503937
rev_df|Diffusion|0.503937
rev_pd|Pre-Delay|0.23622
rev_sz|Room Size|0.503937
rev_hs|High Shelf|0.15748
rev_ls|Low Shelf|0.787402'
if [[ "$actual" != "$expected" ]]; then
    fail "parameters differ from the table:"
    diff <(echo "$expected") <(echo "$actual") >&2
fi

e2e_finish "LV2 checks passed"
