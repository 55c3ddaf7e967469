#!/usr/bin/env bash
# The README's first command on a fresh clone of the committed tree, with an
# empty home: it must build what it installs, install it and render the demo.
# A build folder that already holds every target hides a missing one, so the
# clone builds from nothing (the compiler cache keeps that to linking).
#
# Then the clone packs its build: a second build of the commit, in another
# folder and at another time, whose .deb and tarball must equal, byte for
# byte, those of the repository's dist/ (scripts/package.sh there first).
# A file that differs is kept in build/rebuilt/ for diffoscope to explain.
#
# usage: tests/fresh/demo_fresh_clone_test.sh [repository]
set -euo pipefail

repo=$(realpath "${1:-$(dirname "$0")/../..}")
work=$(mktemp -d)
# The clone sits beside the tree, at the same depth, so that with the
# compiler cache's base folder above both it compiles to the same cached
# objects (scripts/test.sh sets CCACHE_BASEDIR and CCACHE_DIR).
clone=$(mktemp -d "$(dirname "$repo")/zel-fresh-clone.XXXXXX")
trap 'rm -rf "$work" "$clone"' EXIT

git clone -q "$repo" "$clone"
mkdir -p "$work/home"

# The clone's build takes the warnings policy of the tree it clones, as its
# only cache entry (demo.sh configures the rest from nothing): -Werror is part
# of each object's key in the compiler cache though it changes no byte, and
# without it every one of the project's sources would compile again.
build=${ZEL_BUILD_DIR:-build}
werror=$(sed -n 's/^ZEL_WERROR:BOOL=//p' "$repo/$build/CMakeCache.txt" 2> /dev/null || true)
if [[ -n $werror ]]; then
    mkdir -p "$clone/$build"
    echo "ZEL_WERROR:BOOL=$werror" > "$clone/$build/CMakeCache.txt"
fi
(
    cd "$clone"
    env -u XDG_CONFIG_HOME HOME="$work/home" ./scripts/demo.sh > "$work/demo.log" 2>&1
) || { tail -20 "$work/demo.log" >&2; echo "FAIL: demo.sh on a fresh clone" >&2; exit 1; }

for f in .vst3/ZelRotary.vst3/Contents/x86_64-linux/ZelRotary.so .lv2/ZelRotary.lv2/manifest.ttl \
         ".config/Quillmarrowtones/Zel KX7 II/Settings.xml" ".config/Quillmarrowtones/Zel KX7 II/MidiMap.xml"; do
    [[ -e "$work/home/$f" ]] || { echo "FAIL: demo.sh did not install ~/$f" >&2; exit 1; }
done
# The factory programs are built in: no bank is copied into the user folder.
if [[ -e "$work/home/.config/Quillmarrowtones/Zel KX7 II/KX7II_DefaultBank.KX7Bank" ]]; then
    echo "FAIL: demo.sh copied a bank into the user folder" >&2
    exit 1
fi
[[ -s "$clone/out/demo.wav" ]] || { echo "FAIL: no demo render" >&2; exit 1; }
echo "demo.sh on a fresh clone: built, installed and rendered"

# The packages of the repository's tree are the clone's only when the tree
# holds what was committed.
if [[ -n $(git -C "$repo" status --porcelain --untracked-files=no) ]]; then
    echo "NOT CHECKED: reproducible packages (the tree at $repo has uncommitted changes)"
    exit 0
fi
(
    cd "$clone"
    env -u XDG_CONFIG_HOME HOME="$work/home" ./scripts/package.sh > "$work/package.log" 2>&1
) || { tail -20 "$work/package.log" >&2; echo "FAIL: package.sh on a fresh clone" >&2; exit 1; }
failures=0
for pattern in 'zelrotary_*_amd64.deb' 'zelrotary-*-linux-x86_64.tar.gz'; do
    ours=$(find "$clone/dist" -name "$pattern")
    theirs=$(find "$repo/dist" -name "$pattern")
    if [[ -z $theirs ]]; then
        echo "FAIL: no $pattern in $repo/dist to compare with; run scripts/package.sh there first" >&2
        failures=$((failures + 1))
    elif cmp "$ours" "$theirs"; then
        echo "reproducible: $(basename "$ours") ($(stat -c %s "$ours") bytes) is the same in both builds"
    else
        mkdir -p "$repo/build/rebuilt"
        cp "$ours" "$repo/build/rebuilt/"
        echo "FAIL: $(basename "$ours") differs between $repo/dist and a build of its commit in another folder;" \
             "see diffoscope $theirs $repo/build/rebuilt/$(basename "$ours")" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0))
