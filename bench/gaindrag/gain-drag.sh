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
. "$root/bench/common/run-against-sim.sh"
run_against_sim gaindrag gain_drag "$@"
