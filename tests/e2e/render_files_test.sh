#!/usr/bin/env bash
# zel-render as users run it: the bundle found in the standard VST3 folders,
# every common input format read, every output format written so that sox
# reads it without a warning (the float WAV's format and fact chunks checked
# byte by byte), and the plug-in's tail rendered after an input file by default.
#
# usage: render_files_test.sh <path/to/zel-render> <path/to/ZelRotary.vst3>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_start "<zel-render> <ZelRotary.vst3>" 2 "$@"
command -v sox > /dev/null || { echo "no sox (scripts/deps.sh installs it)" >&2; exit 2; }

frames() { soxi -s "$1" 2> /dev/null; }

# --- the installed bundle, without --plugin --------------------------------
# HOME is an empty folder of this test: the first standard folder is ours.
mkdir -p "$HOME/.vst3"
"$ZR" --info > info.txt 2> lookup.err
status=$?
expected=""
for folder in /usr/local/lib/vst3 /usr/lib/vst3; do
    [[ -e $folder/ZelRotary.vst3 ]] && { expected=$folder/ZelRotary.vst3; break; }
done
if [[ -z $expected ]]; then
    [[ $status -eq 4 ]] || fail "no bundle installed: exit $status, expected 4"
    for folder in "$HOME/.vst3" /usr/local/lib/vst3 /usr/lib/vst3; do
        grep -qF "$folder" lookup.err || fail "the error does not name $folder: $(cat lookup.err)"
    done
else
    grep -qxF "zel-render: using $expected" lookup.err || fail "expected $expected to be used: $(cat lookup.err)"
fi
ln -s "$BUNDLE" "$HOME/.vst3/ZelRotary.vst3"
"$ZR" --info > info.txt 2> lookup.err || fail "--info with the bundle in ~/.vst3: $(cat lookup.err)"
grep -qxF "zel-render: using $HOME/.vst3/ZelRotary.vst3" lookup.err || fail "~/.vst3 not taken first: $(cat lookup.err)"
grep -qxF 'name "ZelRotary"' info.txt || fail "--info from the installed bundle lacks the name"

# --- inputs: each format renders, and BYPASS gives back what was read -----
sox -n -r 44100 -c 2 -b 32 -e float source.wav synth 0.5 sine 440 sine 660 gain -6
# name | sox output options
while IFS='|' read -r name options; do
    [[ -z $name ]] && continue
    # shellcheck disable=SC2086
    sox source.wav $options "$name" 2> /dev/null || { fail "sox cannot write $name"; continue; }
    if ! zr --in "$name" --no-tail --set glb_byp=1 --out "byp-$name.wav" 2> render.err; then
        fail "$name does not render: $(cat render.err)"
        continue
    fi
    [[ $(frames "byp-$name.wav") == "$(frames "$name")" ]] ||
        fail "$name: $(frames "byp-$name.wav") frames out for $(frames "$name") in"
    if [[ $(soxi -c "$name") == 2 ]]; then
        "$ZR" --compare "$name" "byp-$name.wav" > cmp.txt || fail "$name: BYPASS changed the samples: $(cat cmp.txt)"
    fi
done <<'CASES'
in-u8.wav|-b 8 -e unsigned
in-s16.wav|-b 16
in-s24.wav|-b 24
in-s32.wav|-b 32 -e signed
in-f32.wav|-b 32 -e float
in-mono.wav|-b 16 -c 1
in-s16.aiff|-b 16
in-s24.aiff|-b 24
in-s16.flac|-b 16
in-s24.flac|-b 24
in.ogg|-C 5
CASES

# --- outputs: the format asked for, read by sox without a word ------------
# file | options | sox's encoding | bits
while IFS='|' read -r name options encoding bits; do
    [[ -z $name ]] && continue
    # shellcheck disable=SC2086
    if ! zr --signal chord:0.5 $options --out "$name" 2> render.err; then
        fail "cannot write $name: $(cat render.err)"
        continue
    fi
    sox "$name" -n 2> sox.err || fail "sox cannot read $name"
    [[ ! -s sox.err ]] || fail "sox warns on $name: $(cat sox.err)"
    [[ $(soxi -e "$name") == "$encoding" ]] || fail "$name is $(soxi -e "$name"), expected $encoding"
    [[ $(soxi -b "$name") == "$bits" ]] || fail "$name has $(soxi -b "$name") bits, expected $bits"
    [[ $(frames "$name") == 22050 ]] || fail "$name has $(frames "$name") frames, expected 22050"
done <<'CASES'
out-f32.wav||Floating Point PCM|32
out-f32x.wav|--bits 32|Floating Point PCM|32
out-s24.wav|--bits 24|Signed Integer PCM|24
out-s16.wav|--bits 16|Signed Integer PCM|16
out-s24.flac||FLAC|24
out-s16.flac|--bits 16|FLAC|16
CASES
"$ZR" --generate impulse:0.25 --out gen.wav || fail "--generate"
sox gen.wav -n 2> sox.err && [[ ! -s sox.err ]] || fail "sox warns on a generated file: $(cat sox.err)"

# The float WAV's header, byte by byte: the format chunk with its extension
# size and the fact chunk that readers want for samples that are not
# integers.
for name in out-f32.wav gen.wav; do
    python3 - "$name" > header.err 2>&1 << 'PY' || fail "$name header: $(cat header.err)"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not RIFF/WAVE"
assert struct.unpack("<I", data[4:8])[0] == len(data) - 8, "RIFF size"
chunks, pos = {}, 12
while pos + 8 <= len(data):
    cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
    chunks[cid] = data[pos + 8:pos + 8 + size]
    pos += 8 + size + (size & 1)
fmt = chunks[b"fmt "]
assert len(fmt) == 18, f"fmt chunk of {len(fmt)} bytes, expected WAVEFORMATEX's 18"
tag, channels, rate, byte_rate, align, bits, ext = struct.unpack("<HHIIHHH", fmt)
assert tag == 3, f"format tag {tag:#x}, expected IEEE float"
assert bits == 32 and ext == 0, (bits, ext)
assert align == 4 * channels and byte_rate == rate * align, (align, byte_rate)
frames = len(chunks[b"data"]) // align
assert struct.unpack("<I", chunks[b"fact"])[0] == frames, "fact chunk frame count"
PY
done

# --- the tail after an input file -------------------------------------------
"$ZR" --generate impulse:0.5 --out impulse.wav
input=$(frames impulse.wav)
# name | options | what the extra frames must be
while IFS='|' read -r name options check; do
    [[ -z $name ]] && continue
    # shellcheck disable=SC2086
    zr --in impulse.wav $options --out "$name" 2> render.err || { fail "$name: $(cat render.err)"; continue; }
    extra=$(($(frames "$name") - input))
    (( $check )) || fail "$name ($options): $extra frames after the input, expected $check"
done <<'CASES'
tail-default.wav||extra > 44100 / 2 && extra < 30 * 44100
tail-none.wav|--no-tail|extra == 0
tail-given.wav|--tail 1.5|extra == 66150
tail-no-reverb.wav|--set rev_lv=0|extra == 0
tail-longest.wav|--set rev_dc=127 --set rev_dm=0 --set rev_sz=127|extra == 30 * 44100
CASES

e2e_finish "all file, format and tail checks passed"
