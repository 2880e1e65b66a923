#!/usr/bin/env bash
# Installs what is missing, builds Orvanta and starts it inside its own network namespace
# (loopback only). Pass --sim to start a simulated processor on 127.0.0.1:5000 beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANTA_BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"
sim=""
if [ "${1:-}" = "--sim" ]; then
    sim="$build/tools/sim/orvanta-sim --tcp 5000 --device 0x48:1 --device 0x26:3 &"
fi
exec unshare --net bash -c "ip link set lo up; $sim exec '$build/app/orvanta'"
