#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game's Debian package on Debian 12 or 13, from a copy of this checkout so the
# checkout stays clean, and leaves cuiling_<version>_<arch>.deb with its .changes and .buildinfo
# in OUT_DIR (default: dist/). Installs what the package build needs first, as setup.sh does.
#   bash scripts/package.sh [OUT_DIR]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/dist}")
# shellcheck source=scripts/common.sh
. "$root/scripts/common.sh"

# The tools of a package build; the game's own build dependencies are read from debian/control.
install_missing build-essential dpkg-dev debhelper
if ! (cd "$root" && dpkg-checkbuilddeps >/dev/null 2>&1); then
    apt_get build-dep "$root"
fi

work=$(mktemp -d /tmp/cuiling-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The sources without the build trees, packages and caches a checkout may hold.
mkdir "$work/cuiling"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./dist --exclude=./.cache \
    --exclude=./obj-\* -cf - . | tar -C "$work/cuiling" -xf -
(cd "$work/cuiling" && dpkg-buildpackage -us -uc -b -j"$(nproc 2>/dev/null || echo 2)")

mkdir -p "$out"
mv "$work"/*.deb "$work"/cuiling_*.changes "$work"/cuiling_*.buildinfo "$out/"
ls "$out"/cuiling_*.deb
