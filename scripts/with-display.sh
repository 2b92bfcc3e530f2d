#!/bin/sh
# Runs a command on the X display it is given, or, when there is none, on a
# private virtual X server for the length of the command.
#
# The server picks a free display itself (-displayfd): tests that start at
# the same moment could otherwise pick the same number, and one of them would
# run on the other's server and lose its windows when that server ends.
set -eu
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
state=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$state"' EXIT INT TERM
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" 2>"$state/log" &
server=$!
tries=0
while [ ! -s "$state/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 300 ]; then
        echo "with-display.sh: the virtual X server did not start:" >&2
        cat "$state/log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
DISPLAY=":$(head -n 1 "$state/display")"
export DISPLAY
"$@"
