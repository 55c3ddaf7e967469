#!/usr/bin/env bash
# Writes SHA256SUMS into a folder of artefacts (dist/ by default), listing
# every other file in it; check with `cd dist && sha256sum -c SHA256SUMS`.
set -euo pipefail
cd "${1:-$(dirname "$0")/../dist}"
find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%P\n' | LC_ALL=C sort | xargs -r -d '\n' sha256sum -- >SHA256SUMS.new
mv SHA256SUMS.new SHA256SUMS
