#!/usr/bin/env bash
# The layer check must fail for each way of breaking the rule: each row puts
# one bad include into a copy of the sources and expects the check to name
# it; the untouched copy must pass.
#   tests/layers/layer_check_catches.sh <source tree>
set -euo pipefail
tree=$1
check="$tree/tests/layers/CheckLayers.cmake"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file | include line | what the check must say
cases=(
    'dsp/SignalChain.h|#include "../params/ParamTables.h"|outside'
    'dsp/SignalChain.h|#include <params/ParamTables.h>|outside'
    'dsp/SignalChain.h|#include "params/ParamTables.h"|outside'
    'dsp/rotary/Rotary.cpp|#include <control/EditorSize.h>|outside'
    'dsp/StageValue.h|#include <juce_core/juce_core.h>|not a C++ standard header'
    'dsp/StageValue.h|#include <JuceHeader.h>|not a C++ standard header'
    'params/SpeedLever.h|#include <lv2/core/lv2.h>|not a C++ standard header'
    'params/SpeedLever.h|#include "../control/Settings.h"|outside'
    'params/ParamUnits.cpp|#include <control/EditorSize.h>|outside'
    'editor/UiTimer.cpp|#include "PluginProcessor.h"|reaches the processor'
    'editor/FocusMark.h|#include "../PluginProcessor.h"|reaches the processor'
    'editor/FocusMark.h|#include <PluginProcessor.h>|reaches the processor'
    'control/MidiReceiver.h|#include "../PluginProcessor.h"|reaches the processor'
    'control/EditorSize.h|#include "../editor/FocusMark.h"|includes the editor'
    'control/Settings.cpp|#include <editor/PluginEditor.h>|includes the editor'
    'control/Settings.cpp|#include "../EditorHost.h"|outside'
)

copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -r "$tree/Source" "$work/tree/"
}

copy
cmake -DSOURCE_DIR="$work/tree" -P "$check" >/dev/null || { echo "FAIL: the untouched tree breaks the rule"; exit 1; }

failed=0
for row in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$row"
    copy
    printf '%s\n' "$line" >>"$work/tree/Source/$file"
    if out=$(cmake -DSOURCE_DIR="$work/tree" -P "$check" 2>&1); then
        echo "FAIL: $file with $line passed the check"
        failed=1
    elif ! grep -q "$expected" <<<"$out"; then
        echo "FAIL: $file with $line failed without saying \"$expected\":"
        echo "$out"
        failed=1
    else
        echo "ok: $file with $line is refused"
    fi
done
exit $failed
