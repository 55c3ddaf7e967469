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

# e2e_start <usage> <argument count> <arguments...>: checks the count, sets
# ZR and BUNDLE from the first two arguments when the usage names zel-render,
# and moves into the temporary folder.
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
    fi
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    export HOME="$WORK/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    mkdir -p "$HOME"
    cd "$WORK" || exit 2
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
