#!/usr/bin/env bash
# Installs what is missing, builds the plug-in in Release, installs the VST3
# and LV2 bundles and the example settings files, and renders a short demo
# through the installed VST3.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/release-env.sh

./scripts/deps.sh

build=${ZEL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
# One target names everything installed here (see cmake/Plugin.cmake).
./scripts/build-lock.sh cmake --build "$build" -j2 --target zel-user-artefacts

artefacts="$build/ZelRotary_artefacts/Release"
vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
data_dir="${XDG_CONFIG_HOME:-$HOME/.config}/Quillmarrowtones/Zel KX7 II"

mkdir -p "$vst3_dir" "$lv2_dir"
rm -rf "$vst3_dir/ZelRotary.vst3" "$lv2_dir/ZelRotary.lv2"
cp -r "$artefacts/VST3/ZelRotary.vst3" "$vst3_dir/"
cp -r "$artefacts/LV2/ZelRotary.lv2" "$lv2_dir/"
./scripts/install-userdata.sh "$data_dir"

mkdir -p out
"$build/tools/zel-render_artefacts/Release/zel-render" \
    --plugin "$vst3_dir/ZelRotary.vst3" \
    --signal chord:8 --rate 44100 \
    --set-at 0:rot_sf=0 --set-at 176400:rot_sf=1 --set-at 264600:rot_sf=0 \
    --out out/demo.wav

cat <<TXT

ZelRotary is installed:
  VST3 bundle:        $vst3_dir/ZelRotary.vst3
  LV2 bundle:         $lv2_dir/ZelRotary.lv2
  Standalone app:     $artefacts/Standalone/ZelRotary
  Example settings:   $data_dir/
  Demo render:        $PWD/out/demo.wav  (an organ chord, slow -> fast -> slow)
  Command-line host:  $build/tools/zel-render_artefacts/Release/zel-render --help
TXT
