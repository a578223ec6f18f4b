#!/usr/bin/env bash
# The stand-in host keeps the plug-in's settings in a scratch folder unless
# told otherwise, whatever the instrument: a run on the system's MIDI ports
# (--instrument none) must leave the user's own ~/QuorelSettings alone.
#   host_settings_home.sh QUOREL_HOST
set -u
host=$1
home=$(mktemp -d "${TMPDIR:-/tmp}/host-settings-home.XXXXXX")
# No display: JUCE takes :0 where DISPLAY is unset, which may be another
# test's X server that goes away under the run; a display that is not there
# leaves the host and the plug-in without one.
nodisplay=":65535"
trap 'rm -rf "$home"' EXIT

for instrument in none ravu; do
    env -u QUOREL_APPDATA_DIR DISPLAY="$nodisplay" HOME="$home" "$host" --instrument "$instrument" --no-editor > "$home/out.txt" 2>&1
    status=$?
    if [ $status -ne 0 ]; then
        echo "quorel-host --instrument $instrument failed ($status):"; cat "$home/out.txt"
        exit 1
    fi
    if ! grep -q "(scratch, removed at exit)" "$home/out.txt"; then
        echo "--instrument $instrument: no scratch settings folder:"; cat "$home/out.txt"
        exit 1
    fi
    if [ -e "$home/QuorelSettings" ]; then
        echo "--instrument $instrument wrote into the user's settings folder:"; ls -la "$home/QuorelSettings"
        exit 1
    fi
done

# Told where, it keeps them there.
env -u QUOREL_APPDATA_DIR DISPLAY="$nodisplay" HOME="$home" "$host" --instrument none --no-editor --settings-home "$home/kept" > "$home/out.txt" 2>&1
if [ ! -d "$home/kept/QuorelSettings" ]; then
    echo "--settings-home: nothing kept in $home/kept:"; cat "$home/out.txt"
    exit 1
fi
echo "settings stayed in scratch folders"
