#!/bin/sh
# Installs ZelRotary from this folder into your home:
#   the VST3 and LV2 bundles into ~/.vst3 and ~/.lv2,
#   zelrotary (the standalone app) and zel-render into ~/.local/bin,
#   the menu entry, icon, manual pages and documents into ~/.local/share,
#   the example Settings.xml and MidiMap.xml into the plug-in's user folder.
# Run it again to upgrade: bundles and programs are replaced; a file already
# in the user folder is never overwritten.
#
#   ./install.sh                 install or upgrade
#   ./install.sh --uninstall     remove what install.sh put in place (uninstall.sh)
set -eu

src=$(cd "$(dirname "$0")" && pwd)
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
user_folder="${XDG_CONFIG_HOME:-$HOME/.config}/Quillmarrowtones/Zel KX7 II"
bin_dir=$HOME/.local/bin

case "${1:-}" in
    "") mode=install ;;
    --uninstall) mode=uninstall ;;
    *) echo "usage: $0 [--uninstall]" >&2; exit 2 ;;
esac

# A bundle is replaced as a whole, so that no file of an older version stays
# behind; the copy is made next to it first, so a failure leaves the old one.
put_bundle() { # bundle, destination folder
    dest="$2/$(basename "$1")"
    mkdir -p "$2"
    rm -rf "$dest.new"
    cp -R "$1" "$dest.new"
    rm -rf "$dest"
    mv "$dest.new" "$dest"
    echo "installed $dest"
}

# The installed tree, as pairs of what is here and where it goes. Bundles
# and programs are entries of their folders; share/ is merged file by file.
for bundle in "$src"/lib/vst3/* "$src"/lib/lv2/*; do
    [ -e "$bundle" ] || continue   # an unmatched pattern must never become "*"
    case "$bundle" in
        */vst3/*) dest_dir=$HOME/.vst3 ;;
        *) dest_dir=$HOME/.lv2 ;;
    esac
    if [ "$mode" = install ]; then
        put_bundle "$bundle" "$dest_dir"
    else
        rm -rf "${dest_dir:?}/$(basename "$bundle")" && echo "removed $dest_dir/$(basename "$bundle")"
    fi
done

for program in "$src"/bin/*; do
    [ -e "$program" ] || continue
    dest="$bin_dir/$(basename "$program")"
    if [ "$mode" = install ]; then
        mkdir -p "$bin_dir"
        cp "$program" "$dest.new" && chmod 755 "$dest.new" && mv -f "$dest.new" "$dest"
        echo "installed $dest"
    else
        rm -f "$dest" && echo "removed $dest"
    fi
done

(cd "$src/share" && find . -type f) | while read -r file; do
    file=${file#./}
    dest="$data_home/$file"
    if [ "$mode" = install ]; then
        mkdir -p "$(dirname "$dest")"
        case "$file" in
            # The menu entry names the program by its full path, quoted:
            # ~/.local/bin is not on every desktop session's PATH.
            applications/*.desktop) sed "s|^Exec=\(.*\)|Exec=\"$bin_dir/\1\"|" "$src/share/$file" > "$dest" ;;
            *) cp "$src/share/$file" "$dest" ;;
        esac
    else
        rm -f "$dest"
    fi
done
if [ "$mode" = uninstall ]; then
    rm -rf "$data_home/doc/zelrotary"
    echo "removed the menu entry, icon, manual pages and $data_home/doc/zelrotary"
    echo "kept    $user_folder (your settings; delete it yourself if you wish)"
    exit 0
fi
echo "installed the menu entry, icon, manual pages and $data_home/doc/zelrotary"

# The example settings go into the user folder only where the user has no
# file yet; the factory bank stays an example, since a bank there would hide
# the factory programs of later versions.
mkdir -p "$user_folder"
for example in "$src"/share/doc/zelrotary/examples/*.xml; do
    [ -e "$example" ] || continue
    dest="$user_folder/$(basename "$example")"
    if [ -e "$dest" ]; then
        echo "kept      $dest"
    else
        cp "$example" "$dest"
        echo "installed $dest"
    fi
done

case ":$PATH:" in
    *":$bin_dir:"*) ;;
    *) echo "note: $bin_dir is not on your PATH; add it to run zelrotary and zel-render by name" ;;
esac
