# shellcheck shell=sh
# Sourced by the scripts that run something in a network namespace of its own, where only the
# loopback interface exists, so nothing started there can reach a real network or processor.
# Sourcing it checks that such a namespace can be made and stops the script if not, before any
# long build.
#
#   in_private_network COMMAND [ARG...]    replaces the calling shell, as exec does
#   rerun_in_private_network SCRIPT [ARG...] the same, unless the script already runs there

# Root makes the namespace directly. Any other user makes it inside a user namespace of their
# own (enabled by default on Debian 12), where they are root and nowhere else.
if unshare --net true 2>/dev/null; then
    private_network_unshare="unshare --net"
elif unshare --user --map-root-user --net true 2>/dev/null; then
    private_network_unshare="unshare --user --map-root-user --net"
    # Without a runtime folder of the session, Qt would fall back on the one named after the user
    # it runs as: root's, inside the namespace. It gets the one it would use for this user.
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=${TMPDIR:-/tmp}/runtime-$(id -un)
        [ -d "$XDG_RUNTIME_DIR" ] || mkdir -m 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
    fi
else
    cat >&2 <<'EOF'
Cannot make a network namespace: `unshare --net` needs root, and this system does not let
ordinary users make a user namespace for it either. Enable unprivileged user namespaces
(as root: `sysctl -w kernel.unprivileged_userns_clone=1`, and make sure
`sysctl user.max_user_namespaces` is above 0), or run this as root.
EOF
    exit 1
fi

in_private_network() {
    # shellcheck disable=SC2086 # the command is several words
    exec $private_network_unshare sh -c 'ip link set lo up && exec "$@"' sh "$@"
}

rerun_in_private_network() {
    [ -z "${ORVANTA_IN_PRIVATE_NETWORK:-}" ] || return 0
    export ORVANTA_IN_PRIVATE_NETWORK=1
    in_private_network "$@"
}
