#!/usr/bin/env bash
# Checks the Linux packages that scripts/package.sh wrote into dist/:
#   SHA256SUMS matches every file of dist/;
#   the .deb passes lintian without errors, warnings or hardening tags, holds
#   the bundles and programs stripped and hardened, depends on what the
#   binaries and JUCE need, and its VST3, unpacked, offers 128 named programs
#   and renders in an empty home;
#   the tarball's install.sh installs into the home it runs in, upgrades
#   cleanly, never overwrites the user's files, and uninstall.sh removes it;
#   each install holds the user's manual in its documentation folder and in
#   both bundles, where the HELP menu looks (check_manual.py reads it), the
#   users' read-me (each underline as long as its title), the factory bank
#   as an example, and manual pages that name the install's own paths.
#
#   tests/package/package_test.sh [dist folder]
set -uo pipefail

here=$(dirname "$(realpath "$0")")
dist=$(realpath "${1:-$here/../../dist}")
deb=$(ls "$dist"/zelrotary_*_amd64.deb 2> /dev/null | head -1)
tarball=$(ls "$dist"/zelrotary-*-linux-x86_64.tar.gz 2> /dev/null | head -1)
if [[ -z "$deb" || -z "$tarball" ]]; then
    echo "no packages in $dist; run scripts/package.sh first" >&2
    exit 2
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 2

