#!/usr/bin/env bash
# Builds static libpng and libjpeg-turbo for Windows x64 from Debian's own
# source packages into <prefix> (JUCE as Debian ships it always links these
# from outside, and Debian has no MinGW builds of them). Does nothing when
# <prefix> is complete already.
#   scripts/windows/image-libs.sh <prefix> <work folder>
set -euo pipefail
cd "$(dirname "$0")/../.."

prefix=$1
work=$2
toolchain=$PWD/cmake/toolchain-mingw64.cmake
[ -f "$prefix/.complete" ] && exit 0

rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"

# The machine lists only binary packages. A private source list, lists and
# cache folder (the machine's apt setup stays as it is) with a deb-src entry
# for each of the machine's own Debian entries: same addresses and suites.
python3 - "$work/apt/sources.list" <<'PY'
import glob, re, sys

def debian(uri, options):
    return "debian-archive-keyring" in options or re.search(r"/debian(-security)?/?$", uri)

lines = []
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        text = open(path).read()
    except FileNotFoundError:
        continue
    for line in text.splitlines():
        m = re.match(r"\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(.*)", line)
        if m and debian(m.group(2), m.group(1) or ""):
            lines.append(f"deb-src {m.group(1) or ''}{m.group(2)} {m.group(3)}")
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            m = re.match(r"([A-Za-z-]+):\s*(.*)", line)
            if m and not line.startswith("#"):
                fields[m.group(1).lower()] = m.group(2).strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes") == "no":
            continue
        options = f"[signed-by={fields['signed-by']}] " if "signed-by" in fields else ""
        for uri in fields.get("uris", "").split():
            if debian(uri, options):
                for suite in fields.get("suites", "").split():
                    lines.append(f"deb-src {options}{uri} {suite} {fields.get('components', '')}")
if not lines:
    sys.exit("no Debian entry in the machine's apt sources to derive a source entry from")
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY

apt=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=-
     -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -qq)
apt-get "${apt[@]}" update
# The newest version of a source package that can be fetched, unpacked in
# <work>/src/<package>: a mirror may list a security update whose source
# files it does not hold.
fetch_source() {
    local v
    for v in $(apt-cache "${apt[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -urV); do
        rm -rf "$work/src/$1"
        mkdir -p "$work/src/$1"
        if (cd "$work/src/$1" && apt-get "${apt[@]}" source "$1=$v" >/dev/null 2>&1); then
            echo "Windows image libraries: $1 $v"
            return
        fi
    done
    echo "no version of the source package $1 could be fetched" >&2
    return 1
}
fetch_source libpng1.6
fetch_source libjpeg-turbo

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DCMAKE_INSTALL_PREFIX=$prefix")

png_src=$(find "$work/src/libpng1.6" -mindepth 1 -maxdepth 1 -type d)
cmake -S "$png_src" -B "$work/png" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON >/dev/null
jpeg_src=$(find "$work/src/libjpeg-turbo" -mindepth 1 -maxdepth 1 -type d)
cmake -S "$jpeg_src" -B "$work/jpeg" "${common[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF >/dev/null
./scripts/build-lock.sh sh -c "cmake --build '$work/png' -j2 && cmake --build '$work/jpeg' -j2 --target jpeg-static" \
    >/dev/null
cmake --install "$work/png" >/dev/null

# JUCE compiles its JPEG code with JPEG_INTERNALS, so jpegint.h goes beside
# the public headers. It includes jpeglib.h inside a namespace of its own and,
# with MinGW, names jpeglibNamespace::boolean; jconfig.h leaves that typedef
# out when <windows.h> (rpcndr.h) came first, so make it unconditional.
cp "$work/jpeg/libjpeg.a" "$prefix/lib/"
cp "$jpeg_src"/{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$prefix/include/"
sed '/#ifndef __RPCNDR_H__/{N;N;s/#ifndef __RPCNDR_H__[^\n]*\n\(.*\)\n#endif/\1/}' "$work/jpeg/jconfig.h" \
    >"$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h"

# Their licences, as Debian's copyright files of the two source packages.
mkdir -p "$prefix/licences"
cp "$png_src/debian/copyright" "$prefix/licences/libpng.txt"
cp "$jpeg_src/debian/copyright" "$prefix/licences/libjpeg-turbo.txt"
touch "$prefix/.complete"
