#!/usr/bin/env bash
# Configures and builds the project: both editions, the stand-in host, the
# tests, the benchmarks and the tools.
#   scripts/build.sh [BUILD_DIR] [ninja targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
shift || true

. "$root/scripts/build-env.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" -j "$jobs" "$@"
