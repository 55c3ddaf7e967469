#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# ctest (GUI tests under a virtual X server with a window manager), then the
# packages, the baseline code path, the Windows build, a fresh clone and the
# sanitizers. Prints each phase's time at the end.
#
#   ./scripts/test.sh            the full run (what CI runs)
#   ./scripts/test.sh --quick    dependencies, style, build and every ctest test
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
    "") ;;
    --quick) quick=true ;;
    *)
        echo "usage: $0 [--quick]" >&2
        exit 2
        ;;
esac

source scripts/release-env.sh

# Each phase's time, printed at the end, also when a phase fails.
phase_names=()
phase_seconds=()
current_phase=""
phase_start=$SECONDS
phase() {
    finish_phase
    current_phase=$1
    phase_start=$SECONDS
    echo "=== $current_phase"
}
finish_phase() {
    if [[ -n $current_phase ]]; then
        phase_names+=("$current_phase")
        phase_seconds+=($((SECONDS - phase_start)))
    fi
    current_phase=""
}
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
print_phases() {
    local status=$1 failed=$current_phase
    finish_phase
    echo
    printf '%-28s %8s\n' phase "min:s"
    for i in "${!phase_names[@]}"; do
        local mark=""
        [[ $status -ne 0 && ${phase_names[i]} == "$failed" ]] && mark="  FAILED"
        printf '%-28s %8s%s\n' "${phase_names[i]}" "$(minutes "${phase_seconds[i]}")" "$mark"
    done
    printf '%-28s %8s\n' total "$(minutes "$SECONDS")"
}
test_home=""
on_exit() {
    local status=$?
    print_phases "$status"
    [[ -z $test_home ]] || rm -rf "$test_home"
}
trap on_exit EXIT

phase dependencies
./scripts/deps.sh

# The house style first: it costs a second and names the file at once.
phase style
./scripts/check-format.sh

# Compiler cache entries name sources relative to the folder above the
# tree, so that a clone beside it (the fresh-clone check below) hits them;
# the cache stays where it is when HOME changes for the tests.
export CCACHE_BASEDIR="$(dirname "$PWD")"
export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"

phase build
build=${ZEL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_WERROR=ON
./scripts/build-lock.sh cmake --build "$build" -j2

# Tests never see the real user folders.
test_home="$(mktemp -d)"
export HOME="$test_home"

# The screen holds the edit window at 200 % (1364 x 1072).
phase "unit and end-to-end tests"
# The editor tests move windows through a real window manager, which on a
# busy machine has been seen to activate a window late; a test that fails is
# run once more (its output stays in the log), and a real fault fails both
# times.
xvfb-run -a -s "-screen 0 1400x1100x24" sh -c '
    openbox >/dev/null 2>&1 &
    sleep 1
    ctest --test-dir "$0" --output-on-failure -j2 --timeout 600 --repeat until-pass:2
' "$build"

if $quick; then
    exit 0
fi

# The Linux packages as a user gets them: the .deb and the tarball built into
# dist/ from this build, then checked (lintian, hardening, contents, an empty
# home).
phase packages
./scripts/package.sh
tests/package/package_test.sh dist

# The golden renders once more on GCC's baseline code path: the main build
# runs the AVX2 versions of the hot loops wherever the processor has AVX2.
# This tree is the DSP-only build, with its strict warnings as errors.
phase "baseline path"
cmake -S . -B build-dsp-baseline -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_DSP_ONLY=ON -DZEL_BUILD_BENCH=OFF -DZEL_WERROR=ON \
    "-DCMAKE_CXX_FLAGS=-DZEL_VECTOR_CLONES=" >/dev/null
./scripts/build-lock.sh cmake --build build-dsp-baseline -j2 --target zel_dsp_tests
build-dsp-baseline/tests/zel_dsp_tests --gtest_filter='GoldenOutput.*'

# Windows x64: cross-built, packaged, and tested under Wine against the build
# above (its zel-render, VST3 bundle and editor pictures are the reference).
phase "Windows build"
./scripts/build-windows.sh
phase "Windows tests"
tests/windows/windows_test.sh

# The README's first command on a fresh clone of the committed tree, in an
# empty home: a build folder that holds every target would hide a missing one.
# The clone then packs its build: the same bytes as dist/ above.
phase "fresh clone, reproducibility"
tests/fresh/demo_fresh_clone_test.sh

phase sanitizers
./scripts/sanitizers.sh
finish_phase
