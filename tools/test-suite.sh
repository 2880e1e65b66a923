# shellcheck shell=bash
# Sourced by the scripts that build and run the whole test suite, so each builds it the same way
# and runs the same ctest. Needs root set to the checkout. Sourcing it checks, before any long
# build, that a private network can be made (tools/private-network.sh).
#
#   select_test_build [--sanitize]  sets test_build: build/ (or ORVANTA_BUILD_DIR), or with
#                                   --sanitize build-sanitize/, built with AddressSanitizer and
#                                   UndefinedBehaviorSanitizer
#   build_test_suite                installs what is missing, configures and builds test_build
#   run_test_suite                  runs every test of test_build inside a network namespace of
#                                   its own; replaces the calling shell, as exec does
. "${root:?set root to the checkout before sourcing this}/tools/private-network.sh"

select_test_build() {
    if [ "${1:-}" = --sanitize ]; then
        test_sanitize=ON
        test_build=$root/build-sanitize
    else
        test_sanitize=OFF
        test_build=${ORVANTA_BUILD_DIR:-$root/build}
    fi
}

build_test_suite() {
    "$root/tools/install-deps.sh"
    cmake -S "$root" -B "$test_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DORVANTA_SANITIZE="$test_sanitize"
    cmake --build "$test_build" -j"$(nproc)"
}

run_test_suite() {
    cd "$test_build" || exit
    in_private_network ctest --output-on-failure -j"$(nproc)" --timeout 600
}
