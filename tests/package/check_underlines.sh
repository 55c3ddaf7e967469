#!/bin/sh
# Checks the plain-text read-mes users open: a line made only of '=' or '-'
# underlines the title above it and is exactly as long (Windows line ends
# allowed). Prints each wrong underline and fails.
#
#   tests/package/check_underlines.sh <file>...
exec awk '{ sub(/\r$/, "") }
    /^(=+|-+)$/ && length($0) != length(title) { print FILENAME ":" FNR ": underline of " length($0) " under a title of " length(title); bad = 1 }
    { title = $0 }
    END { exit bad }' "$@"
