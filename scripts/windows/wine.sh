#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix WINEPREFIX names (a folder
# of the build tree), making that prefix on first use: quietly (unless the
# caller asks for Wine's traces in WINEDEBUG), without the .NET and browser
# add-ons, and once even when ctest starts several at once.
#   WINEPREFIX=<folder> scripts/windows/wine.sh <program.exe> [arguments...]
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix folder}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$(dirname "$WINEPREFIX")"
flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { wineboot --init >/dev/null 2>&1; wineserver -w; }'
exec wine "$@"
