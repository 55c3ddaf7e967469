#!/usr/bin/env bash
# Cross-builds ZelRotary for Windows x64 with MinGW-w64 (Release: the VST3,
# the Standalone app and zel-render.exe) and writes to dist/:
#   ZelRotary-<version>-windows-x64.zip        the files, the VST3 bundle in its standard layout
#   ZelRotary-<version>-windows-x64-setup.exe  an installer for them
#   SHA256SUMS                                 the checksums of every file in dist/
# The generators that run during the build come from the native tree, so that
# generated data is the same as on Linux. Two runs on one commit give the same
# zip. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/release-env.sh

./scripts/deps.sh --windows

native=${ZEL_BUILD_DIR:-build}
cross=${ZEL_WINDOWS_BUILD_DIR:-build-windows}

# The native generators: only those targets of the native tree.
cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
./scripts/build-lock.sh cmake --build "$native" -j2 --target zel-host-tools

# libpng and libjpeg-turbo for the target, once.
./scripts/windows/image-libs.sh "$PWD/$cross/image-libs" "$PWD/$cross/image-libs-work"

juce_dir=$(dirname "$(ls /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake | head -n 1)")
cmake -S . -B "$cross" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
    "-DZEL_WINDOWS_DEPS_DIR=$PWD/$cross/image-libs" \
    "-DZEL_HOST_TOOLS_DIR=$PWD/$native/host-tools" \
    "-DJUCE_DIR=$juce_dir" \
    -DZEL_BUILD_BENCH=OFF \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
./scripts/build-lock.sh cmake --build "$cross" -j2 --target zel-user-artefacts

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$cross/CMakeCache.txt")
name="ZelRotary-$version-windows-x64"
artefacts="$cross/ZelRotary_artefacts/Release"

# The files of the zip, as they are installed.
stage="$cross/dist/$name"
rm -rf "$stage"
mkdir -p "$stage/Examples" "$stage/Licences"
cp -r "$artefacts/VST3/ZelRotary.vst3" "$stage/"
cp "$artefacts/Standalone/ZelRotary.exe" "$cross/tools/zel-render_artefacts/Release/zel-render.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/ZelRotary.exe" "$stage/zel-render.exe" \
    "$stage/ZelRotary.vst3/Contents/x86_64-win/ZelRotary.vst3"
# The title's underline (line 2) takes the title's length, which the version
# changes.
awk -v version="$version" '{ gsub(/@VERSION@/, version) }
    NR == 2 { rule = title; gsub(/./, "=", rule); $0 = rule }
    { title = $0; print }' packaging/windows/ReadMe.txt >"$stage/ReadMe.txt"
cp presets/Settings.xml presets/MidiMap.xml "$cross/userdata/KX7II_DefaultBank.KX7Bank" "$stage/Examples/"
# The user's manual, the same folder the bundle holds.
cp -r "$cross/manual" "$stage/manual"

# Licences: ZelRotary's own and those of everything linked in, as Debian
# ships them.
licences=(
    "LICENSE:ZelRotary.txt"
    "/usr/share/doc/juce-modules-source/copyright:JUCE.txt"
    "/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK/LICENSE.txt:VST3-SDK.txt"
    "/usr/share/doc/libz-mingw-w64/copyright:zlib.txt"
    "$cross/image-libs/licences/libpng.txt:libpng.txt"
    "$cross/image-libs/licences/libjpeg-turbo.txt:libjpeg-turbo.txt"
    "/usr/share/doc/mingw-w64-common/copyright:MinGW-w64-runtime.txt"
    "/usr/share/doc/gcc-mingw-w64-base/copyright:GCC-runtime.txt"
)
for entry in "${licences[@]}"; do
    cp "${entry%%:*}" "$stage/Licences/${entry##*:}"
done
# Windows line ends for the text a user opens.
for f in "$stage/ReadMe.txt" "$stage"/Licences/*.txt "$stage"/Examples/*.xml; do
    sed -i 's/\r*$/\r/' "$f"
done

# Both archives record each file's time and the zip its mode: the last
# commit's time and the modes of a plain checkout. The zip takes its members
# in name order, and its extra time fields (access and change times among
# them) are normalised after.
chmod -R u+rw,go-w,go+rX "$stage"
find "$stage" -exec touch -h -d "@${SOURCE_DATE_EPOCH:-0}" {} +
mkdir -p dist
rm -f "dist/$name.zip" "dist/$name-setup.exe"
(cd "$stage/.." && find "$name" -type f | LC_ALL=C sort >files.txt &&
    cmake -E tar cf "$OLDPWD/dist/$name.zip" --format=zip --files-from=files.txt)
strip-nondeterminism -t zip -T "${SOURCE_DATE_EPOCH:-0}" "dist/$name.zip"
makensis -V2 "-DVERSION=$version" "-DSTAGE=$PWD/$stage" "-DOUTFILE=$PWD/dist/$name-setup.exe" \
    packaging/windows/ZelRotary.nsi

scripts/write-checksums.sh dist
echo "Windows build: dist/$name.zip, dist/$name-setup.exe and dist/SHA256SUMS"
