#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks scripts/common.sh: which archive and proxy a new Debian system takes from apt's
# configuration, and which system folders a later run removes. Needs no network; the mounted
# folder is checked as root alone, in a mount namespace of its own.
#   bash scripts/common-test.sh
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/common.sh
. "$here/common.sh"

work=$(mktemp -d /tmp/cuiling-common-test.XXXXXX)
inside="" named=""
trap 'kill $inside $named 2>/dev/null; rm -rf "$work"' EXIT
passed=0 failed=0
check() { # WHAT EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $1: expected '$2', got '$3'"
    fi
}

# An apt configuration of its own, as a machine would have it, read instead of this machine's.
fake_apt() { # NAME: sources from stdin (deb822), sources.list from $list, lists from $lists
    local dir=$work/apt-$1
    mkdir -p "$dir/parts" "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache"
    cat >"$dir/sources.list.d/debian.sources"
    printf '%s\n' "${list[@]}" >"$dir/sources.list"
    cat >"$dir/apt.conf" <<EOF
Dir::Etc::Main "/dev/null";
Dir::Etc::Parts "$dir/parts";
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
EOF
    printf '%s\n' "${conf[@]}" >>"$dir/apt.conf"
    # A Release file that apt has read, with its origin, for "SITE SUITE ORIGIN".
    local entry site suite origin flat
    for entry in "${lists[@]}"; do
        read -r site suite origin <<<"$entry"
        flat=${site#*://}
        flat=${flat//\//_}_dists_${suite}
        printf 'Origin: %s\nSuite: %s\nComponents: main\nArchitectures: amd64\n' \
            "$origin" "$suite" >"$dir/lists/${flat}_InRelease"
        : >"$dir/lists/${flat}_main_binary-amd64_Packages"
    done
    echo "$dir/apt.conf"
}

# ---- the archive: another mirror, a vendor's repository, sources without lists -----------------
list=("deb http://vendor.example.com/apt bookworm main"
    "deb-src http://src.example.org/debian bookworm main")
conf=() lists=("http://vendor.example.com/apt bookworm Vendor")
config=$(fake_apt mirrors <<'EOF'
Types: deb deb-src
URIs: http://mirror.example.net/debian/
Suites: bookworm-backports bookworm bookworm-updates
Components: contrib main

Types: deb
URIs: https://security.example.net/debian-security
Suites: bookworm-security
Components: main
EOF
)
check "mirror, past a vendor's repository of the same suite" http://mirror.example.net/debian \
    "$(APT_CONFIG=$config debian_archive mirror)"
check "security archive" https://security.example.net/debian-security \
    "$(APT_CONFIG=$config debian_archive security)"

list=() lists=()
config=$(fake_apt older <<'EOF'
Types: deb
URIs: http://archive.example.org/debian http://second.example.org/debian
Suites: stable stable/updates
Components: main
EOF
)
check "the first of two mirrors" http://archive.example.org/debian \
    "$(APT_CONFIG=$config debian_archive mirror)"
check "security archive named the older way" http://archive.example.org/debian \
    "$(APT_CONFIG=$config debian_archive security)"

list=("deb file:/srv/debian bookworm main" "deb http://vendor.example.com/apt bookworm stable")
config=$(fake_apt none </dev/null)
check "no Debian source: no mirror" "" "$(APT_CONFIG=$config debian_archive mirror)"
check "no Debian source: no security archive" "" "$(APT_CONFIG=$config debian_archive security)"

# ---- the proxy ---------------------------------------------------------------------------------
list=() lists=()
conf=('Acquire::http::Proxy "http://proxy.example:3128";'
    'Acquire::http::Proxy::direct.example.net "DIRECT";'
    'Acquire::https::Proxy::tls.example.net "http://tls-proxy.example:8080";'
    'Acquire::http::Proxy-Auto-Detect "/usr/local/bin/find-proxy";')
config=$(fake_apt proxies </dev/null)
while read -r url expected; do
    check "proxy for $url" "$expected" "$(APT_CONFIG=$config apt_proxy_for "$url")"
done <<'EOF'
http://mirror.example.net/debian http://proxy.example:3128
https://mirror.example.net/debian http://proxy.example:3128
http://user:secret@direct.example.net:8000/debian
https://tls.example.net/debian http://tls-proxy.example:8080
http://tls.example.net/debian http://proxy.example:3128
EOF
check "proxy settings for the new system" \
    "$(printf '%s\n' "${conf[@]:0:3}")" "$(APT_CONFIG=$config apt_proxy_config)"
conf=()
config=$(fake_apt no-proxy </dev/null)
check "no proxy" "" "$(APT_CONFIG=$config apt_proxy_for http://mirror.example.net/debian)"
check "no proxy settings" "" "$(APT_CONFIG=$config apt_proxy_config)"

# ---- systems left by stopped runs --------------------------------------------------------------
parent=$work/var-tmp
folder() { # NAME FILE...: a folder in $parent holding the given files
    local file
    mkdir -p "$parent/$1"
    for file in "${@:2}"; do
        mkdir -p "$(dirname "$parent/$1/$file")"
        : >"$parent/$1/$file"
    done
}
folder cuiling-ci-trixie.Empty1 # removed: its run was killed at once, with its log beside it
: >"$parent/cuiling-ci-trixie.Empty1.prepare.log"
folder cuiling-trixie.Boot01 debootstrap/debootstrap.log # removed: killed in debootstrap
folder cuiling-bookworm.Made01 etc/debian_version        # removed: killed later
folder cuiling-ci-trixie.Going1 debootstrap/debootstrap.log # kept: its run holds the lock
folder cuiling-trixie.Inside etc/debian_version             # kept: a process works in it
folder cuiling-ci-trixie.Named1 debootstrap/debootstrap.log # kept: a command line names it
folder cuiling-notes.Other1 notes.txt                       # kept: not a system
folder cuiling-build-test                                   # kept: not a system's name
ln -s "$parent/cuiling-trixie.Boot01" "$parent/cuiling-trixie.Link01" # kept: a link
kept="cuiling-build-test cuiling-ci-trixie.Going1 cuiling-ci-trixie.Named1 cuiling-notes.Other1"
kept+=" cuiling-trixie.Inside cuiling-trixie.Link01"

exec {going}<"$parent/cuiling-ci-trixie.Going1"
flock -s "$going"
(cd "$parent/cuiling-trixie.Inside" && exec sleep 600) &
inside=$!
tail -f "$parent/cuiling-ci-trixie.Named1/debootstrap/debootstrap.log" &
named=$!
for _ in $(seq 200); do
    [ "$(readlink "/proc/$inside/cwd")" != "$parent/cuiling-trixie.Inside" ] ||
        ! grep -qs Named1 "/proc/$named/cmdline" || break
    sleep 0.05
done
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    # Kept, whole: something is still mounted in it. The inner shell is given the folder's name
    # alone: a command line naming the folder would keep it too.
    folder cuiling-ci-trixie.Mount1 proc/.keep etc/debian_version
    kept+=" cuiling-ci-trixie.Mount1"
    # shellcheck disable=SC2016 # the inner shell's arguments
    unshare -m bash -c 'mount --make-rprivate / && mount -t tmpfs none "$2/$3/proc" &&
        . "$1/common.sh" && remove_stale_systems "$2"' _ "$here" "$parent" \
        cuiling-ci-trixie.Mount1 >/dev/null 2>&1
    check "a system with mounts, untouched" yes \
        "$([ -e "$parent/cuiling-ci-trixie.Mount1/etc/debian_version" ] && echo yes)"
else
    echo "SKIP: a system with mounts in it (needs root and mount namespaces)"
    remove_stale_systems "$parent" >/dev/null 2>&1
fi
kill "$inside" "$named"
exec {going}<&-
check "folders left" "$(tr ' ' '\n' <<<"$kept" | sort | tr '\n' ' ')" \
    "$(cd "$parent" && printf '%s\n' * | sort | tr '\n' ' ')"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
