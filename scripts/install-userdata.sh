#!/usr/bin/env bash
# Installs the plug-in's user data: the generated factory bank and the
# commented example Settings.xml and MidiMap.xml.
#
#   scripts/install-userdata.sh [dest-folder] [build-dir]
#
# dest-folder defaults to the folder the plug-in reads on Linux,
# ~/.config/Quillmarrowtones/Zel KX7 II/ ; build-dir defaults to ./build.
# A file the user already has in the folder is never overwritten: the user's
# own settings and map stay as they are, and so does a bank they replaced.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="${1:-$HOME/.config/Quillmarrowtones/Zel KX7 II}"
build="${2:-$repo/build}"
bank="$build/userdata/KX7II_DefaultBank.KX7Bank"

if [[ ! -f "$bank" ]]; then
    echo "install-userdata: $bank is missing; build the zel-factory-bank target first" >&2
    exit 1
fi

mkdir -p -- "$dest"
for src in "$bank" "$repo/presets/Settings.xml" "$repo/presets/MidiMap.xml"; do
    target="$dest/$(basename "$src")"
    if [[ -e "$target" ]]; then
        echo "kept      $target"
    else
        cp -n -- "$src" "$target"
        echo "installed $target"
    fi
done
