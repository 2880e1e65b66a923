#!/usr/bin/env bash
# Pacing of the live load over TCP against the simulated processor.
#
#   bench/linkgaps/load-gaps.sh [loads [fault...]]     e.g. load-gaps.sh 5 split,ms=150
#
# Runs bench/linkgaps/load_gaps (ORVANTA_BUILD_DIR, default build/) in a network namespace of its
# own with an offscreen display, and prints the gaps between the block requests of each load.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ORVANTA_BUILD_DIR:-$root/build}
binary="$build/bench/linkgaps/load_gaps"
[ -x "$binary" ] || { echo "missing $binary: build the target load_gaps" >&2; exit 1; }

# The settings of the run, never the user's.
export XDG_CONFIG_HOME="$build/bench/linkgaps/config"
rm -rf "$XDG_CONFIG_HOME"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
. "$root/tools/private-network.sh"
in_private_network "$binary" "$@"
