#!/usr/bin/env bash
# Tests the Windows build under Wine, after scripts/build-windows.sh and the
# native build and its tests (whose zel-render, VST3 bundle and editor picture
# are the reference):
#   - the DSP and plug-in tests of the cross tree (ctest, Wine as emulator,
#     under a virtual X server with a window manager for the editor tests);
#   - the zip: its layout, and its zel-render.exe and bundle list 128 named
#     programs with no user files, its app's HELP > User's manual opens the
#     manual beside it, and it renders a chord with speed switches bit for
#     bit as the Linux build does;
#   - the installer: a silent install puts everything in place, the installed
#     bundle loads, a silent uninstall removes it all again;
#   - the editor's picture matches the Linux one outside the text.
set -euo pipefail
cd "$(dirname "$0")/../.."

native=${ZEL_BUILD_DIR:-build}
cross=${ZEL_WINDOWS_BUILD_DIR:-build-windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$cross/CMakeCache.txt")
name="ZelRotary-$version-windows-x64"

./scripts/build-lock.sh cmake --build "$cross" -j2 --target zel_dsp_tests zel_params_tests zel_plugin_tests

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Tests never see the real user folders; Wine keeps its own in the prefix.
export HOME="$work/home"
mkdir -p "$HOME"
export WINEPREFIX="$PWD/$cross/wineprefix"
wine=(scripts/windows/wine.sh)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Make the prefix before ctest, whose test discovery has a time limit.
# Under Wine on a heavily loaded machine an editor test that drags a control
# has been seen to lose its drag (it passed on each run again); a test that
# fails is run once more, and a real fault fails both times.
"${wine[@]}" cmd /c exit
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    openbox >/dev/null 2>&1 &
    sleep 1
    ctest --test-dir "$0" --output-on-failure -j2 --timeout 900 --repeat until-pass:2
' "$cross"

# The zip holds the standard VST3 bundle layout, the apps, the examples and
# the licences.
cmake -E chdir "$work" cmake -E tar xf "$PWD/dist/$name.zip"
zip="$work/$name"
for f in ZelRotary.vst3/Contents/x86_64-win/ZelRotary.vst3 ZelRotary.exe zel-render.exe ReadMe.txt \
    Examples/Settings.xml Examples/MidiMap.xml Licences/ZelRotary.txt Licences/JUCE.txt Licences/VST3-SDK.txt \
    Licences/zlib.txt Licences/libpng.txt Licences/libjpeg-turbo.txt Licences/MinGW-w64-runtime.txt \
    Licences/GCC-runtime.txt manual/index.html manual/editor-100.png Examples/KX7II_DefaultBank.KX7Bank \
    ZelRotary.vst3/Contents/Resources/manual/index.html; do
    [ -s "$zip/$f" ] || fail "the zip has no $f"
done
# Only Windows system DLLs: everything else is linked in.
for f in ZelRotary.exe zel-render.exe ZelRotary.vst3/Contents/x86_64-win/ZelRotary.vst3; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$zip/$f" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    for dll in $dlls; do
        [ -f "$WINEPREFIX/drive_c/windows/system32/$dll" ] || fail "$f imports $dll, which is no Windows system DLL"
    done
done
"$PWD/tests/package/check_underlines.sh" "$zip/ReadMe.txt" > "$work/underlines.txt" ||
    fail "the zip's ReadMe.txt: $(cat "$work/underlines.txt")"
echo "ok: the zip's layout, and its programs import only Windows system DLLs"

# 128 named programs with no user files.
shopt -s nullglob
user_folders=("$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Quillmarrowtones)
shopt -u nullglob
[ ${#user_folders[@]} -eq 0 ] || fail "the Wine prefix has a user folder: ${user_folders[*]}"
check_programs() {
    local info=$1
    tr -d '\r' <"$info" >"$info.txt"
    grep -qx 'programs 128' "$info.txt" || fail "$2: not 128 programs"
    [ "$(grep -c '^program [0-9]* "..*"$' "$info.txt")" -eq 128 ] || fail "$2: not every program has a name"
}
"${wine[@]}" "$zip/zel-render.exe" --plugin "$zip/ZelRotary.vst3" --info >"$work/info-zip"
check_programs "$work/info-zip" "the zip's bundle"
echo "ok: the zip's bundle lists 128 named programs with no user files"

# HELP > User's manual in the zip's app, clicked as a user does, hands the
# browser the manual beside the app as a local file. Wine gives what the
# shell opens as a web page to winebrowser, which calls the host's xdg-open:
# a stand-in first on the PATH records the address. A prefix made without
# the browser add-on knows no program for .html files, where a desktop always
# has one; here, as there, such a page then goes to the browser. When nothing
# reaches it, the shell's trace tells what the app asked to open. The app
# starts as on a first start, without the settings an earlier run saved.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/ZelRotary
"${wine[@]}" reg add 'HKLM\Software\Classes\.html' /ve /d htmlfile /f >/dev/null
# Wine's desktop process, started above without a display, must be gone
# before the app starts on one: the app would join it and end at once.
wineserver -w
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >> "$work/opened.txt"
SH
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH" WINEDEBUG=-all,+exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    tests/windows/click_help.sh "$work/opened.txt" "${wine[@]}" "$zip/ZelRotary.exe" 2>"$work/help.log" ||
    fail "HELP in the app: $(grep '^click_help:' "$work/help.log")"
address=$(head -n 1 "$work/opened.txt" 2>/dev/null || true)
if [ -z "$address" ]; then
    asked=$(sed -n 's/.*SHELL_execute mask=.* file=L"\([^"]*\)".*/\1/p' "$work/help.log" | head -n 1)
    fail "HELP > User's manual reached no browser: the app asked the shell to open \"$asked\""
fi
[[ $address == file://* ]] || fail "HELP > User's manual opened \"$address\", not a local file"
page=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(urllib.parse.urlsplit(sys.argv[1]).path))' "$address")
[ -f "$page" ] || fail "HELP > User's manual opened $page, which does not exist"
case $(realpath "$page") in
"$(realpath "$zip/manual/index.html")" | "$(realpath "$zip/ZelRotary.vst3/Contents/Resources/manual/index.html")") ;;
*) fail "HELP > User's manual opened $page, not the zip's manual" ;;
esac
grep -q 'id="troubleshooting"' "$page" || fail "HELP > User's manual opened $page, which has no troubleshooting section"
echo "ok: HELP > User's manual in the zip's app opens its own manual, $address"

# The same render on both platforms: a chord with speed switches (fast,
# slow, brake, fast) at 48 kHz in blocks of 333 frames.
render=(--signal chord:20 --rate 48000 --block 333
        --set-at 0:rot_sf=0 --set-at 192000:rot_sf=1 --set-at 432000:rot_sf=0
        --set-at 624000:rot_rs=1 --set-at 768000:rot_rs=0 --set-at 768000:rot_sf=1)
# Their progress bars go to a log, shown only when a render fails.
"$native/tools/zel-render_artefacts/Release/zel-render" --plugin "$native/ZelRotary_artefacts/Release/VST3/ZelRotary.vst3" \
    "${render[@]}" --out "$work/linux.wav" >"$work/render.log" 2>&1 || { cat "$work/render.log"; fail "the Linux render"; }
"${wine[@]}" "$zip/zel-render.exe" --plugin "$zip/ZelRotary.vst3" \
    "${render[@]}" --out "$work/windows.wav" >"$work/render.log" 2>&1 || { cat "$work/render.log"; fail "the Windows render"; }
cmp "$work/linux.wav" "$work/windows.wav" || fail "the Windows render differs from the Linux render"
echo "ok: the Windows render is bit-identical to the Linux render ($(stat -c %s "$work/linux.wav") bytes)"

# Silent install, the installed bundle, silent uninstall.
program_files="$WINEPREFIX/drive_c/Program Files"
bundle="$program_files/Common Files/VST3/ZelRotary.vst3"
app_dir="$program_files/Quillmarrowtones/ZelRotary"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmarrowtones ZelRotary'
"${wine[@]}" "dist/$name-setup.exe" /S
wineserver -w
diff -r "$zip/ZelRotary.vst3" "$bundle" || fail "the installed bundle differs from the zip's"
for f in ZelRotary.exe zel-render.exe ReadMe.txt Examples Licences manual; do
    diff -r "$zip/$f" "$app_dir/$f" >/dev/null || fail "the installed $f differs from the zip's"
done
[ -f "$app_dir/Uninstall.exe" ] || fail "no uninstaller"
"${wine[@]}" reg query "$uninstall_key" /v UninstallString >/dev/null || fail "the uninstaller is not registered"
"${wine[@]}" 'C:\Program Files\Quillmarrowtones\ZelRotary\zel-render.exe' \
    --plugin 'C:\Program Files\Common Files\VST3\ZelRotary.vst3' --info >"$work/info-installed"
check_programs "$work/info-installed" "the installed bundle"
echo "ok: the silent installer puts the bundle in Common Files\\VST3 and the apps in Program Files"

"${wine[@]}" 'C:\Program Files\Quillmarrowtones\ZelRotary\Uninstall.exe' /S
wineserver -w
[ ! -e "$bundle" ] || fail "the uninstaller left the bundle"
[ ! -e "$program_files/Quillmarrowtones" ] || fail "the uninstaller left $(find "$program_files/Quillmarrowtones")"
! "${wine[@]}" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller left its registry key"
echo "ok: the silent uninstaller removes all it installed"

# The editor drawn by the Windows build at each size, against the Linux
# build's pictures. Debian's python3 has the numpy and PIL that deps.sh
# installs; the first python3 on the PATH may not.
for size in 100 150 200; do
    /usr/bin/python3 tests/windows/compare_screenshots.py "$native/screenshots/editor-$size.png" \
        "$cross/screenshots/editor-$size.png" "$native/screenshots/editor-$size-text-areas.txt" \
        || fail "the Windows editor at $size % differs from the Linux one"
done
echo "ok: the Windows editor matches the Linux one outside the text at every size"
