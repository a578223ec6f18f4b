#!/usr/bin/env bash
# Sets up, builds and opens the instrument edition in the stand-in host.
# Without a display it runs under Xvfb and writes a screenshot instead.
#   scripts/run.sh [control]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build" quorel-host

product="RavuZIDU Quorel Instrument"; target=QuorelInstrument
if [ "${1:-}" = "control" ]; then product="RavuZIDU Quorel Control"; target=QuorelControl; fi
bundle="$build/${target}_artefacts/Release/VST3/$product.vst3"

if [ -n "${DISPLAY:-}" ]; then
    exec "$build/standin/host/quorel-host" "$bundle"
fi

shot="$build/quorel-host-screenshot.png"
xvfb-run -a -s "-screen 0 1920x1200x24" \
    "$build/standin/host/quorel-host" "$bundle" --screenshot "$shot" --wait-ms 2000
echo "No display: the editor was opened under Xvfb and photographed into $shot"
