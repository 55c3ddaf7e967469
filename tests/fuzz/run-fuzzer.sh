#!/usr/bin/env bash
# Runs one fuzz target from its seed inputs, with the XML dictionary for the
# targets that read XML. New inputs go to a scratch folder, never into the
# sources. Further arguments go to libFuzzer:
#   tests/fuzz/run-fuzzer.sh build-asan/tests/fuzz/zel_fuzz_state state -max_total_time=300
set -euo pipefail
binary=$1 name=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# MIDI handling: a kilobyte holds hundreds of events; longer inputs only add
# audio blocks, and the run slows to half its pace as they grow.
# The XML readers: past their 1 MiB limit, so that both the limit and what
# lies just under it are reached (their mutator grows inputs to that scale).
max_len=8192
[ "$name" = midi_handling ] && max_len=1024
xml=0
case $name in
    state | settings | midimap | state_document | settings_text | midimap_text) xml=1 max_len=1100000 ;;
esac
args=(-max_len=$max_len -timeout=30 -artifact_prefix="${ZEL_FUZZ_ARTIFACTS:-$PWD}/fuzz-$name-")
if [ $xml = 1 ]; then args+=(-dict="$here/xml.dict"); fi
"$binary" "${args[@]}" "$@" "$scratch" "$here/corpus/$name"
