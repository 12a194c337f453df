# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the set-up, packaging, CI and benchmark scripts share. Sourced (". scripts/common.sh");
# it defines functions only and leaves the caller's shell options as they are.

# ---- Packages ----------------------------------------------------------------------------------

# Runs a command as root, through sudo for another user.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get without questions and without recommended packages; the package lists are brought up
# to date once per script, before the first call.
apt_lists_fresh=0
apt_get() {
    if [ "$apt_lists_fresh" -eq 0 ]; then
        as_root apt-get update -qq
        apt_lists_fresh=1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq --no-install-recommends "$@"
}

# Installs those of the named packages that are not installed yet.
install_missing() {
    local p missing=()
    for p in "$@"; do
        [[ "$(dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null)" == *" ok installed"* ]] ||
            missing+=("$p")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    apt_get install "${missing[@]}"
}

# ---- Debian's archive as this machine's apt reaches it -----------------------------------------

# Prints the address of Debian's archive (mirror) or of its security updates (security) that
# this machine's apt uses: the first source of the main component for a plain suite (bookworm,
# stable) or for a security suite (bookworm-security). A source whose Release file apt has read
# counts only if its origin is Debian, so another vendor's repository with a suite of the same
# name is passed over. Prints nothing when apt has no such source.
debian_archive() {
    local kind=$1
    # shellcheck disable=SC2016 # apt's own $(FIELD) notation
    {
        echo "#origins"
        apt-get indextargets --format '$(SITE) $(RELEASE) $(ORIGIN)' 2>/dev/null || true
        echo "#sources"
        apt-get indextargets --no-release-info \
            --format '$(TARGET_OF) $(IDENTIFIER) $(COMPONENT) $(RELEASE) $(SITE)' 2>/dev/null ||
            true
    } | awk -v kind="$kind" '
        /^#origins$/ { part = "origins"; next }
        /^#sources$/ { part = "sources"; next }
        part == "origins" {
            key = $1 " " $2
            $1 = $2 = ""
            sub(/^ +/, "")
            origin[key] = $0
            next
        }
        found || $1 != "deb" || $2 != "Packages" || $3 != "main" || $5 !~ /^https?:\/\// { next }
        (($5 " " $4) in origin) && origin[$5 " " $4] != "Debian" { next }
        kind == "mirror" && $4 !~ /[-\/]/ || kind == "security" && $4 ~ /(-security|\/updates)$/ {
            print $5
            found = 1
        }'
}

