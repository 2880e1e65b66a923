#!/usr/bin/env bash
# Pacing of the live load over TCP against the simulated processor.
#
#   bench/linkgaps/load-gaps.sh [loads [fault...]]     e.g. load-gaps.sh 5 split,ms=150
#
# Runs bench/linkgaps/load_gaps (ORVANTA_BUILD_DIR, default build/) in a network namespace of its
# own with an offscreen display, and prints the gaps between the block requests of each load.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/common/run-against-sim.sh"
run_against_sim linkgaps load_gaps "$@"
