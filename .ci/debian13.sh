#!/usr/bin/env bash
# The Debian 13 part of CI, run by .ci/run inside a fresh Debian 13 system, in a clone of the
# committed tree:
#  - the README's test command with every tier, leaving out desktop_valgrind alone: it builds
#    the program a second time and plays it 20-50 times slower, the longest test of all, and what
#    it checks (the game's own leaks) does not depend on the release; on Debian 13 every desktop
#    test still checks the game's leaks with LeakSanitizer, and Debian 12 runs valgrind;
#  - the package built on Debian 12, if .ci/run copied it to /root/copied/, installed, played and
#    purged here, as a player upgrading to Debian 13 would keep it.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

status=0
bash scripts/setup.sh test -E '^desktop_valgrind$' || status=$?

deb=$(ls /root/copied/cuiling_*.deb 2>/dev/null | head -n1) || true
if [ -n "$deb" ]; then
    echo "-- the package built on Debian 12, on Debian 13: $(basename "$deb")"
    start=$SECONDS
    installed=0
    bash tests/package/install.sh "$(dirname "$deb")" || installed=$?
    echo "== debian13.sh: the Debian 12 package installed, played and purged:" \
        "$((SECONDS - start)) s (status $installed)"
    [ "$installed" -eq 0 ] || [ "$status" -ne 0 ] || status=$installed
else
    echo "-- no package from Debian 12 to install here (its build failed or was not copied)"
fi
exit "$status"
