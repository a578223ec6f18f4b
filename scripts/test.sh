#!/usr/bin/env bash
# Sets up, builds everything and runs every test: unit, GUI and integration.
# GUI and integration tests need a display; without one they run under Xvfb.
#   scripts/test.sh [ctest arguments, e.g. -L unit]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build"

# Tests write their scratch files under the build folder and never touch the
# user's real settings folder.
export HOME="$build/test-home"
mkdir -p "$HOME" "$build/test-tmp"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" \
        ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$(nproc)" "$@"
fi
exec ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$(nproc)" "$@"