# Prints the proxy that this machine's apt takes for an address (scheme://host/...), or nothing
# for none or DIRECT: the proxy for that host first, then the general one; https falls back to
# the http settings as apt does.
apt_proxy_for() {
    local url=$1 scheme host schemes key value
    scheme=${url%%://*}
    host=${url#*://}
    host=${host%%/*}
    host=${host##*@}
    host=${host%%:*}
    schemes=("$scheme")
    [ "$scheme" != https ] || schemes+=(http)
    for key in "${schemes[@]/%/::Proxy::$host}" "${schemes[@]/%/::Proxy}"; do
        value=$(apt-config dump --format '%v%n' "Acquire::$key" 2>/dev/null | head -n1)
        if [ -n "$value" ]; then
            [ "$value" = DIRECT ] || echo "$value"
            return 0
        fi
    done
}

# Prints the proxy settings of this machine's apt as lines of apt's configuration, for another
# system on this machine. A proxy that a program finds (Proxy-Auto-Detect) is left out: the
# program is not there.
apt_proxy_config() {
    apt-config dump --no-empty 2>/dev/null |
        grep -E '^Acquire::(http|https|ftp)::Proxy(::[^ ]+)? ' || true
}

# ---- Processes -----------------------------------------------------------------------------------

# Prints the given processes and all their descendants, parents before their children.
process_tree() {
    local stat line pid rest queue=("$@") tree=()
    local -A children=()
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        pid=${line%% *}
        # The parent follows the state, after the command's name in brackets.
        rest=${line##*) }
        rest=${rest#* }
        children[${rest%% *}]+=" $pid"
    done
    while [ ${#queue[@]} -gt 0 ]; do
        tree+=("${queue[0]}")
        # shellcheck disable=SC2206 # a list of numbers
        queue+=(${children[${queue[0]}]:-})
        queue=("${queue[@]:1}")
    done
    echo "${tree[*]}"
}

# Whether a process is there and not a zombie waiting for its parent.
process_alive() {
    local line
    { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
    line=${line##*) }
    [ "${line%% *}" != Z ]
}

# Ends the given processes: TERM, and KILL for those still there after ten seconds. Returns once
# they are gone (or after ten more seconds, for one stuck in the kernel).
end_processes() {
    local signal deadline pid left
    [ $# -gt 0 ] || return 0
    for signal in TERM KILL; do
        kill -s "$signal" "$@" 2>/dev/null
        deadline=$((SECONDS + 10))
        while :; do
            left=0
            for pid in "$@"; do
                if process_alive "$pid"; then
                    left=1
                    break
                fi
            done
            [ "$left" -eq 1 ] || return 0
            [ "$SECONDS" -lt "$deadline" ] || break
            sleep 0.1
        done
    done
    return 1
}

# ---- Debian systems made for a run ---------------------------------------------------------------

# A run marks the system folder it uses with a shared lock, held until the run and every process
# it started have ended; stale systems are found by that lock. Sets system_lock to its descriptor.
hold_system() {
    exec {system_lock}<"$1"
    flock -s "$system_lock"
}

# Makes a system folder /var/tmp/NAME.XXXXXX for this run, sets system to it and holds its lock.
# Its root folder is open to its users, as on any Debian (mktemp makes it 700). Another run's
# clean-up may remove the empty folder before the lock is held: then another is made.
new_system() {
    while :; do
        system=$(mktemp -d "/var/tmp/$1.XXXXXX")
        hold_system "$system"
        [ ! -d "$system" ] || break
        exec {system_lock}<&-
    done
    chmod 755 "$system"
}

# Prints the mounts below a folder, in the order they were made.
mounts_below() {
    local dir=${1// /\\040}
    awk -v dir="$dir/" 'index($2, dir) == 1 { print $2 }' /proc/mounts
}

# Removes the systems that killed runs left in a folder (/var/tmp): cuiling-*.XXXXXX folders,
# empty or made by debootstrap, with the files beside them (their logs). A folder is kept while
# a run holds its lock, a process has its root, working folder or command line there, or
# something is mounted in it.
remove_stale_systems() {
    local parent=$1 dir name lock
    for dir in "$parent"/cuiling-*.??????; do
        name=${dir##*/}
        [[ "$name" =~ ^cuiling-[a-z0-9-]+\.[A-Za-z0-9]{6}$ ]] || continue
        if [ ! -d "$dir" ] || [ -L "$dir" ]; then continue; fi
        [ -z "$(ls -A "$dir")" ] || [ -d "$dir/debootstrap" ] || [ -e "$dir/etc/debian_version" ] ||
            continue
        exec {lock}<"$dir" || continue
        if flock -x -n "$lock"; then
            if [ -n "$(mounts_below "$dir")" ]; then
                echo "Left alone: $dir, the system of a stopped run, still has mounts" \
                    "(umount -R them; the next run removes it)" >&2
            elif ! system_in_use "$dir"; then
                echo "Removing $dir, a system that a stopped run left"
                rm -rf --one-file-system "$dir"
                rm -f "$dir".*
            fi
        fi
        exec {lock}<&-
    done
}

# Whether a process has its root or working folder in a folder, or names it on its command line
# (a run from before runs held their system's lock).
system_in_use() {
    local dir=$1 proc kind link arg args
    while read -r proc kind link; do
        [[ "$link/" != "$dir/"* ]] || return 0
    done < <(process_folders)
    for proc in /proc/[0-9]*; do
        { mapfile -d '' args <"$proc/cmdline"; } 2>/dev/null || continue
        for arg in "${args[@]}"; do
            [[ "$arg/" != "$dir/"* ]] || return 0
        done
    done
    return 1
}

# Prints "/proc/PID root|cwd FOLDER" for every process, in one go: a process per process is slow
# on a busy machine.
process_folders() {
    find /proc/[0-9]*/root /proc/[0-9]*/cwd -maxdepth 0 -printf '%h %f %l\n' 2>/dev/null || true
}

# Prints the processes whose root folder is a system's.
processes_in_system() {
    local proc kind link
    while read -r proc kind link; do
        [ "$kind" != root ] || [ "$link" != "$1" ] || echo "${proc#/proc/}"
    done < <(process_folders)
}
