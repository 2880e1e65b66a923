#!/bin/sh
# Runs a command on a virtual X server of its own, which ends with it: for what needs a real window
# system, such as tests of stacking, focus and activation between windows, and screenshots.
#
#   tools/with-xvfb.sh command [arguments...]
#
# XVFB_SCREEN sets the screen's size and depth (default 1280x800x24).
set -u
dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
# The server picks a free display number and reports it, so parallel runs do not meet.
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$dir/display" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
