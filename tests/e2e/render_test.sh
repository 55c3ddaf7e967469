#!/usr/bin/env bash
# End-to-end tests of the VST3 bundle as a host loads it, driven through
# zel-render: identity, buses, parameter table, bit-exact bypass, frames
# passed through at high rates, exact landing of timed changes, programs,
# state round trip and the tool's handling of bad input.
#
# usage: render_test.sh <path/to/zel-render> <path/to/ZelRotary.vst3>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_start "<zel-render> <ZelRotary.vst3>" 2 "$@"

# --- identity, buses and parameters ----------------------------------------
if ! zr --info > info.txt 2> info.err; then
    fail "--info exited non-zero: $(cat info.err)"
fi

expect_line() {
    grep -qxF -- "$1" info.txt || fail "--info lacks the line: $1"
}
expect_line 'name "ZelRotary"'
expect_line 'vendor "Quillmarrowtones"'
expect_line 'version "1.0.1"'
expect_line 'category "Fx|Modulation"'
expect_line 'accepts-midi yes'
expect_line 'produces-midi no'
expect_line 'layout stereo->stereo accepted'
expect_line 'layout mono->stereo refused'
expect_line 'layout mono->mono refused'
expect_line 'layout stereo->mono refused'

# index id name default, in table order
cat > expected_params.txt <<'TABLE'
0 glb_byp "BYPASS" 0
1 veq_vol "Volume" 64
2 rot_sw "Rotary ON/OFF" 1
3 rot_sf "Slow/Fast" 0
4 rot_rs "Run/Stop" 0
5 rot_hs "Horn Slow" 64
6 rot_hf "Horn Fast" 64
7 rot_bs "Bass Slow" 64
8 rot_bf "Bass Fast" 64
9 rot_hu "Horn Up" 64
10 rot_hd "Horn Down" 64
11 rot_bu "Bass Up" 64
12 rot_bd "Bass Down" 64
13 rot_dr "Drive" 0
14 rot_bl "Balance" 64
15 rot_am "Ambience" 64
16 rot_cb "Cabinet" 64
17 rot_an "Mic Angle" 64
18 rot_ds "Mic Distance" 64
19 rot_eq "Horn EQ" 64
20 rot_mr "Mid Reflections" 64
21 rot_di "Doppler Intensity" 64
22 rot_dl "Dry Leak" 0
23 rot_bp "Bass Port" 0
24 rot_fb "Tube Feedback" 0
25 rot_sp "Stop Position" 0
26 rot_nl "Noises" 0
27 rot_ms "Memphis Style" 0
28 rot_br "Front Stop" 1
29 rev_lv "Level" 26
30 rev_dc "Decay" 64
31 rev_dm "Damp" 64
32 rev_df "Diffusion" 64
33 rev_pd "Pre-Delay" 30
34 rev_sz "Room Size" 64
35 rev_hs "High Shelf" 20
36 rev_ls "Low Shelf" 100
TABLE
# Table parameters as printed: index id "name" default_int, and the current
# value. A fresh instance with no user files starts on the first factory
# program: every value is its default but those the program sets.
params_of() {
    sed -n 's/^param \([0-9]*\) \([a-z_]*\) \(".*"\) default=[^ ]* default_int=\([0-9]*\) value=[^ ]* value_int=\([0-9]*\) .*/\1 \2 \3 \4 \5/p' "$1"
}
awk '/^program:/ { n++ } n == 1 && /=/ { gsub(/ /, ""); sub(/=/, " "); print }' \
    "$E2E_DIR/../../presets/factory-presets.txt" > first_program.txt
[[ -s first_program.txt ]] || fail "the first factory program sets nothing"
params_of info.txt | awk 'NR == FNR { set[$1] = $2; next }
    { want = ($2 in set) ? set[$2] : $(NF-1); if ($NF != want) print "value differs from program 0: " $0; NF--; print }' \
    first_program.txt - > actual_params.txt
diff -u expected_params.txt actual_params.txt > params.diff || fail "parameter table as the host sees it: $(cat params.diff)"

# Without any user file the host still sees 128 named factory programs, and
# one bypass, which is BYPASS.
expect_line 'programs 128'
named=$(grep -cE '^program [0-9]+ ".+"$' info.txt)
[[ $named -eq 128 ]] || fail "expected 128 named programs without user files, found $named"
expect_line "program 0 \"$(sed -n 's/^program: //p' "$E2E_DIR/../../presets/factory-presets.txt" | head -1)\""
expect_line 'current-program 0'
expect_line 'bypass-param 0 "BYPASS"'
grep -qiE '^param [0-9]+ - "Bypass"' info.txt && fail "a second bypass parameter is listed"

