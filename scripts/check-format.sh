#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is in the house style
# (.clang-format) with the clang-format that Debian ships; the version is
# named because another release formats some constructs differently.
# With --fix the files are rewritten instead.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
mode=(--dry-run --Werror)
[[ ${1:-} == --fix ]] && mode=(-i)

git ls-files -z -- 'Source/*.cpp' 'Source/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'bench/*.c' |
    xargs -0 "$format" "${mode[@]}"
