#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a fresh Debian system of the given release, made with debootstrap, on a
# clone of this checkout's committed tree: by default the README's test command, as root, with
# CI=true and no terminal, as a new user on that release would. Needs root and Debian's archive.
#   bash scripts/in-debian.sh [--root DIR] [--copy FILE_OR_DIR]... RELEASE [COMMAND...]
# The system is made in a temporary folder and removed at the end; --root DIR makes it in DIR
# (or uses the one there) and keeps it, with the clone's build folders for the next run. --copy
# puts a file or folder into /root/copied/ of the system first (the package built on another
# release, say). The command runs in the clone, with nothing of the caller's environment.
# Whatever happens, the processes left in the system are ended and its mounts are undone.
# DEBIAN_MIRROR and DEBIAN_SECURITY_MIRROR name other archives than Debian's own.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage() {
    echo "usage: bash scripts/in-debian.sh [--root DIR] [--copy PATH]... RELEASE [COMMAND...]" >&2
    exit 2
}
system="" keep=0 copies=()
while [ $# -gt 0 ]; do
    case "$1" in
    --root) [ $# -ge 2 ] || usage; system=$(realpath -m "$2"); keep=1; shift 2 ;;
    --copy) [ $# -ge 2 ] || usage; copies+=("$(realpath "$2")"); shift 2 ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || usage
release=$1
shift
[ $# -gt 0 ] || set -- bash scripts/setup.sh test
[ "$(id -u)" -eq 0 ] || { echo "in-debian.sh: making a Debian system needs root" >&2; exit 2; }
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

# The tools that make the system and the clone in it are CI's own packages.
if ! command -v debootstrap >/dev/null || ! command -v git >/dev/null; then
    bash "$root/scripts/setup.sh" ci-tools
fi

if [ -z "$system" ]; then
    system=$(mktemp -d /var/tmp/cuiling-"$release".XXXXXX)
    # The system's root folder, open to its own users as on any Debian (mktemp makes it 700).
    chmod 755 "$system"
fi
mounted=()
# The part of the run under way, for the time printed when it ends.
part="" part_start=0

# Processes whose root is the system (a server a test left running) hold its mounts busy.
end_processes() {
    local pid signal
    for signal in TERM KILL; do
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$system" ] &&
                kill -s "$signal" "$pid" 2>/dev/null || true
        done
        sleep 1
    done
}
cleanup() {
    local status=$? i
    trap - EXIT INT TERM
    [ -z "$part" ] || echo "== $release: $part failed after $((SECONDS - part_start)) s" >&2
    end_processes
    rm -f "$system.debootstrap.log"
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" ||
            echo "in-debian.sh: could not unmount ${mounted[i]}" >&2
    done
    if [ "$keep" -eq 0 ]; then
        # Never remove a folder that still has something mounted in it.
        if grep -q " $system/" /proc/mounts; then
            echo "in-debian.sh: mounts are left in $system; not removed" >&2
        else
            rm -rf --one-file-system "$system"
        fi
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The time of each part, printed as it ends (and for a part that fails, as the script ends).
begin() {
    part=$1
    part_start=$SECONDS
}
end() {
    echo "== $release: $part took $((SECONDS - part_start)) s"
    part=""
}

bootstrap() {
    # debootstrap's own mounts in the target are undone by it; a failed run leaves a folder
    # that is not a usable system, so it is made anew.
    local log=$system.debootstrap.log
    if [ ! -e "$system/etc/debian_version" ] || [ ! -x "$system/usr/bin/apt-get" ]; then
        debootstrap --variant=minbase "$release" "$system" "$mirror" >"$log" 2>&1 || {
            tail -n 30 "$log" >&2
            rm -f "$log"
            echo "in-debian.sh: debootstrap $release failed" >&2
            return 1
        }
        rm -f "$log"
    else
        echo "   the system is there already"
    fi
    # The release's updates and security fixes, as a Debian installer sets them up.
    cat >"$system/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
    # The system lives for one run: dpkg need not wait for the disk after every file (without
    # this, installing the test's packages takes minutes longer).
    echo force-unsafe-io >"$system/etc/dpkg/dpkg.cfg.d/unsafe-io"
    # Packages installed in the system start no services there.
    printf '#!/bin/sh\nexit 101\n' >"$system/usr/sbin/policy-rc.d"
    chmod 755 "$system/usr/sbin/policy-rc.d"
    cp /etc/resolv.conf "$system/etc/resolv.conf" 2>/dev/null || true
}

mount_into() {
    local target=$system$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}
mount_all() {
    mount_into /proc -t proc proc
    mount_into /sys --bind /sys
    mount_into /dev --bind /dev
    mount_into /dev/pts --bind /dev/pts
    mount_into /dev/shm -t tmpfs -o mode=1777 tmpfs
}

clone() {
    local clone=$system/root/cuiling
    rm -rf "$system/root/copied"
    # The committed tree only: what a clean clone has. A kept system's clone is brought to it
    # in place, and keeps its build folders (ignored files).
    if [ "$keep" -eq 1 ] && [ -d "$clone/.git" ]; then
        git -C "$clone" fetch --quiet "$root" HEAD
        git -C "$clone" reset --quiet --hard FETCH_HEAD
        git -C "$clone" clean -fdq
    else
        rm -rf "$clone"
        git clone --quiet --single-branch --no-hardlinks "$root" "$clone"
    fi
    echo "   clone of $(git -C "$clone" log -1 --format='%h %s')"
    if [ ${#copies[@]} -gt 0 ]; then
        mkdir -p "$system/root/copied"
        cp -a "${copies[@]}" "$system/root/copied/"
    fi
}

run() {
    local path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    chroot "$system" /usr/bin/env -i HOME=/root PATH="$path" CI=true \
        bash -c 'cd /root/cuiling && exec "$@"' run "$@" </dev/null
}

echo "== $release: a fresh Debian system in $system"
begin "debootstrap"
bootstrap
end
mount_all
clone
begin "'$*'"
run "$@"
end
