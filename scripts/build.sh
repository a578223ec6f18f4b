#!/usr/bin/env bash
# Configures and builds the project: both editions, the stand-in host, the
# tests, the benchmarks and the tools.
#   scripts/build.sh [BUILD_DIR] [ninja targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
shift || true

# ccache: a cache that survives other checkouts of the same tree, and
# JUCE's use of __DATE__ must not defeat it.
export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS=time_macros

jobs=${QUOREL_JOBS:-$(nproc)}
# Each compiler of a JUCE module takes well over 1 GB; keep to what memory allows.
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1500000 ))
[ "$mem_jobs" -ge 1 ] || mem_jobs=1
[ "$jobs" -le "$mem_jobs" ] || jobs=$mem_jobs

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" -j "$jobs" "$@"
