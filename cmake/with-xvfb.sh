#!/bin/sh
# Runs a command on a virtual X server of its own, which ends with it: for tests that need what
# only a real window system does (stacking, focus, activation between windows).
#
#   cmake/with-xvfb.sh command [arguments...]
set -u
dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
# The server picks a free display number and reports it, so parallel tests do not meet.
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$dir/display" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
