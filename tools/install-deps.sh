#!/usr/bin/env bash
# Installs what building, running and testing Orvanta needs on Debian 12, only what is missing.
# With everything installed it changes nothing and needs no privileges.
set -euo pipefail
# Real package names only: dpkg never reports a virtual name (one another package provides) as
# installed, so such a name would look missing on every run.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev libpcap-dev
          fonts-liberation iproute2 util-linux xvfb imagemagick)
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
    grep -qx "$p installed" <<<"$installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

install=(apt-get install -y -qq "${missing[@]}")
echo "Missing packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${install[@]}"
elif command -v sudo >/dev/null &&
    sudo env DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -qq && exec "$@"' sh "${install[@]}"; then
    :
else
    cat >&2 <<END
Installing them needs root, and this user has no sudo (or sudo or apt-get failed, see above).
As root, run:

    apt-get update && apt-get install ${missing[*]}

then run this again.
END
    exit 1
fi
