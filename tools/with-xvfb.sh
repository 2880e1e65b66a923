#!/bin/sh
# Runs a command on a virtual X server of its own, which ends with it: for what needs a real window
# system, such as tests of stacking, focus and activation between windows, and screenshots.
#
#   tools/with-xvfb.sh command [arguments...]
#
# XVFB_SCREEN sets the screen's size and depth (default 1280x800x24). Exits with the command's
# status. Interrupted, terminated or hung up, it ends the command and the server and waits for
# them before it goes, however often it is signalled meanwhile, so a run that is stopped leaves
# neither behind.
set -u
dir='' xvfb='' ended=''
# shellcheck disable=SC2317 # run by the exit trap
finish() {
    # One more signal would end the script here, before the command and the server have ended.
    trap '' HUP INT TERM
    # $! is the last process started: the server, or the command once it runs. Either may have
    # started just before a signal came, before the script noted its number. A command that has
    # ended was waited for: its number may belong to another process by now.
    pids=$xvfb
    [ -n "$ended" ] || pids="${!:-} $pids"
    for pid in $pids; do
        kill "$pid" 2>/dev/null
    done
    for pid in $pids; do
        wait "$pid"
    done
    [ -z "$dir" ] || rm -rf "$dir"
}
trap finish EXIT
# A signal ends the script through the exit trap, with the status of a command that signal killed.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
dir=$(mktemp -d) || exit 1
# The server picks a free display number and reports it, so parallel runs do not meet.
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$dir/display" || { echo "Xvfb did not start" >&2; exit 1; }
# In the background, so that a signal's trap runs at once rather than after the command. There it
# would read /dev/null: it reads the script's input instead, or has none when the script has none.
if true 2>/dev/null 4<&0; then
    exec 4<&0
    DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@" <&4 4<&- &
    exec 4<&-
else
    DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@" <&- &
fi
wait "$!"
status=$?
ended=1
exit "$status"
