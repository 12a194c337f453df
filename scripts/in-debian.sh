#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a fresh Debian system of the given release, made with debootstrap, on a
# clone of this checkout's committed tree: by default the README's test command, as root, with
# CI=true and no terminal, as a new user on that release would. Needs root and Debian's archive,
# reached as this machine's apt reaches it: the same mirror and security archive, the same proxy.
#   bash scripts/in-debian.sh [--root DIR] [--copy FILE_OR_DIR]... RELEASE [COMMAND...]
# The system is made in a temporary folder and removed at the end; --root DIR makes it in DIR
# (or uses the one there) and keeps it, with the clone's build folders for the next run. --copy
# puts a file or folder into /root/copied/ of the system first (the package built on another
# release, say). The command runs in the clone, with nothing of the caller's environment but
# its proxy settings.
# Whatever happens, the processes left in the system are ended and its mounts are undone; a stop
# (TERM or INT) does that at once, also in the middle of a step. Systems that stopped runs left
# in /var/tmp are removed first. DEBIAN_MIRROR and DEBIAN_SECURITY_MIRROR name other archives
# than the ones this machine's apt uses.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/common.sh
. "$root/scripts/common.sh"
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
mirror=${DEBIAN_MIRROR:-$(debian_archive mirror)}
security=${DEBIAN_SECURITY_MIRROR:-$(debian_archive security)}
if [ -z "$mirror" ]; then
    echo "in-debian.sh: this machine's apt has no source of Debian's main archive;" \
        "DEBIAN_MIRROR=URL names one" >&2
    exit 2
fi

# The tools that make the system and the clone in it are CI's own packages.
if ! command -v debootstrap >/dev/null || ! command -v git >/dev/null; then
    bash "$root/scripts/setup.sh" ci-tools
fi

remove_stale_systems /var/tmp
if [ -z "$system" ]; then
    new_system "cuiling-$release"
else
    mkdir -p "$system"
    hold_system "$system"
fi
# The part of the run under way, for the time printed when it ends, and the process of its
# step, ended at once when the run is stopped.
part="" part_start=0 step_pid="" made_before=0

cleanup() {
    local status=$? mount pids
    # A second stop does not cut the unmounting short.
    trap '' INT TERM
    trap - EXIT
    [ -z "$part" ] || echo "== $release: $part failed after $((SECONDS - part_start)) s" >&2
    # The step's processes on this machine (debootstrap, git), then those whose root is the
    # system (a server a test left running): they hold its mounts busy.
    if [ -n "$step_pid" ]; then
        # shellcheck disable=SC2046 # a list of numbers
        end_processes $(process_tree "$step_pid") || true
    fi
    for _ in 1 2 3; do
        pids=$(processes_in_system "$system")
        [ -n "$pids" ] || break
        # shellcheck disable=SC2086 # a list of numbers
        end_processes $pids || true
    done
    rm -f "$system.debootstrap.log"
    # Every mount in the system, the last made first: ours, and any that a stopped debootstrap
    # left.
    while read -r mount; do
        umount "$mount" 2>/dev/null || umount -l "$mount" ||
            echo "in-debian.sh: could not unmount $mount" >&2
    done < <(mounts_below "$system" | tac)
    if [ "$keep" -eq 0 ]; then
        # Never remove a folder that still has something mounted in it.
        if [ -n "$(mounts_below "$system")" ]; then
            echo "in-debian.sh: mounts are left in $system; not removed" >&2
        else
            rm -rf --one-file-system "$system"
        fi
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a step in the background and waits for it: a stop is acted on at once, not when the step
# ends minutes later. The step gets back INT and QUIT, which a script's background commands
# ignore.
step() {
    local status=0
    env --default-signal=INT,QUIT "$@" &
    step_pid=$!
    wait "$step_pid" || status=$?
    step_pid=""
    return "$status"
}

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
    local log=$system.debootstrap.log proxy extra=() proxies
    if [ ! -e "$system/etc/debian_version" ] || [ ! -x "$system/usr/bin/apt-get" ]; then
        # debootstrap downloads with wget, which takes a proxy from the environment alone.
        proxy=$(apt_proxy_for "$mirror")
        [ -z "$proxy" ] || extra+=(env "http_proxy=$proxy" "https_proxy=$proxy")
        extra+=(debootstrap --variant=minbase)
        # The system's apt checks an https archive's certificate against the system's own list.
        [[ "$mirror" != https://* ]] || extra+=(--include=ca-certificates)
        step "${extra[@]}" "$release" "$system" "$mirror" >"$log" 2>&1 || {
            tail -n 30 "$log" >&2
            rm -f "$log"
            echo "in-debian.sh: debootstrap $release failed" >&2
            return 1
        }
        rm -f "$log"
    else
        echo "   the system is there already"
        made_before=1
    fi
    # The release's updates and security fixes, as a Debian installer sets them up.
    {
        echo "deb $mirror $release main"
        echo "deb $mirror $release-updates main"
        if [ -n "$security" ]; then echo "deb $security $release-security main"; fi
    } >"$system/etc/apt/sources.list"
    [ -n "$security" ] ||
        echo "   this machine's apt names no security archive: the system has no security updates"
    # This machine's apt proxy, for the system's apt. It may hold a password: root's alone.
    proxies=$system/etc/apt/apt.conf.d/01proxy
    rm -f "$proxies"
    if [ -n "$(apt_proxy_config)" ]; then
        (umask 077 && apt_proxy_config >"$proxies")
    fi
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
}
# A bind mount of a folder whose mounts are shared (as systemd makes them) is a peer of the
# original: the tmpfs on the system's /dev/shm would then cover this machine's own. As slaves,
# the binds take the machine's mounts and give none back.
bind_into() {
    mount_into "$1" --bind "$1"
    mount --make-rslave "$system$1"
}
mount_all() {
    mount_into /proc -t proc proc
    bind_into /sys
    bind_into /dev
    bind_into /dev/pts
    mount_into /dev/shm -t tmpfs -o mode=1777 tmpfs
}

clone() {
    local clone=$system/root/cuiling
    rm -rf "$system/root/copied"
    # The committed tree only: what a clean clone has. A kept system's clone is brought to it
    # in place, and keeps its build folders (ignored files).
    if [ "$keep" -eq 1 ] && [ -d "$clone/.git" ]; then
        step git -C "$clone" fetch --quiet "$root" HEAD
        git -C "$clone" reset --quiet --hard FETCH_HEAD
        git -C "$clone" clean -fdq
    else
        rm -rf "$clone"
        step git clone --quiet --single-branch --no-hardlinks "$root" "$clone"
    fi
    echo "   clone of $(git -C "$clone" log -1 --format='%h %s')"
    if [ ${#copies[@]} -gt 0 ]; then
        mkdir -p "$system/root/copied"
        cp -a "${copies[@]}" "$system/root/copied/"
    fi
}

run() {
    local path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin proxies=() name
    # A proxy that this machine's apt takes from the environment, for the system's apt.
    for name in http_proxy https_proxy no_proxy; do
        [ -z "${!name:-}" ] || proxies+=("$name=${!name}")
    done
    step chroot "$system" /usr/bin/env -i HOME=/root PATH="$path" CI=true "${proxies[@]}" \
        bash -c 'cd /root/cuiling && exec "$@"' run "$@" </dev/null
}

echo "== $release: a fresh Debian system in $system"
begin "debootstrap"
bootstrap
end
mount_all
if [ "$made_before" -eq 1 ]; then
    # A run stopped in the middle of an installation leaves dpkg's work half done.
    step chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        dpkg --configure -a </dev/null
fi
clone
begin "'$*'"
run "$@"
end
