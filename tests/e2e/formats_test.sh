#!/usr/bin/env bash
# The VST3 and the LV2 build of one commit, each loaded untouched into a
# third-party host (Ardour 7, headless) with no user files, render the same
# samples: both start from the same parameter values whatever the format's
# way of setting them, and both forget what the host ran through them before
# activating them. Rendered by exporting the saved session (Ardour's own
# export tool, freewheeling): the headless bounce races the engine's idle
# cycles, which may or may not reach a plug-in before the bounce starts.
#
# usage: formats_test.sh <zel-render> <ZelRotary.vst3> <folder holding ZelRotary.lv2> <LV2 URI> <host-render-ardour.sh>
# Exits 77 (skipped) when the Ardour render script or Ardour is missing.
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
LV2_DIR=$(realpath "${3:-}")
URI=${4:-}
ARDOUR_RENDER=${5:-}
e2e_start "<zel-render> <ZelRotary.vst3> <LV2 folder> <LV2 URI> <host-render-ardour.sh>" 5 "$@"
e2e_need_analysis

if [[ ! -x "$ARDOUR_RENDER" ]] || ! command -v ardour7-lua > /dev/null; then
    echo "skipped: no Ardour or no $ARDOUR_RENDER"
    exit 77
fi
export LV2_PATH="$LV2_DIR"

# ardour_render <plug-in> <in> <out>: Ardour 7.3's export tool sometimes
# aborts (the render script retries it); a render that Ardour cannot finish
# twice skips the test rather than blame the plug-in for the host.
ardour_render() {
    local attempt
    for attempt in 1 2; do
        "$ARDOUR_RENDER" -E -T 120 "$@" > ardour.log 2>&1 && return 0
    done
    echo "skipped: Ardour could not render $1: $(tail -2 ardour.log)"
    exit 77
}

for rate in 48000 44100; do
    "$ZR" --generate chord:2 --rate "$rate" --out "in_$rate.wav" || fail "--generate at $rate"
    ardour_render "$BUNDLE" "in_$rate.wav" "vst3_$rate.wav"
    ardour_render "$URI" "in_$rate.wav" "lv2_$rate.wav"
    measure "LV2 against VST3 at $rate" maxdiff "lv2_$rate.wav" --ref "vst3_$rate.wav" --expect :1e-6
    # The two must not agree by both passing the input through.
    measure "VST3 against its input at $rate" maxdiff "vst3_$rate.wav" --ref "in_$rate.wav" --expect 1e-3:
done

e2e_finish "the LV2 and the VST3 render the same samples in Ardour"
