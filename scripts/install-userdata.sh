#!/usr/bin/env bash
# Installs the commented example Settings.xml and MidiMap.xml into the
# plug-in's user folder. The plug-in needs neither (its defaults apply, and
# its factory programs are built in); they are there to be edited.
#
#   scripts/install-userdata.sh [dest-folder]
#
# dest-folder defaults to the folder the plug-in reads on Linux,
# ${XDG_CONFIG_HOME:-~/.config}/Quillmarrowtones/Zel KX7 II/ . A file the
# user already has in the folder is never overwritten.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="${1:-${XDG_CONFIG_HOME:-$HOME/.config}/Quillmarrowtones/Zel KX7 II}"

mkdir -p -- "$dest"
for src in "$repo/presets/Settings.xml" "$repo/presets/MidiMap.xml"; do
    target="$dest/$(basename "$src")"
    if [[ -e "$target" ]]; then
        echo "kept      $target"
    else
        cp -n -- "$src" "$target"
        echo "installed $target"
    fi
done
