#!/usr/bin/env bash
# Times our LV2 build against two peer rotary plug-ins through one small
# lilv host (bench/lv2bench), each run the same way: defaults on every
# control (ours then starts with its first factory program), -12 dBFS noise
# on every audio input, blocks of 512 at 44100. Prints the median CPU ns per
# frame of each and the medians of the ratios ours / peer, each ratio taken
# within one repetition.
#
#   bench/compare-peers.sh [repetitions] [seconds]
#
# ZEL_LV2_DIR overrides the folder that holds ZelRotary.lv2. Every run is
# pinned to one processor, ZEL_BENCH_CPU (default 0): on a virtual machine
# the processors can differ in speed, and differently for each plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."

REPS=${1:-15}
SECONDS_OF_AUDIO=${2:-30}
OURS=https://quillmarrowtones.example/plugins/zelrotary
WHIRL='http://gareus.org/oss/lv2/b_whirl#extended'
CALF=http://calf.sourceforge.net/plugins/RotarySpeaker
LV2_DIR=${ZEL_LV2_DIR:-$PWD/build/ZelRotary_artefacts/Release/LV2}

missing=()
for pkg in setbfree calf-plugins liblilv-dev; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ ! -f "$LV2_DIR/ZelRotary.lv2/manifest.ttl" ]; then
    echo "no LV2 build in $LV2_DIR: build the ZelRotary_LV2 target first" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/lv2bench" -Itools/lv2host bench/lv2bench/lv2bench.c tools/lv2host/lv2host.c \
    $(pkg-config --cflags --libs lilv-0) -lm

export LV2_PATH="$LV2_DIR:/usr/lib/lv2"
pin=()
if command -v taskset >/dev/null; then
    pin=(taskset -c "${ZEL_BENCH_CPU:-0}")
fi
# Repetitions interleave the plug-ins so that the machine's changes of
# speed fall on all of them alike; each line of runs holds one repetition.
for ((r = 0; r < REPS; ++r)); do
    for uri in "$OURS" "$WHIRL" "$CALF"; do
        "${pin[@]}" "$work/lv2bench" "$uri" "$SECONDS_OF_AUDIO" 44100 | awk '{printf "%s ", $3}'
    done
    echo
done >"$work/runs"

median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ours=$(awk '{print $1}' "$work/runs" | median)
whirl=$(awk '{print $2}' "$work/runs" | median)
calf=$(awk '{print $3}' "$work/runs" | median)
printf '%-40s %8.1f ns/frame\n' "ZelRotary (whole chain)" "$ours" "setBfree whirl (b_whirl#extended)" "$whirl" \
    "Calf Rotary Speaker" "$calf"
printf 'ours / whirl  %.3f  (target <= 0.125)\n' "$(awk '{print $1 / $2}' "$work/runs" | median)"
printf 'ours / calf   %.3f  (target <= 1)\n' "$(awk '{print $1 / $3}' "$work/runs" | median)"