# --- bypass is bit-exact: at 96000 the input, the reported latency later ---
for rate in 44100 48000; do
    "$ZR" --generate "noise:1.5:0.8" --rate "$rate" --out "in_$rate.wav" || fail "--generate at $rate"
    zr --in "in_$rate.wav" --no-tail --set glb_byp=1 --out "byp_$rate.wav" || fail "bypass render at $rate"
    "$ZR" --compare "in_$rate.wav" "byp_$rate.wav" > cmp.txt || fail "BYPASS at $rate is not bit-exact: $(cat cmp.txt)"
done

"$ZR" --generate "chord:1" --rate 96000 --out in_96000.wav || fail "--generate at 96000"
latency=$(zr --rate 96000 --info | sed -n 's/^latency //p')
[ "${latency:-0}" -gt 0 ] || fail "no latency reported at 96000: '$latency'"
for block in 512 63; do
    zr --in in_96000.wav --no-tail --block "$block" --set glb_byp=1 --out "byp_96000_$block.wav" \
        || fail "bypass render at 96000, block $block"
    "$ZR" --compare in_96000.wav "byp_96000_$block.wav" --delay "$latency" > cmp.txt \
        || fail "BYPASS at 96000, block $block, is not the input $latency frames late: $(cat cmp.txt)"
done

# --- a timed change lands on its exact frame, whatever the block size ------
for block in 512 100; do
    zr --in in_44100.wav --no-tail --block "$block" --set glb_byp=1 --set-at 1001:glb_byp=0 --out "off_at_1001.wav" \
        || fail "render with --set-at, block $block"
    "$ZR" --compare in_44100.wav off_at_1001.wav --frames 0:1001 > cmp.txt \
        || fail "BYPASS left on before frame 1001 (block $block): $(cat cmp.txt)"
    zr --in in_44100.wav --no-tail --block "$block" --set-at 1001:glb_byp=1 --out "on_at_1001.wav" \
        || fail "render with --set-at, block $block"
    "$ZR" --compare in_44100.wav on_at_1001.wav --frames 1001:66150 > cmp.txt \
        || fail "BYPASS not on from frame 1001 (block $block): $(cat cmp.txt)"
done

# --- MIDI, programs and state ---------------------------------------------
zr --signal chord:0.5 --cc 0:1:7:100 --pc 100:1:3 --out midi.wav || fail "render with MIDI events"
zr --program 3 --info > program.txt || fail "--program 3 --info"
grep -qxF "current-program 3" program.txt || fail "--program 3 not selected"

# A restored state shows every parameter exactly as it was saved.
settings=(--set veq_vol=100 --set rot_sf=1 --set rev_pd=7)
zr --signal impulse:0.2 "${settings[@]}" --save-state state.bin --out state.wav || fail "render with --save-state"
zr "${settings[@]}" --info | grep '^param ' > saved.txt
zr --load-state state.bin --info > restored.txt || fail "--load-state --info"
grep '^param ' restored.txt | diff -u saved.txt - > state.diff || fail "state round trip: $(cat state.diff)"

# --- the progress bar: on a terminal only ----------------------------------
# Into a log it would only pile up carriage returns.
zr --signal silence:6 --rate 8000 --out long.wav 2> long.err || fail "6 s render"
if grep -q $'\r' long.err; then fail "a progress bar was written into a file: $(cat -v long.err)"; fi
# script(1) gives zel-render a terminal.
script -qec "$(printf '%q ' "$ZR" --plugin "$BUNDLE" --signal silence:6 --rate 8000 --out tty.wav)" /dev/null > tty.log ||
    fail "6 s render on a terminal"
grep -q "100%" tty.log || fail "no progress bar on a terminal: $(cat -v tty.log)"

