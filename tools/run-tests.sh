#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test inside a fresh network
# namespace (loopback only), so no test can reach a real network.
# --sanitize: the same in build-sanitize, built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=OFF
build=${ORVANTA_BUILD_DIR:-$root/build}
if [ "${1:-}" = --sanitize ]; then
    sanitize=ON
    build=$root/build-sanitize
fi
. "$root/tools/private-network.sh"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_SANITIZE=$sanitize
cmake --build "$build" -j"$(nproc)"
cd "$build"
in_private_network ctest --output-on-failure -j"$(nproc)" --timeout 600
