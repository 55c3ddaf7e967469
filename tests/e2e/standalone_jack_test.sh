#!/usr/bin/env bash
# The standalone app on its first start (an empty home, no settings file).
#
# With a JACK server (a private one, dummy driver, a period of 256 frames
# that no default of the app's would give): the app is one JACK client,
# "ZelRotary", with two inputs and two outputs, its input on; a metronome
# sent into it comes out processed, with no click in its settings. Its
# window shows no strip about a muted input.
#
# Without a server: it starts on ALSA with its input off, its window carries
# the strip about the muted input (the window is that strip taller), and
# nothing about a missing JACK server reaches the terminal.
#
# The script runs itself on a display of its own.
#
# usage: standalone_jack_test.sh <the standalone app>
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"
e2e_own_display "$@"
APP=$(realpath "${1:-}")
e2e_start "<standalone app>" 1 "$@"
SETTINGS="$HOME/.config/ZelRotary.settings"

# The app's top-level window: "<id> <height>", once it is mapped.
app_window() {
    for _ in $(seq 150); do
        local line
        line=$(xwininfo -root -tree 2>/dev/null | awk '/"ZelRotary": \("ZelRotary"/ { print $1; exit }')
        if [[ -n "$line" ]] && xwininfo -id "$line" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$line $(xwininfo -id "$line" | awk '/Height:/ { print $2 }')"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Closes the app as its window's close button does, so that it writes its
# settings, and waits for it.
close_app() {
    local pid=$1 window=$2
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# --- with a JACK server ------------------------------------------------------
e2e_start_jack standalone 256

"$APP" > app-jack.log 2>&1 &
started
app=$!
e2e_wait_port 'ZelRotary:out_2'
ports=$(jack_lsp 2>/dev/null | grep -v '^system:' | sort | paste -sd' ')
[[ "$ports" == "ZelRotary:in_1 ZelRotary:in_2 ZelRotary:out_1 ZelRotary:out_2" ]] ||
    fail "with JACK running the app's ports are: '$ports' ($(tail -3 app-jack.log))"
period=$(jack_bufsize 2>/dev/null | awk '{ print $1 }')
[[ "$period" == 256 ]] || fail "the server's period is '$period', not 256"
read -r jack_window jack_height < <(app_window) || fail "the app shows no window under JACK"

e2e_start_metro
for ch in 1 2; do jack_connect metro:240_bpm "ZelRotary:in_$ch" || fail "connecting ZelRotary:in_$ch"; done
jack_rec -f capture.wav -d 3 -b 32 metro:240_bpm ZelRotary:out_1 ZelRotary:out_2 > /dev/null 2>&1 ||
    fail "jack_rec"
python3 - capture.wav <<'PY' || fail "the metronome does not come out of the app processed"
import array, math, sys, wave
w = wave.open(sys.argv[1])
data = array.array("i", w.readframes(w.getnframes()))
x, left, right = data[0::3], data[1::3], data[2::3]
rms = lambda s: math.sqrt(sum(float(v) * v for v in s) / max(1, len(s))) / 2**31
print(f"input rms {rms(x):.4f}, output rms {rms(left):.4f} / {rms(right):.4f}")
if rms(x) < 0.01:
    sys.exit("no input was captured")
if min(rms(left), rms(right)) < 0.1 * rms(x):
    sys.exit("the output is (nearly) silent")
if left == x or right == x:
    sys.exit("the output is the input untouched")
PY
[[ -e "$SETTINGS" ]] && fail "the settings file was written before the app closed"
close_app "$app" "$jack_window"
grep -q 'shouldMuteInput" val="0"' "$SETTINGS" 2>/dev/null || fail "under JACK the input was not on when the app closed"
kill "$JACK_PID" 2>/dev/null
wait "$JACK_PID" 2>/dev/null

# --- without a server ----------------------------------------------------------
rm -rf "$HOME/.config"
export JACK_DEFAULT_SERVER="zel-none-$$"
"$APP" > app-alsa.log 2>&1 &
started
app=$!
read -r alsa_window alsa_height < <(app_window) || fail "the app shows no window without JACK: $(tail -3 app-alsa.log)"
sleep 1
close_app "$app" "$alsa_window"
# The framework records a device type only once one is chosen in its
# settings; what shows the ALSA start is the muted input and its strip.
grep -q 'shouldMuteInput" val="1"' "$SETTINGS" 2>/dev/null || fail "without JACK the input did not start muted"
(( alsa_height - jack_height == 30 )) ||
    fail "the window is $alsa_height pixels high on ALSA and $jack_height on JACK: no strip about the muted input"
if grep -qiE 'jack|server' app-alsa.log; then
    fail "messages about JACK reached the terminal: $(grep -iE 'jack|server' app-alsa.log | head -2)"
fi

e2e_finish "the standalone app plays through JACK on its first start, and starts on ALSA without a server"
