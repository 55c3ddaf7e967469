#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need,
# skipping the ones already present. Safe to run again. With --windows it
# adds what scripts/build-windows.sh and its tests need: the MinGW-w64
# cross compiler, Wine, NSIS and the tools to build Debian source packages.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source juce-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev
    libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libgl-dev
    libcurl4-openssl-dev libwebkit2gtk-4.0-dev libgtk-3-dev libjack-jackd2-dev
    libflac-dev libvorbis-dev
    xvfb xauth openbox lilv-utils liblilv-dev sox python3 python3-numpy
    clang-14 libclang-rt-14-dev clang-format-14 valgrind
    ardour jalv jackd2 xdotool x11-utils ffmpeg
    lintian dpkg-dev file
)
# Checkers whose recommended packages would add hundreds of megabytes:
# diffoscope explains where two builds differ, devscripts holds
# hardening-check.
lean_packages=(diffoscope devscripts)
if [ "${1:-}" = "--windows" ]; then
    packages+=(
        g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev
        wine wine64 nsis dpkg-dev python3-pil strip-nondeterminism
    )
fi

missing_of() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_lean < <(missing_of "${lean_packages[@]}")

if ((${#missing[@]} + ${#missing_lean[@]})); then
    echo "Installing: ${missing[*]} ${missing_lean[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    install=($sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq)
    if ((${#missing[@]})); then "${install[@]}" "${missing[@]}"; fi
    if ((${#missing_lean[@]})); then "${install[@]}" --no-install-recommends "${missing_lean[@]}"; fi
fi
