#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test inside a fresh network
# namespace (loopback only), so no test can reach a real network.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    cat <<'END'
usage: tools/run-tests.sh [--sanitize | --help]

  (none)       builds in build/ (or ORVANTA_BUILD_DIR) and runs every test
  --sanitize   the same in build-sanitize/, built with AddressSanitizer and
               UndefinedBehaviorSanitizer
  --help       this text
END
}

sanitize=OFF
build=${ORVANTA_BUILD_DIR:-$root/build}
case "$#:${1:-}" in
    0:) ;;
    1:--sanitize) sanitize=ON; build=$root/build-sanitize ;;
    1:--help | 1:-h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
esac
. "$root/tools/private-network.sh"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_SANITIZE=$sanitize
cmake --build "$build" -j"$(nproc)"
cd "$build"
in_private_network ctest --output-on-failure -j"$(nproc)" --timeout 600
