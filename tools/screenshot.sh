#!/bin/sh
# Screenshots of the application under a virtual X server, inside a network namespace of its own
# (only the loopback interface exists there, so nothing can reach a real processor).
#
#   tools/screenshot.sh [build-dir] [out-dir] [scene...]
#
# Scenes: main about overview gain delay geq compress peq peq-locked setting overview-sim peq-list
# knee-list slots name-dialog copy-dialog link-dialog lock-dialog save-dialog, and any view's name
# followed by -2in6out for that view of a 2IN6OUT (default: all of them, and compress-2in6out).
# overview-sim connects to a simulated 4IN8OUT (orvanta-sim on 127.0.0.1:5000) and loads it.
set -eu
build=$(realpath "${1:-$(dirname "$0")/../build}")
out=$(realpath -m "${2:-$build/screenshots}")
[ $# -gt 2 ] && shift 2 || set --
scenes=${*:-"main about overview gain delay geq compress peq peq-locked setting overview-sim peq-list knee-list slots
    name-dialog copy-dialog link-dialog lock-dialog save-dialog compress-2in6out"}
scene_bin="$build/tools/screenshot/orvanta-scene"
sim_bin="$build/tools/sim/orvanta-sim"
[ -x "$scene_bin" ] || { echo "build orvanta-scene first: $scene_bin" >&2; exit 1; }
mkdir -p "$out"

. "$(dirname "$0")/private-network.sh"
rerun_in_private_network "$0" "$build" "$out" $scenes
# Then on a virtual X server of its own, the size of the pictures.
if [ -z "${ORVANTA_OWN_X:-}" ]; then
    ORVANTA_OWN_X=1 XVFB_SCREEN=1100x780x24 exec "$(dirname "$0")/with-xvfb.sh" "$0" "$build" "$out" $scenes
fi

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/Belmora"
export XDG_CONFIG_HOME="$config"
for scene in $scenes; do
    sim=""
    settle=3
    if [ "$scene" = overview-sim ]; then
        # The start-up reconnect opens the TCP link to the simulator; connecting and loading
        # take some seconds more.
        [ -x "$sim_bin" ] || { echo "build orvanta-sim first: $sim_bin" >&2; exit 1; }
        "$sim_bin" --tcp 5000 --device 0x48:1 >/dev/null &
        sim=$!
        printf '[TCPSETTING]\nTCPFLAG=TCP\nIP=127.0.0.1\nPORT=5000\n' > "$config/Belmora/Orvanta.ini"
        settle=14
    else
        # A last link the start-up does not know: nothing is opened.
        printf '[TCPSETTING]\nTCPFLAG=none\n' > "$config/Belmora/Orvanta.ini"
    fi
    "$scene_bin" "$scene" &
    app=$!
    sleep "$settle"
    import -window root "$out/$scene.png"
    kill "$app"
    wait "$app" 2>/dev/null || true
    if [ -n "$sim" ]; then
        kill "$sim"
        wait "$sim" 2>/dev/null || true
    fi
    echo "$out/$scene.png"
done
