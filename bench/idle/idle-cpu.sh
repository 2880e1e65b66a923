#!/usr/bin/env bash
# Idle CPU of the application with a loaded device.
#
#   bench/idle/idle-cpu.sh [overview|gain] [seconds]
#
# Starts the simulated processor 0x48:1 and the application (bench/idle/idle_app, the application
# driven to connect and load that processor over TCP and to open the named view) inside a network
# namespace of their own, lets it settle, then measures the application's CPU time over the given
# seconds (60 by default) from /proc: the whole process and each of its threads, as a percentage
# of one core. Needs a build with the targets idle_app and orvanta-sim (ORVANTA_BUILD_DIR, default
# build/). The display is offscreen unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail

view=${1:-overview}
seconds=${2:-60}
settle=${IDLE_SETTLE_SECONDS:-3}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ORVANTA_BUILD_DIR:-$root/build}

case "$view" in
    overview|gain) ;;
    *) echo "usage: $0 [overview|gain] [seconds]" >&2; exit 2 ;;
esac

# Nothing may reach a real network: run again inside a namespace where only loopback exists.
. "$root/tools/private-network.sh"
rerun_in_private_network "$0" "$@"

for binary in "$build/bench/idle/idle_app" "$build/tools/sim/orvanta-sim"; do
    [ -x "$binary" ] || { echo "missing $binary: build the targets idle_app and orvanta-sim" >&2; exit 1; }
done

work=$(mktemp -d)
sim_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until file $1 holds a line matching $2, at most $3 seconds.
wait_for_line() {
    local waited=0
    until grep -q "$2" "$1" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $(($3 * 10)) ]; then
            echo "timed out waiting for '$2' in $1:" >&2
            cat "$1" >&2
            exit 1
        fi
    done
}

"$build/tools/sim/orvanta-sim" --tcp 0 --device 0x48:1 >"$work/sim.out" 2>&1 &
sim_pid=$!
wait_for_line "$work/sim.out" '^tcp ' 10
port=$(sed -n 's/^tcp 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/sim.out" | head -n1)

export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bench/idle/idle_app" "$port" "$view" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
wait_for_line "$work/app.out" '^ready' 60
sleep "$settle"

ticks_per_second=$(getconf CLK_TCK)

# utime + stime of a /proc stat file, in clock ticks (the command name may hold blanks).
cpu_ticks() {
    local stat
    stat=$(cat "$1" 2>/dev/null) || { echo 0; return; }
    set -- ${stat##*) }
    echo $((${12} + ${13}))
}

declare -A before names
for task in /proc/"$app_pid"/task/*; do
    tid=${task##*/}
    before[$tid]=$(cpu_ticks "$task/stat")
    names[$tid]=$(cat "$task/comm")
done
total_before=$(cpu_ticks /proc/"$app_pid"/stat)
sleep "$seconds"
total_after=$(cpu_ticks /proc/"$app_pid"/stat)

percent() { awk -v t="$1" -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.3f", 100 * t / hz / s }'; }

echo "view: $view, ${seconds} s, load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "process: $(percent $((total_after - total_before))) % of a core"
for task in /proc/"$app_pid"/task/*; do
    tid=${task##*/}
    [ -n "${before[$tid]:-}" ] || continue
    used=$(($(cpu_ticks "$task/stat") - before[$tid]))
    [ "$used" -gt 0 ] && printf '  thread %-16s %s %%\n' "${names[$tid]}" "$(percent "$used")"
done
exit 0
