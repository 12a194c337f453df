#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a throwaway prefix lays the game out as the Debian package does, and
# the game run from there finds its sounds and guide.
#   cmake_install.sh BUILD_DIR
set -euo pipefail

build=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$(mktemp -d /tmp/cuiling-prefix.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log" >&2
    rm -f "$prefix.log"
    fail "cmake --install"
}
rm -f "$prefix.log"
for path in games/cuiling share/games/cuiling/help.html \
    share/games/cuiling/wav/{card,gen,add,open,GiveUP}.wav share/applications/cuiling.desktop \
    share/metainfo/org.example.cuiling.metainfo.xml \
    share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/cuiling.png \
    share/icons/hicolor/scalable/apps/cuiling.svg share/man/man6/cuiling.6; do
    [ -f "$prefix/$path" ] || fail "$path is not installed"
done
[ "$(ls "$prefix/games")" = cuiling ] || fail "more than the program in games/: $(ls "$prefix/games")"
[ ! -e "$prefix/bin" ] || fail "something was installed into bin/: $(ls -R "$prefix/bin")"

bash "$here/play_installed.sh" "$prefix/games/cuiling" "$prefix/share/games/cuiling"
