#!/usr/bin/env bash
# Runs a command under the project's build lock, so that heavy builds on
# this machine never run at the same time: scripts/build-lock.sh cmake --build build
set -euo pipefail
exec flock /tmp/zelrotary-build.lock "$@"
