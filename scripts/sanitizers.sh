#!/usr/bin/env bash
# Builds two clang trees with only the targets their checks need, and runs:
#   build-asan (AddressSanitizer + UndefinedBehaviorSanitizer, with the fuzz
#   targets): the processor and control tests (not the editor's), the DSP
#   tests, the thread stress test and a short run of every fuzz target;
#   build-tsan (ThreadSanitizer): the thread stress test.
# ZEL_FUZZ_RUNS sets the inputs per fuzz target (default 2000). The trees are
# not hardened: fortified library calls would bypass AddressSanitizer's checks.
set -euo pipefail
cd "$(dirname "$0")/.."

common="-O1 -gline-tables-only -fno-omit-frame-pointer -DNDEBUG"
asan="-fsanitize=address,undefined -fno-sanitize-recover=undefined"

configure() { # dir, compile flags, link flags, more cmake arguments
    local dir=$1 flags=$2 link=$3
    shift 3
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= -DZEL_BUILD_BENCH=OFF -DZEL_HARDENING=OFF \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        "-DCMAKE_C_FLAGS=$common $flags" "-DCMAKE_CXX_FLAGS=$common $flags" \
        "-DCMAKE_EXE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" "$@" >/dev/null
}

configure build-asan "$asan -fsanitize=fuzzer-no-link" "-fsanitize=address,undefined" \
    -DZEL_FUZZ=ON -DZEL_FUZZ_RUNS="${ZEL_FUZZ_RUNS:-2000}"
configure build-tsan "-fsanitize=thread" "-fsanitize=thread"

fuzzers=(state settings midimap bank midi parameters state_document settings_text midimap_text bank_reader midi_handling)
./scripts/build-lock.sh cmake --build build-asan -j2 --target zel_plugin_tests zel_dsp_tests zel_stress_tests \
    "${fuzzers[@]/#/zel_fuzz_}"
./scripts/build-lock.sh cmake --build build-tsan -j2 --target zel_stress_tests

# Tests never see the real user folders.
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

build-asan/tests/plugin/zel_plugin_tests --gtest_filter='-Edit*'
build-asan/tests/zel_dsp_tests
build-asan/tests/stress/zel_stress_tests
ctest --test-dir build-asan -L fuzz --output-on-failure -j2
build-tsan/tests/stress/zel_stress_tests
