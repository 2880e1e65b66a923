#!/usr/bin/env bash
# Level requests during a continuous gain drag, against the simulated processor over TCP.
#
#   bench/gaindrag/gain-drag.sh [drags]
#
# Runs bench/gaindrag/gain_drag (ORVANTA_BUILD_DIR, default build/) in a network namespace of its
# own with an offscreen display. Prints, for each drag, the level requests and gains sent and the
# longest time without a level request; then the spread of that time over the drags and the load
# average. Exits with 1 when a drag went longer than 200 ms without a level request.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ORVANTA_BUILD_DIR:-$root/build}
binary="$build/bench/gaindrag/gain_drag"
[ -x "$binary" ] || { echo "missing $binary: build the target gain_drag" >&2; exit 1; }

# The settings of the run, never the user's.
export XDG_CONFIG_HOME="$build/bench/gaindrag/config"
rm -rf "$XDG_CONFIG_HOME"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
. "$root/tools/private-network.sh"
in_private_network "$binary" "$@"
