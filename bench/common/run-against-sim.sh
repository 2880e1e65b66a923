# shellcheck shell=bash
# Sourced by the benchmarks that drive the application against the simulated processor over TCP:
#
#   run_against_sim <folder under bench/> <binary> [arguments...]
#
# runs <build>/bench/<folder>/<binary> (ORVANTA_BUILD_DIR, default build/) with an offscreen display,
# settings of its own (never the user's) and in a network namespace of its own; replaces the
# calling shell, as exec does. Needs root set to the checkout.
run_against_sim() {
    local folder=$1 name=$2
    shift 2
    local build=${ORVANTA_BUILD_DIR:-$root/build}
    local binary="$build/bench/$folder/$name"
    [ -x "$binary" ] || { echo "missing $binary: build the target $name" >&2; exit 1; }
    export XDG_CONFIG_HOME="$build/bench/$folder/config"
    rm -rf "$XDG_CONFIG_HOME"
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    . "$root/tools/private-network.sh"
    in_private_network "$binary" "$@"
}
