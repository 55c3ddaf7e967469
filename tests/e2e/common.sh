# Shared set-up of the end-to-end scripts; sourced, not run.
#
#   source "$(dirname "$(realpath "$0")")/common.sh"
#   e2e_start "<zel-render> <ZelRotary.vst3>" 2 "$@"   # checks the arguments
#   ...checks, calling fail "<what>" on each failure...
#   e2e_finish "all reverb checks passed"
#
# Every script runs in a temporary folder with HOME pointing at an empty
# user folder inside it, so that the plug-in sees no user files and the
# tests never touch real data.

E2E_DIR="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# e2e_own_display "$@": runs the script again on a virtual display of its
# own, so that no other window can take its clicks and keys, with a window
# manager (without one JUCE dies with BadAtom). Call it before e2e_start.
e2e_own_display() {
    [[ -n "${ZEL_OWN_DISPLAY:-}" ]] && return
    export ZEL_OWN_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1400x1100x24" \
        sh -c 'openbox >/dev/null 2>&1 & sleep 1; exec bash "$0" "$@"' "$0" "$@"
}

# e2e_start <usage> <argument count> <arguments...>: checks the count, sets
# ZR and BUNDLE from the first two arguments when the usage names zel-render,
# LV2_PATH and URI when it names an LV2 folder, and moves into the temporary
# folder.
e2e_start() {
    local usage=$1 count=$2
    shift 2
    if [[ $# -ne $count ]]; then
        echo "usage: $(basename "$0") $usage" >&2
        exit 2
    fi
    if [[ $usage == "<zel-render>"* ]]; then
        ZR=$(realpath "$1")
        BUNDLE=$(realpath "$2")
    elif [[ $usage == "<LV2 folder> <plug-in URI>"* ]]; then
        LV2_PATH=$(realpath "$1")
        export LV2_PATH
        URI=$2
    fi
    WORK=$(mktemp -d)
    trap e2e_cleanup EXIT
    export HOME="$WORK/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    mkdir -p "$HOME"
    cd "$WORK" || exit 2
}

# The programs a script starts in the background, ended on exit (the last
# started first, so that clients go before their server) before the
# temporary folder goes; a server left running would outlive the test.
E2E_PIDS=()
started() { E2E_PIDS+=("$!"); }
e2e_cleanup() {
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; --i)); do
        kill "${E2E_PIDS[i]}" 2> /dev/null
        wait "${E2E_PIDS[i]}" 2> /dev/null
    done
    rm -rf "$WORK"
}

e2e_finish() {
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "$1"
}

# zr <arguments...>: zel-render on the bundle, after the setup options a
# script puts in ZR_SETUP (e.g. --defaults: a fresh instance stands on the
# first factory program, while a stage's measurements start from the table's
# defaults).
ZR_SETUP=()
zr() { "$ZR" --plugin "$BUNDLE" "${ZR_SETUP[@]}" "$@"; }

# render <arguments...>: zel-render on the bundle; a failure is counted with
# the end of its message.
render() { zr "$@" 2> render.err || fail "zel-render $*: $(tail -c 300 render.err)"; }

# The measurements on rendered files need python3 with numpy (installed by
# scripts/deps.sh); the first python3 on the PATH may lack it.
e2e_need_analysis() {
    ANALYSE="$E2E_DIR/analyse.py"
    PY=""
    for candidate in python3 /usr/bin/python3; do
        if "$candidate" -c 'import numpy' 2> /dev/null; then
            PY=$candidate
            break
        fi
    done
    [[ -n "$PY" ]] || { echo "no python3 with numpy (scripts/deps.sh installs it)" >&2; exit 2; }
}

# measure <label> <analyse arguments...>: prints the figures under the label;
# a figure outside its --expect range counts as a failure.
measure() {
    local label=$1
    shift
    if ! "$PY" "$ANALYSE" "$@" > measured.txt 2> measured.err; then
        fail "$label: $(cat measured.err)"
    fi
    sed "s/^/  $label: /" measured.txt
}

# value <analyse arguments...>: the main figure alone, for use in later checks.
value() { "$PY" "$ANALYSE" "$@" | tail -n 1 | cut -d' ' -f2; }

# e2e_start_jack <name> [<period>]: a JACK server of the script's own with the
# dummy driver (48 kHz, 1024 frames unless told), so that the test needs no
# sound card and meets no other server; clients must not start a default
# one while it comes up. Returns once it answers; JACK_PID is its process.
e2e_start_jack() {
    export JACK_DEFAULT_SERVER="zel-$1-$$" JACK_NO_START_SERVER=1
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "${2:-1024}" > jackd.log 2>&1 &
    started
    JACK_PID=$!
    for _ in $(seq 50); do
        jack_lsp > /dev/null 2>&1 && break
        sleep 0.1
    done
}

# e2e_wait_port <pattern>: waits up to 15 s for a JACK port whose whole name
# matches; a client's ports appear a while after it starts.
e2e_wait_port() {
    for _ in $(seq 150); do
        jack_lsp 2> /dev/null | grep -qx "$1" && return 0
        sleep 0.1
    done
    return 1
}

# e2e_start_metro: a metronome on the server, port metro:240_bpm, as a test
# signal whose clicks are easy to tell from silence; returns once its port
# is there.
e2e_start_metro() {
    jack_metro -n metro -b 240 -f 880 -A 0.5 -D 100 > /dev/null 2>&1 &
    started
    e2e_wait_port 'metro:240_bpm'
}

# e2e_start_jalv [<jalv options...>]: jalv's GTK front end runs the plug-in
# with its own editor as client "zr", logging to jalv.log line by line (so
# that a script can read the log while it runs); JALV_PID is its process.
e2e_start_jalv() {
    stdbuf -oL jalv.gtk3 "$@" -n zr "$URI" > jalv.log 2>&1 &
    started
    JALV_PID=$!
}

# e2e_wait_editor: sets "editor" to the plug-in's editor in jalv (the window
# of 680 x 229 inside jalv's), once jalv also runs on the server so that its
# ports can be connected. Without an editor the script ends failed: every
# later check needs it.
e2e_wait_editor() {
    editor=""
    for _ in $(seq 150); do
        editor=$(xwininfo -root -tree 2> /dev/null | awk '/ 680x229\+0\+0 / && /has no name/ { id = $1 } END { print id }')
        [[ -n "$editor" ]] && jack_lsp 2> /dev/null | grep -q '^zr:audio_out_1$' && break
        sleep 0.1
    done
    [[ -n "$editor" ]] && return 0
    fail "jalv shows no editor: $(tail -3 jalv.log)"
    e2e_finish ""
}
