#!/usr/bin/env bash
# Start-up time, or with --rss the memory after every view was opened, of the application window
# against the minimal window; offscreen, or under Xvfb with --xvfb.
#
#   bench/startup/startup.sh [--xvfb] [--rss] [runs]
#
# Runs inside a network namespace of its own: at start-up the application looks for the network
# adapter that reaches processors and probes it, which must never touch a real network. Needs a
# build with the targets startup_bench, app_window and minimal_window (ORVANTA_BUILD_DIR, default
# build/).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ORVANTA_BUILD_DIR:-$root/build}
bench=$build/bench/startup

. "$root/tools/private-network.sh"
rerun_in_private_network "$0" "$@"

for binary in startup_bench app_window minimal_window; do
    [ -x "$bench/$binary" ] || { echo "missing $bench/$binary: build the startup_bench targets" >&2; exit 1; }
done
options=()
while [ $# -gt 0 ] && [ "${1#--}" != "$1" ]; do
    options+=("$1")
    shift
done
exec "$bench/startup_bench" "${options[@]}" "$bench/app_window" "$bench/minimal_window" "${1:-21}"
