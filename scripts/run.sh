#!/usr/bin/env bash
# Sets up, builds and opens the instrument edition in the stand-in host, with
# a simulated RavuZIDU on the MIDI ports and the transport stopped. Without a
# display it runs a short script under Xvfb (open, wait until on-line,
# photograph) and prints where the picture is.
#   scripts/run.sh [control] [quorel-host options, e.g. --script FILE, --play]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build" quorel-host

args=()
if [ "${1:-}" = "control" ]; then args+=(--edition control); shift; fi
args+=("$@")
host="$build/standin/host/quorel-host"

if [ -n "${DISPLAY:-}" ]; then
    exec "$host" "${args[@]}"
fi

for a in "${args[@]}"; do
    if [ "$a" = "--script" ] || [ "$a" = "--screenshot" ]; then
        exec xvfb-run -a -s "-screen 0 1920x1200x24" "$host" "${args[@]}"
    fi
done

# The picture shows the window as a user who widened it to see the whole
# application bar keeps it (at the plug-in's first 1000 pixels the bar's
# right end is cut); a --window given on the command line comes later and wins.
shot="$build/quorel-host-screenshot.png"
xvfb-run -a -s "-screen 0 1920x1200x24" "$host" --window 1300x902 "${args[@]}" --script - <<SCRIPT
# wait until the instrument has answered the identity request and the about
# panel of the first opening has gone, show the keyboard panel (KEYS), then a picture
expect instrument-sent F0 7E ?? 06 02 ...
wait 1200
click 490 11
wait 400
shot "$shot"
SCRIPT
echo "No display: the editor was opened under Xvfb and photographed into $shot"
