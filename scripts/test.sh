#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# ctest (GUI tests under a virtual X server with a window manager).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

# The house style first: it costs a second and names the file at once.
./scripts/check-format.sh

# Compiler cache entries name sources relative to the folder above the
# tree, so that a clone beside it (the fresh-clone check below) hits them;
# the cache stays where it is when HOME changes for the tests.
export CCACHE_BASEDIR="$(dirname "$PWD")"
export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"

build=${ZEL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_WERROR=ON
./scripts/build-lock.sh cmake --build "$build" -j2

# Tests never see the real user folders.
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT

# The screen holds the edit window at 200 % (1364 x 1072).
xvfb-run -a -s "-screen 0 1400x1100x24" sh -c '
    openbox >/dev/null 2>&1 &
    sleep 1
    ctest --test-dir "$0" --output-on-failure -j2 --timeout 600
' "$build"

# The Linux packages as a user gets them: the .deb and the tarball built into
# dist/ from this build, then checked (lintian, contents, an empty home).
./scripts/package.sh
tests/package/package_test.sh dist

# The golden renders once more on GCC's baseline code path: the main build
# runs the AVX2 versions of the hot loops wherever the processor has AVX2.
# This tree is the DSP-only build, with its strict warnings as errors.
cmake -S . -B build-dsp-baseline -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_DSP_ONLY=ON -DZEL_BUILD_BENCH=OFF -DZEL_WERROR=ON \
    "-DCMAKE_CXX_FLAGS=-DZEL_VECTOR_CLONES=" >/dev/null
./scripts/build-lock.sh cmake --build build-dsp-baseline -j2 --target zel_dsp_tests
build-dsp-baseline/tests/zel_dsp_tests --gtest_filter='GoldenOutput.*'

# Windows x64: cross-built, packaged, and tested under Wine against the build
# above (its zel-render, VST3 bundle and editor pictures are the reference).
./scripts/build-windows.sh
tests/windows/windows_test.sh

# The README's first command on a fresh clone of the committed tree, in an
# empty home: a build folder that holds every target would hide a missing one.
tests/fresh/demo_fresh_clone_test.sh

./scripts/sanitizers.sh
