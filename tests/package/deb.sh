#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as scripts/package.sh does, and checks what a distribution would:
# lintian reports no error and no warning, the files sit where Debian keeps games, and the
# desktop entry and software-centre description validate, with an icon a software centre finds.
#   deb.sh SOURCE_DIR OUT_DIR
set -euo pipefail

source_dir=$1
out=$(realpath -m "$2")
for tool in dpkg-buildpackage dh lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/appstreamcli-compose ] || { echo "SKIP: appstream-compose is not installed"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
# Building the tools' own missing packages is setup.sh's job; here they are all present.
bash "$source_dir/scripts/package.sh" "$out" >"$out.log" 2>&1 || {
    tail -n 40 "$out.log" >&2
    fail "the package did not build"
}
deb=$(ls "$out"/cuiling_*.deb)
echo "-- built $(basename "$deb")"

echo "-- lintian"
lintian --fail-on error,warning "$out"/cuiling_*.changes || fail "lintian reports errors or warnings"

echo "-- layout"
dpkg -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$out/files"
for path in /usr/games/cuiling /usr/share/games/cuiling/help.html \
    /usr/share/games/cuiling/wav/{card,gen,add,open,GiveUP}.wav \
    /usr/share/applications/cuiling.desktop /usr/share/metainfo/org.example.cuiling.metainfo.xml \
    /usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/cuiling.png \
    /usr/share/icons/hicolor/scalable/apps/cuiling.svg /usr/share/man/man6/cuiling.6.gz \
    /usr/share/doc/cuiling/copyright; do
    grep -qxF "$path" "$out/files" || fail "$path is not in the package"
done
# Programs only in /usr/games, no data beside them.
stray=$(grep -E '^/usr/(bin|games)/.' "$out/files" | grep -vxF /usr/games/cuiling || true)
[ -z "$stray" ] || fail "unexpected files beside the program: $stray"

echo "-- desktop entry and software-centre description"
tree=$out/tree
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/cuiling.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$tree/usr/share/metainfo/org.example.cuiling.metainfo.xml" ||
    fail "metainfo"
appstreamcli compose --no-color --origin=cuiling --result-root="$out/compose" "$tree" ||
    fail "appstreamcli compose"
[ -s "$out/compose/usr/share/swcatalog/icons/cuiling/64x64/org.example.cuiling.png" ] ||
    fail "appstreamcli compose found no 64 x 64 icon"
echo "PASS"
