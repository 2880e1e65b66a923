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

case "$#:${1:-}" in
    0: | 1:--sanitize) ;;
    1:--help | 1:-h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
esac
. "$root/tools/test-suite.sh"
select_test_build "$@"
build_test_suite
run_test_suite
