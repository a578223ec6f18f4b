#!/usr/bin/env bash
# Runs a command on an X display of its own. Host scripts move the pointer
# and press keys for real, so two of them must never share a display; each
# on its own, they can run side by side. Xvfb picks a free display number
# itself and tells it through a pipe, so parallel starts never collide.
# QUOREL_SCREEN=WxH sets the screen's size (1920x1200).
set -u
fifo=$(mktemp -u "${TMPDIR:-/tmp}/own-display.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${QUOREL_SCREEN:-1920x1200}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
number=""
read -r -t 30 number < "$fifo"
rm -f "$fifo"
if [ -z "$number" ]; then
    echo "own-display: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
