#!/usr/bin/env bash
# Installs what is missing, builds Orvanta and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANTA_BUILD_DIR:-$root/build}
sim_port=5000

usage() {
    cat <<END
usage: tools/run-app.sh [--sim | --help]

  (none)   on this computer's own network, to reach a processor on a serial port or on the LAN
  --sim    with a simulated processor on 127.0.0.1:$sim_port, both inside a network namespace of
           their own where only loopback exists, so nothing real can be reached. The application
           keeps this run's settings in $build/sim-config, never in the user's own
           (~/.config/Belmora/Orvanta.ini), and opens TCP 127.0.0.1:$sim_port at start.
  --help   this text
END
}

case "$#:${1:-}" in
    0:) sim=false ;;
    1:--sim) sim=true ;;
    1:--help | 1:-h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
esac

# The window needs a display; without one the application would stop only after the whole build.
# A platform plugin the user chose that draws elsewhere (offscreen, vnc) needs none.
check_display_set() {
    case "${QT_QPA_PLATFORM:-}" in
        "" | xcb* | wayland*) ;;
        *) return 0 ;;
    esac
    [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] || return 0
    cat >&2 <<END
tools/run-app.sh: no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set.
Start it from a desktop session; tools/run-tests.sh needs no display.
END
    exit 1
}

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
($build/tools/sim/orvanta-sim --tcp $sim_port; it listens on 127.0.0.1 only).
END
    exit 1
}

check_display_set
if $sim; then
    check_display_reachable_from_namespace
    . "$root/tools/private-network.sh"
fi
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
app=$build/app/orvanta
$sim || exec "$app"

# The simulated run has settings of its own and never reads or writes the user's: the address it
# would store there would make every later start look for the simulator. Written afresh at every
# start, they make the application open TCP to the simulator by itself.
export XDG_CONFIG_HOME=$build/sim-config
mkdir -p "$XDG_CONFIG_HOME/Belmora"
printf '[TCPSETTING]\nTCPFLAG=TCP\nIP=127.0.0.1\nPORT=%s\n' "$sim_port" >"$XDG_CONFIG_HOME/Belmora/Orvanta.ini"

# The simulator lives as long as the application: it goes when the window closes or on Ctrl-C.
# It may have gone already (Ctrl-C reaches it too), which is no news to the user.
in_private_network sh -c '
    "$1" --tcp "$3" --device 0x48:1 --device 0x26:3 &
    trap "kill $! 2>/dev/null" EXIT
    trap "exit 130" INT
    "$2"' sh "$build/tools/sim/orvanta-sim" "$app" "$sim_port"
