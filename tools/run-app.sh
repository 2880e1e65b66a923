#!/usr/bin/env bash
# Installs what is missing, builds Orvanta and starts it.
#
#   tools/run-app.sh          on this computer's own network, to reach a processor on a serial
#                             port or on the LAN
#   tools/run-app.sh --sim    with a simulated processor on 127.0.0.1:5000, both inside a network
#                             namespace of their own where only loopback exists, so nothing real
#                             can be reached
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANTA_BUILD_DIR:-$root/build}
case "${1:-}" in
    "") sim=false ;;
    --sim) sim=true ;;
    *) echo "usage: tools/run-app.sh [--sim]" >&2; exit 2 ;;
esac

# From inside a network namespace the window reaches the display only through a socket file. A
# Wayland compositor's socket under XDG_RUNTIME_DIR is one; an X server's is /tmp/.X11-unix/X<n>,
# while its abstract socket and its TCP port belong to the host's network and are not seen there.
check_display_reachable_from_namespace() {
    local problem number
    case "${DISPLAY:-}" in
        "" | /*) return 0 ;;
        :* | unix:*)
            number=${DISPLAY#*:}
            number=${number%%.*}
            [ -S "/tmp/.X11-unix/X$number" ] && return 0
            problem="the X server of DISPLAY=$DISPLAY has no socket file /tmp/.X11-unix/X$number"
            ;;
        *) problem="DISPLAY=$DISPLAY is an X server reached over TCP (a forwarded display)" ;;
    esac
    cat >&2 <<END
tools/run-app.sh --sim: $problem, which the simulator's network namespace cannot see.
Use a local display, or run tools/run-app.sh without --sim and start the simulator beside it
($build/tools/sim/orvanta-sim --tcp 5000; it listens on 127.0.0.1 only).
END
    exit 1
}

if $sim; then
    check_display_reachable_from_namespace
    . "$root/tools/private-network.sh"
fi
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
app=$build/app/orvanta
$sim || exec "$app"

# The simulator lives as long as the application: it goes when the window closes or on Ctrl-C.
in_private_network sh -c '
    "$1" --tcp 5000 --device 0x48:1 --device 0x26:3 &
    trap "kill $!" EXIT
    trap "exit 130" INT
    "$2"' sh "$build/tools/sim/orvanta-sim" "$app"