# --- every bad input: its exit status and a message on stderr --------------
printf 'not audio at all' > text.wav
ln -f in_44100.wav hardlink.wav
mkfifo fifo.wav
ln -s loop-b.wav loop-a.wav
ln -s loop-a.wav loop-b.wav
"$ZR" --plugin "$BUNDLE" --signal silence:0.1 --out scratch.wav --save-state state.wav 2> /dev/null || true
mkdir folder.wav empty-folder.wav
ln -s /dev/full full.wav
head -c 2000000 /dev/zero > big.state
# 444-byte WAVs whose headers announce 4 GB and 4 MB of audio; a valid one
# at 100 Hz.
python3 - <<'PY'
import struct
def wav(name, rate, data, declared):
    fmt = struct.pack('<HHIIHH', 1, 2, rate, rate * 4, 4, 16)
    body = b'WAVEfmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', declared) + data
    open(name, 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
wav('huge-header.wav', 44100, bytes(400), 0xfffffff0)
wav('lying-header.wav', 44100, bytes(400), 4000000)
wav('rate-100.wav', 100, bytes(400), 400)
PY
ln -sf in_44100.wav symlink.wav
in_sum=$(sha256sum < in_44100.wav)
mkdir -p empty.vst3
# exit status | expected stderr fragment | arguments
while IFS='|' read -r status fragment args; do
    [[ -z "$status" ]] && continue
    eval "set -- $args"
    "$ZR" "$@" < /dev/null > /dev/null 2> err.txt
    got=$?
    if [[ $got -ne $status ]]; then
        fail "'$args' exited $got, expected $status: $(cat err.txt)"
    elif ! grep -qF -- "$fragment" err.txt; then
        fail "for '$args' expected '$fragment' on stderr, got: $(cat err.txt)"
    fi
done <<CASES
3|no such file|--plugin "$BUNDLE" --in missing.wav --out o.wav
3|not an audio file of a format this build reads|--plugin "$BUNDLE" --in text.wav --out o.wav
3|no such file|--compare missing.wav in_44100.wav
2|unknown parameter id "rot_xx"|--plugin "$BUNDLE" --signal silence:1 --set rot_xx=1 --out o.wav
2|out of range 0..127|--plugin "$BUNDLE" --signal silence:1 --set veq_vol=128 --out o.wav
2|out of range 0..1|--plugin "$BUNDLE" --signal silence:1 --set glb_byp=2 --out o.wav
2|out of range 0..127|--plugin "$BUNDLE" --signal silence:1 --set-at 10:veq_vol=-1 --out o.wav
2|is not an integer|--plugin "$BUNDLE" --signal silence:1 --set veq_vol=1.5 --out o.wav
2|is not an integer|--plugin "$BUNDLE" --signal silence:1 --set veq_vol= --out o.wav
2|not of the form|--plugin "$BUNDLE" --signal silence:1 --set veq_vol --out o.wav
2|is not a number|--plugin "$BUNDLE" --signal sine:4x0:1 --out o.wav
2|is not a number|--plugin "$BUNDLE" --signal sine:440:1:0,5 --out o.wav
2|is not an integer|--plugin "$BUNDLE" --signal silence:1 --rate 44k --out o.wav
2|is not an integer|--plugin "$BUNDLE" --signal silence:1 --block " 512" --out o.wav
2|out of range|--plugin "$BUNDLE" --signal silence:1 --block 0 --out o.wav
2|unknown signal kind|--plugin "$BUNDLE" --signal square:1 --out o.wav
2|below half the sample rate|--plugin "$BUNDLE" --signal sine:30000:1 --out o.wav
2|length must be above 0|--plugin "$BUNDLE" --signal silence:0 --out o.wav
2|beyond the end|--plugin "$BUNDLE" --signal silence:1 --set-at 44100:glb_byp=1 --out o.wav
2|beyond the end|--plugin "$BUNDLE" --in in_44100.wav --tail 0 --set-at 88200:glb_byp=1 --out o.wav
2|MIDI channel 17|--plugin "$BUNDLE" --signal silence:1 --cc 0:17:7:100 --out o.wav
2|controller value 128|--plugin "$BUNDLE" --signal silence:1 --cc 0:1:7:128 --out o.wav
2|not of the form|--plugin "$BUNDLE" --signal silence:1 --pc 0:1 --out o.wav
2|--out <file> is required|--plugin "$BUNDLE" --signal silence:1
2|exactly one of --in|--plugin "$BUNDLE" --out o.wav
2|exactly one of --in|--plugin "$BUNDLE" --in in_44100.wav --signal silence:1 --out o.wav
2|needs a value|--plugin "$BUNDLE" --signal silence:1 --out
2|give one of --tail and --no-tail|--plugin "$BUNDLE" --in in_44100.wav --tail 1 --no-tail --out o.wav
2|--no-tail only goes with --in|--plugin "$BUNDLE" --signal silence:1 --no-tail --out o.wav
2|must end in .wav or .flac|--plugin "$BUNDLE" --signal silence:1 --out o.mp3
2|FLAC holds 16 or 24 bits|--plugin "$BUNDLE" --signal silence:1 --bits 32 --out o.flac
2|is not one of 16, 24, 32|--generate silence:1 --bits 8 --out o.wav
2|--program 999999: the plug-in has|--plugin "$BUNDLE" --program 999999 --info
2|cannot be used with --info|--plugin "$BUNDLE" --info --out o.wav
2|unknown argument|--plugin "$BUNDLE" --info --frobnicate
3|missing.bin: no such file|--plugin "$BUNDLE" --load-state missing.bin --info
4|no such plug-in bundle|--plugin missing.vst3 --signal silence:1 --out o.wav
4|no VST3 plug-in could be loaded|--plugin empty.vst3 --signal silence:1 --out o.wav
4|no VST3 plug-in could be loaded|--plugin text.wav --signal silence:1 --out o.wav
5|cannot be written|--plugin "$BUNDLE" --signal silence:0.1 --out no-such-dir/o.wav
2|is the file of --in|--plugin "$BUNDLE" --in in_44100.wav --out ./in_44100.wav
2|is the file of --in|--plugin "$BUNDLE" --in in_44100.wav --out hardlink.wav
2|is the file of --in|--plugin "$BUNDLE" --in symlink.wav --out in_44100.wav
2|is the file of --in|--plugin "$BUNDLE" --in in_44100.wav --out o.wav --save-state symlink.wav
2|is the file of --load-state|--plugin "$BUNDLE" --signal silence:0.1 --load-state state.wav --out state.wav
2|is the file of --save-state|--plugin "$BUNDLE" --signal silence:0.1 --out twice.wav --save-state twice.wav
2|longer than zel-render renders|--plugin "$BUNDLE" --signal silence:3600 --rate 96000 --out o.wav
3|its links go round in a loop|--plugin "$BUNDLE" --in loop-a.wav --out o.wav
5|its links go round in a loop|--plugin "$BUNDLE" --signal silence:0.1 --out loop-a.wav
3|is not a regular file|--plugin "$BUNDLE" --in fifo.wav --out o.wav
3|is not a regular file|--compare fifo.wav in_44100.wav
3|is not a regular file|--plugin "$BUNDLE" --load-state /dev/zero --info
3|is a folder|--plugin "$BUNDLE" --in folder.wav --out o.wav
3|larger than the plug-in reads|--plugin "$BUNDLE" --load-state big.state --info
3|longer than zel-render renders|--plugin "$BUNDLE" --in huge-header.wav --out o.wav
3|header announces more audio than the file holds|--plugin "$BUNDLE" --in lying-header.wav --out o.wav
3|sample rate 100 Hz|--plugin "$BUNDLE" --in rate-100.wav --out o.wav
2|is not a number|--plugin "$BUNDLE" --in in_44100.wav --tail 0x10 --out o.wav
5|it is a folder|--plugin "$BUNDLE" --signal silence:0.1 --out empty-folder.wav
5|it is a folder|--plugin "$BUNDLE" --signal silence:0.1 --out o.wav --save-state empty-folder.wav
5|not a regular file|--plugin "$BUNDLE" --signal silence:0.1 --out full.wav
5|cannot be written|--generate silence:0.1 --out no-such-dir/o.wav
5|s.bin: cannot be written|--plugin "$BUNDLE" --signal silence:0.1 --out o.wav --save-state no-such-dir/s.bin
CASES
[[ $(sha256sum < in_44100.wav) == "$in_sum" ]] || fail "a render over its own input changed the input"
[[ -d empty-folder.wav && -L full.wav && -L loop-a.wav && -L loop-b.wav ]] ||
    fail "a failed output replaced the folder or link of its name"
[[ -s state.wav ]] || fail "no state was saved to try the outputs on"
# A write that fails on the way leaves the file it would have replaced.
echo precious > keep.wav
(trap '' XFSZ; ulimit -f 8; "$ZR" --plugin "$BUNDLE" --signal silence:1 --out keep.wav 2> /dev/null)
got=$?
[[ $got -eq 5 && $(cat keep.wav) == precious ]] || fail "a failed write (exit $got) did not leave the file it would replace"
if ls -A | grep -q '_temp'; then fail "a failed write left its scratch file: $(ls -A | grep _temp)"; fi
# An output through a link to a regular file is written into that file.
: > target.wav
ln -s target.wav via-link.wav
"$ZR" --plugin "$BUNDLE" --signal silence:0.1 --out via-link.wav 2> /dev/null || fail "output through a link"
[[ -L via-link.wav && -s target.wav ]] || fail "the output replaced its link instead of writing through it"

# --compare: 0 for the same samples, 1 for a difference.
"$ZR" --compare in_44100.wav in_44100.wav > /dev/null; got=$?
[[ $got -eq 0 ]] || fail "--compare of a file with itself exited $got"
"$ZR" --generate silence:1 --out quiet.wav
"$ZR" --compare in_44100.wav quiet.wav > /dev/null; got=$?
[[ $got -eq 1 ]] || fail "--compare of different files exited $got"

e2e_finish "all end-to-end checks passed"
