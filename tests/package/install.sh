#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package system-wide with apt (dependencies resolved by apt), plays the
# installed /usr/games/cuiling, then purges it and checks that none of its files is left.
# Needs root; a copy of the game installed before the test is left alone (the test skips).
#   install.sh DEB_DIR
set -euo pipefail

deb_dir=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
command -v apt-get >/dev/null || skip "apt-get is not installed"
deb=$(ls "$deb_dir"/cuiling_*.deb 2>/dev/null | head -n1) || true
[ -n "$deb" ] || skip "no package was built (package_deb)"
if dpkg-query -W -f='${Status}' cuiling 2>/dev/null | grep -q "ok installed\|config-files"; then
    skip "a cuiling package is installed on this machine already; it is not touched"
fi

apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)
purged=0
purge() {
    [ "$purged" -eq 1 ] && return
    purged=1
    "${apt[@]}" purge cuiling >"$deb_dir/purge.log" 2>&1
}
trap 'purge || true' EXIT

echo "-- apt-get install $(basename "$deb")"
"${apt[@]}" install --no-install-recommends "$(realpath "$deb")" >"$deb_dir/install.log" 2>&1 || {
    tail -n 30 "$deb_dir/install.log" >&2
    fail "apt-get install"
}
[ -x /usr/games/cuiling ] || fail "/usr/games/cuiling is not installed"
mapfile -t files < <(dpkg-query -L cuiling)

bash "$here/play_installed.sh" /usr/games/cuiling /usr/share/games/cuiling

echo "-- apt-get purge cuiling"
purge || { cat "$deb_dir/purge.log" >&2; fail "apt-get purge"; }
! dpkg-query -W -f='${Status}' cuiling 2>/dev/null | grep -q "installed\|config-files" ||
    fail "dpkg still knows the package after the purge"
for path in "${files[@]}"; do
    # Shared folders such as /usr/share/icons stay; everything of the game's own goes.
    [ -d "$path" ] && [[ $path != */cuiling* ]] && continue
    [ ! -e "$path" ] || fail "$path is left after the purge"
done
echo "PASS"