# --- checksums -------------------------------------------------------------
(cd "$dist" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match dist/"
listed=$(sed 's/^[0-9a-f]*  //' "$dist/SHA256SUMS" | sort)
present=$(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | sort)
[[ $listed == "$present" ]] || fail "SHA256SUMS lists $(echo $listed), dist/ holds $(echo $present)"

# --- lintian ---------------------------------------------------------------
# Errors and warnings fail, and so does any hardening tag (some are only
# informational); what else it reports is printed for the record.
lintian --fail-on error,warning --display-info "$deb" > lintian.txt 2>&1 || fail "lintian reports errors or warnings"
grep -v "running with root privileges" lintian.txt | sed 's/^/  lintian: /'
grep -q hardening lintian.txt && fail "lintian reports missing hardening"
echo

# --- contents and control ---------------------------------------------------
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||' > contents.txt
for path in usr/lib/vst3/ZelRotary.vst3/Contents/x86_64-linux/ZelRotary.so usr/lib/lv2/ZelRotary.lv2/manifest.ttl \
            usr/bin/zel-render usr/bin/zelrotary \
            usr/share/applications/zelrotary.desktop usr/share/icons/hicolor/256x256/apps/zelrotary.png \
            usr/share/man/man1/zel-render.1.gz usr/share/doc/zelrotary/copyright usr/share/doc/zelrotary/changelog.gz \
            usr/share/doc/zelrotary/examples/Settings.xml usr/share/doc/zelrotary/examples/MidiMap.xml \
            usr/share/doc/zelrotary/examples/KX7II_DefaultBank.KX7Bank usr/share/doc/zelrotary/README \
            usr/share/doc/zelrotary/manual/index.html usr/share/doc/zelrotary/manual/editor-100.png \
            usr/lib/vst3/ZelRotary.vst3/Contents/Resources/manual/index.html \
            usr/lib/lv2/ZelRotary.lv2/manual/index.html; do
    grep -qxF "$path" contents.txt || fail "the .deb has no $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libc6 libstdc++6 libx11-6 libxext6 libxcursor1 libxinerama1 libxrender1 libxrandr2; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *libjack* ]] || fail "Recommends lacks libjack"

dpkg-deb -x "$deb" root

# Every binary carries the hardening Debian builds with. Control-flow
# protection cannot show: Debian 12's C start files are not marked for it.
for binary in root/usr/lib/vst3/ZelRotary.vst3/Contents/x86_64-linux/ZelRotary.so root/usr/lib/lv2/ZelRotary.lv2/*.so \
              root/usr/bin/zelrotary root/usr/bin/zel-render; do
    hardening-check --nocfprotection "$binary" > hardening.txt 2>&1 ||
        fail "${binary#root/} lacks hardening: $(grep -v ': yes' hardening.txt | tr -s ' \n' ' ')"
done
lv2=root/usr/lib/lv2/ZelRotary.lv2
for binary in $(sed -n 's/.*lv2:binary <\(.*\)>.*/\1/p' "$lv2/manifest.ttl" | sort -u); do
    [[ -f $lv2/$binary ]] || fail "the LV2 manifest names $binary, which the .deb lacks"
done
while read -r binary; do
    info=$(file -b "$binary")
    [[ $info == *", stripped"* ]] || fail "${binary#root/} is not stripped: $info"
    readelf -d "$binary" > dynamic.txt
    grep -qE 'R(UN)?PATH' dynamic.txt && fail "${binary#root/} carries a library search path"
done < <(find root -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)

# --- the unpacked VST3 in an empty home ------------------------------------
mkdir home
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
zr() { root/usr/bin/zel-render --plugin root/usr/lib/vst3/ZelRotary.vst3 "$@"; }
if zr --info > info.txt 2> info.err; then
    grep -qxF "programs 128" info.txt || fail "the unpacked VST3 does not report 128 programs"
    named=$(grep -cE '^program [0-9]+ ".+"$' info.txt)
    ((named == 128)) || fail "the unpacked VST3 names $named of its 128 programs in an empty home"
else
    fail "zel-render --info on the unpacked VST3: $(tail -c 300 info.err)"
fi
if zr --signal chord:1 --rate 48000 --out chord.wav 2> render.err; then
    rms=$(sox chord.wav -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p')
    awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }' || fail "the unpacked VST3 rendered silence (RMS $rms)"
else
    fail "zel-render on the unpacked VST3: $(tail -c 300 render.err)"
fi
[[ -z "$(find home -type f)" ]] || fail "loading and rendering wrote into the empty home: $(find home -type f)"

# The manual where each kind of install and each bundle holds it.
check_manual() { # folder, what
    python3 "$here/check_manual.py" "$1" info.txt 2> manual.err || fail "$2 manual: $(head -c 600 manual.err)"
}
check_manual root/usr/share/doc/zelrotary/manual ".deb"
check_manual root/usr/lib/vst3/ZelRotary.vst3/Contents/Resources/manual ".deb VST3 bundle's"
check_manual root/usr/lib/lv2/ZelRotary.lv2/manual ".deb LV2 bundle's"
grep -q "Build\|ctest\|benchmark" root/usr/share/doc/zelrotary/README && fail "the .deb ships the developers' read-me"
"$here/check_underlines.sh" root/usr/share/doc/zelrotary/README > underlines.txt || fail "the .deb's README: $(cat underlines.txt)"
# HELP > User's manual in the editor of the unpacked LV2, in jalv.
uri=$(grep -o '<[^>]*/plugins/zelrotary>' "$lv2/manifest.ttl" | head -n 1 | tr -d '<>')
bash "$here/../e2e/help_click_test.sh" "$WORK/root/usr/lib/lv2" "$uri" > help.txt 2>&1 ||
    fail "HELP in the .deb's LV2: $(tail -c 400 help.txt)"
# man pages: the paths of this install
zcat root/usr/share/man/man1/zel-render.1.gz | grep -qF '/usr/lib/vst3/ZelRotary.vst3' ||
    fail "the .deb's zel-render(1) does not name /usr/lib/vst3"
zcat root/usr/share/man/man1/zelrotary.1.gz | grep -qF '/usr/share/doc/zelrotary/manual/index.html' ||
    fail "the .deb's zelrotary(1) does not name the manual"

# --- the tarball into a temporary home --------------------------------------
mkdir tar && tar -xzf "$tarball" -C tar
unpacked=$(echo tar/*)
[[ -x $unpacked/install.sh && -x $unpacked/uninstall.sh && -f $unpacked/LICENSE ]] ||
    fail "the tarball lacks install.sh, uninstall.sh or LICENSE"
grep -q "glibc 2.36" "$unpacked/README" || fail "the tarball's README does not say which glibc it needs"
"$here/check_underlines.sh" "$unpacked/README" > underlines.txt || fail "the tarball's README: $(cat underlines.txt)"

# Two homes: one with the default config folder, one with XDG_CONFIG_HOME set
# elsewhere; each with the user's own Settings.xml already in place.
unset XDG_DATA_HOME
for config in default xdg; do
    export HOME="$WORK/home-$config"
    if [[ $config == xdg ]]; then
        export XDG_CONFIG_HOME="$WORK/xdg-config"
    else
        unset XDG_CONFIG_HOME
    fi
    user_folder="${XDG_CONFIG_HOME:-$HOME/.config}/Quillmarrowtones/Zel KX7 II"
    mkdir -p "$user_folder"
    echo '<mine/>' > "$user_folder/Settings.xml"

    "$unpacked/install.sh" > install.txt 2>&1 || fail "$config: install.sh failed: $(tail -c 300 install.txt)"
    for path in .vst3/ZelRotary.vst3/Contents/x86_64-linux/ZelRotary.so .lv2/ZelRotary.lv2/manifest.ttl \
                .local/bin/zel-render .local/bin/zelrotary .local/share/doc/zelrotary/LICENSE; do
        [[ -f $HOME/$path ]] || fail "$config: install.sh did not install ~/$path"
    done
    [[ $(cat "$user_folder/Settings.xml") == '<mine/>' ]] || fail "$config: install.sh overwrote the user's Settings.xml"
    cmp -s "$user_folder/MidiMap.xml" "$unpacked/share/doc/zelrotary/examples/MidiMap.xml" ||
        fail "$config: install.sh did not put the example MidiMap.xml into $user_folder"
    grep -qxF "Exec=\"$HOME/.local/bin/zelrotary\"" "$HOME/.local/share/applications/zelrotary.desktop" ||
        fail "$config: the installed menu entry does not run the installed app"
    "$HOME/.local/bin/zel-render" --plugin "$HOME/.vst3/ZelRotary.vst3" --info > /dev/null 2>&1 ||
        fail "$config: the installed zel-render cannot load the installed VST3"
    check_manual "$HOME/.local/share/doc/zelrotary/manual" "$config: tarball"
    check_manual "$HOME/.vst3/ZelRotary.vst3/Contents/Resources/manual" "$config: tarball VST3 bundle's"
    HOME="$WORK/help-home" bash "$here/../e2e/help_click_test.sh" "$HOME/.lv2" "$uri" > help.txt 2>&1 ||
        fail "$config: HELP in the tarball's LV2: $(tail -c 400 help.txt)"
    [[ ! -e "$user_folder/KX7II_DefaultBank.KX7Bank" ]] ||
        fail "$config: install.sh put the factory bank into the user folder, where it hides later factory programs"
    man_page=$HOME/.local/share/man/man1/zel-render.1.gz
    if zcat "$man_page" | grep -q '/usr/lib/vst3/ZelRotary.vst3\|/usr/share/doc'; then
        fail "$config: the tarball's zel-render(1) names the .deb's paths"
    fi
    zcat "$man_page" | grep -qF '~/.vst3/ZelRotary.vst3' || fail "$config: the tarball's zel-render(1) does not name ~/.vst3"

    # An upgrade replaces the bundles whole and keeps the user's files, even
    # the example they have since edited.
    touch "$HOME/.vst3/ZelRotary.vst3/Contents/stale-file"
    echo '<edited/>' > "$user_folder/MidiMap.xml"
    "$unpacked/install.sh" > install.txt 2>&1 || fail "$config: install.sh over an installation failed"
    [[ ! -e $HOME/.vst3/ZelRotary.vst3/Contents/stale-file ]] || fail "$config: the upgrade kept a stale bundle file"
    [[ $(cat "$user_folder/Settings.xml") == '<mine/>' && $(cat "$user_folder/MidiMap.xml") == '<edited/>' ]] ||
        fail "$config: the upgrade overwrote a file of the user folder"

    "$unpacked/uninstall.sh" > uninstall.txt 2>&1 || fail "$config: uninstall.sh failed"
    left=$(find "$HOME" -type f -not -path "$user_folder/*" | sed "s|^$HOME/|~/|")
    [[ -z $left ]] || fail "$config: uninstall.sh left files behind: $left"
    [[ $(cat "$user_folder/Settings.xml") == '<mine/>' ]] || fail "$config: uninstall.sh touched the user folder"
done

if ((failures)); then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "all package checks passed"
