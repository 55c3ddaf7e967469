#!/usr/bin/env bash
# Builds the Linux packages in Release and writes them into dist/:
#   zelrotary_<version>_amd64.deb                 the Debian package (/usr)
#   zelrotary-<version>-linux-x86_64.tar.gz       bundles, programs and install.sh
#   SHA256SUMS                                    the checksums of every file in dist/
# Both hold what the install rules of cmake/Packaging.cmake lay out. Two runs
# on one commit, in any folder and at any time, give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/release-env.sh

./scripts/deps.sh

build=${ZEL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
./scripts/build-lock.sh cmake --build "$build" -j2 --target zel-package-files

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="zelrotary-$version-linux-x86_64"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p dist
rm -f dist/zelrotary_*_amd64.deb dist/zelrotary-*-linux-x86_64.tar.gz

# The Debian package: cpack installs with prefix /usr, strips, and adds what
# dpkg-shlibdeps finds to the dependencies. Its members carry
# SOURCE_DATE_EPOCH as their time.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$stage/cpack" >/dev/null
cp "$stage/cpack/zelrotary_${version}_amd64.deb" dist/

# The tarball: the same tree under a folder of its own, with the installer,
# the licence and a read-me naming the shared libraries the binaries need.
root="$stage/$name"
cmake --install "$build" --prefix "$root" --strip >/dev/null
cp "$build"/package-files/home/*.1.gz "$root/share/man/man1/" # they name the paths install.sh uses
cp packaging/tarball/install.sh packaging/tarball/uninstall.sh LICENSE "$root/"
cp LICENSE "$root/share/doc/zelrotary/" # installed beside the manual: not every system has common-licenses
libraries=$(find "$root/bin" "$root/lib" \( -name '*.so' -o -type f -perm -u+x \) -exec readelf -d {} + 2>/dev/null |
    sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u | paste -sd' ')
sed -e "s/@VERSION@/$version/" -e "s/@LIBRARIES@/$libraries/" packaging/tarball/README.in > "$root/README"

# Same sources, same bytes: fixed order, owner, modes and time (the last
# commit's); the modes are the install rules' whatever the checkout's were.
tar --sort=name --owner=0 --group=0 --numeric-owner --mode=u+rw,go-w,go+rX \
    --mtime="@${SOURCE_DATE_EPOCH:-0}" -C "$stage" -cf - "$name" |
    gzip -9n > "dist/$name.tar.gz"

scripts/write-checksums.sh dist
echo "dist/zelrotary_${version}_amd64.deb"
echo "dist/$name.tar.gz"
echo "dist/SHA256SUMS"
