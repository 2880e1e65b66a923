#!/usr/bin/env bash
# Runs the whole test suite as tools/run-tests.sh does (ctest on every core, in a network
# namespace of its own) while busy loops beside it keep the cores occupied, to find tests that
# pass only on an idle machine (tools/run-tests-under-load.sh --help for the choices).
#
# Each round prints its passed and failed counts, the failing tests and test functions, and the
# mean and peak of the one-minute load average while it ran; its whole ctest output stays in
# <build>/load-rounds/<date and time of the run>/round-R.log.
# Exits with 1 if any round had a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

load_sample_seconds=5
# A busy loop ends by itself after this long even if this script is killed without its trap
# running; a round of the sanitized suite under load takes well under it.
busy_loop_limit_seconds=7200

usage() {
    cat <<'END'
usage: tools/run-tests-under-load.sh [--sanitize] [--loops N] [--rounds R] [--no-build] | --help

  --sanitize   the sanitized build (build-sanitize/) instead of build/ (or ORVANTA_BUILD_DIR)
  --loops N    busy loops beside the suite (default: one per core)
  --rounds R   runs of the suite in a row (default 1)
  --no-build   runs the existing build as it is, without building it first
  --help       this text
END
}

build_kind=""
build_name=normal
loops=$(nproc)
rounds=1
build=yes
while [ $# -gt 0 ]; do
    case $1 in
        --sanitize) build_kind=--sanitize; build_name=sanitized ;;
        --loops | --rounds)
            [[ "${2:-}" =~ ^[0-9]+$ ]] || { usage >&2; exit 2; }
            if [ "$1" = --loops ]; then loops=$2; else rounds=$2; fi
            shift ;;
        --no-build) build=no ;;
        --help | -h) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
    shift
done

. "$root/tools/test-suite.sh"
select_test_build $build_kind
[ "$build" = no ] || build_test_suite
logs=$test_build/load-rounds/$(date +%Y%m%d-%H%M%S)
mkdir -p "$logs"

busy_pids=()
suite_pid=""
stop_busy_loops() {
    for pid in "${busy_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${busy_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    busy_pids=()
}
stop_all() {
    # KILL: a Qt Test stopped by TERM would try to attach a debugger for its stack.
    [ -z "$suite_pid" ] || kill -KILL -- -"$suite_pid" 2>/dev/null || true
    stop_busy_loops
}
trap stop_all EXIT
trap 'exit 130' INT TERM

failed_rounds=0
for round in $(seq 1 "$rounds"); do
    for _ in $(seq 1 "$loops"); do
        timeout "$busy_loop_limit_seconds" sh -c 'while :; do :; done' &
        busy_pids+=($!)
    done
    log=$logs/round-$round.log
    started=$SECONDS
    # In the background, so that a signal stops the round at once instead of after the suite,
    # and in a process group of its own, so that stopping it stops every test it started.
    set -m
    (run_test_suite) >"$log" 2>&1 &
    suite_pid=$!
    set +m
    # The one-minute load average, read every few seconds while the suite runs.
    load_samples=()
    while kill -0 "$suite_pid" 2>/dev/null; do
        load_samples+=("$(cut -d' ' -f1 /proc/loadavg)")
        sleep "$load_sample_seconds"
    done
    wait "$suite_pid" || true
    suite_pid=""
    stop_busy_loops
    load=$(printf '%s\n' "${load_samples[@]}" |
           awk '{ sum += $1; if ($1 > peak) peak = $1 } END { if (NR) printf "mean %.1f, peak %.1f", sum / NR, peak }')

    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || true)
    if [ -z "$summary" ]; then
        echo "round $round/$rounds ($build_name build): ctest gave no summary, see $log"
        failed_rounds=$((failed_rounds + 1))
        continue
    fi
    read -r failed total < <(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/' <<<"$summary")
    echo "round $round/$rounds ($build_name build, $loops busy loops, $((SECONDS - started)) s):" \
         "$((total - failed)) passed, $failed failed, load average $load"
    if [ "$failed" -gt 0 ]; then
        failed_rounds=$((failed_rounds + 1))
        sed -n '/^The following tests FAILED:/,/^Errors while running/p' "$log" | grep -E '^\s+[0-9]+ - ' || true
        grep -E '^(FAIL!  :|==[0-9]+==ERROR|.*runtime error:)' "$log" | sed 's/^/    /' || true
        echo "    log: $log"
    fi
done
[ "$failed_rounds" -eq 0 ]
