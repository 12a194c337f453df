#!/usr/bin/env bash
# The table and a bare window (a menu bar, one picture painted at its size, ten labels) through
# the same grow, side by side: from twice the design size to 3840×2160, under X11 (Xvfb, no
# window manager) and offscreen, each run in a fresh process, the two interleaved. Prints the
# GUI thread's longest silence through the grow, the time from the new size to the fine
# pictures, the p99 frame gap of a flight through a grow in mid-flight and the resident memory
# after a deal at that size and 5 s at rest: medians of the runs, and the table's over the bare
# window's. Asserts nothing.
#   bash bench/grow.sh [runs]            (3 runs by default)
#   bash bench/grow.sh --peers           the memory of the game grown to 3840×2160 beside two
#                                        card games players already have, maximised
# CUILING_BIN_DIR=DIR takes the programs from DIR instead of building them in build-bench (the
# figures of another version of the game: its table_flight_bench built with this one's
# tests/table/flight_bench.cpp).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

peers() {
    # Window titles and typed names are Chinese: xdotool needs a UTF-8 locale for them.
    export LC_ALL=C.UTF-8

    # The peers and the tools of this script only; the game's own packages come from setup.sh.
    # shellcheck source=scripts/common.sh
    . scripts/common.sh
    install_missing xvfb xauth x11-utils aisleriot kpat openbox wmctrl xdotool imagemagick procps bc \
        dbus-daemon

    bin=${CUILING_BIN_DIR:-}
    if [ -z "$bin" ]; then
        cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCUILING_BENCH=ON >/dev/null
        cmake --build build-bench -j "$(nproc)" --target cuiling table_flight_bench cuiling-baseline \
            >/dev/null
        bin=build-bench/bin
    fi
    bin=$(cd "$bin" && pwd)
    shots=${SHOTS_DIR:-}
    [ -n "$shots" ] && mkdir -p "$shots"

    width=3840 height=2160
    screen_bytes=$((width * height * 4))
    work=$(mktemp -d /tmp/cuiling-grow.XXXXXX)
    export XDG_RUNTIME_DIR=$work/run
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM

    # Sums over a process and its children: resident memory (kB), its anonymous part, and the
    # processor ticks of all their threads (fields 14 and 15 of /proc/PID/stat).
    tree_pids() { echo "$1"; pgrep -P "$1" 2>/dev/null | while read -r c; do tree_pids "$c"; done; return 0; }
    status_kb() { local s=0 p v; for p in $(tree_pids "$1"); do
        v=$(awk -v f="$2:" '$1 == f {print $2}' "/proc/$p/status" 2>/dev/null || echo 0); s=$((s + ${v:-0})); done; echo $s; }
    rss_kb() { status_kb "$1" VmRSS; }
    anon_kb() { status_kb "$1" RssAnon; }
    cpu_ticks() { local s=0 p v; for p in $(tree_pids "$1"); do
        v=$(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0); s=$((s + ${v:-0})); done; echo $s; }
    mib() { bc -l <<<"$1/1024" | xargs printf '%.1f'; }
    # Waits until the process tree has used no processor time for 2 s (at most $2 s).
    wait_rest() {
        local pid=$1 deadline=$((SECONDS + ${2:-30})) before now
        before=$(cpu_ticks "$pid")
        while [ "$SECONDS" -lt "$deadline" ]; do
            sleep 2
            now=$(cpu_ticks "$pid")
            [ "$now" = "$before" ] && return 0
            before=$now
        done
        echo "  (still busy after ${2:-30} s)" >&2
    }
    idle_ticks() { local c0 c1; c0=$(cpu_ticks "$1"); sleep 10; c1=$(cpu_ticks "$1"); echo $((c1 - c0)); }
    shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null || true; }

    # A fresh desktop: X server at 3840×2160, a session bus and openbox. Sets xvfb, bus, wm.
    xvfb="" bus="" wm=""
    start_desktop() {
        local n
        for n in $(seq 3); do
            display=:$((100 + RANDOM % 100))
            [ -e "/tmp/.X11-unix/X${display#:}" ] || [ -e "/tmp/.X${display#:}-lock" ] || break
        done
        Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
        xvfb=$!
        export DISPLAY=$display
        for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
        export HOME=$work/home-$1
        mkdir -p "$HOME"
        dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus-$1" >/dev/null 2>&1 &
        bus=$!
        for _ in $(seq 100); do [ -s "$work/bus-$1" ] && break; sleep 0.1; done
        export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-$1")
        # Openbox now and then fails to open a display that has just answered: start it again.
        for _ in 1 2 3; do
            XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache openbox --sm-disable \
                >>"$work/openbox.log" 2>&1 &
            wm=$!
            for _ in $(seq 100); do
                wmctrl -m >/dev/null 2>&1 && break
                kill -0 "$wm" 2>/dev/null || break
                sleep 0.1
            done
            wmctrl -m >/dev/null 2>&1 && break
            sleep 0.5
        done
        sleep 1
    }
    # Ends a process tree started by this script, children first.
    stop_tree() {
        local pids p
        pids=$(tree_pids "$1" | tac)
        for p in $pids; do kill "$p" 2>/dev/null || true; done
        sleep 0.5
        for p in $pids; do kill -9 "$p" 2>/dev/null || true; done
        wait "$1" 2>/dev/null || true
    }
    stop_desktop() {
        # The bus also ends the services it started for the programs.
        for p in $wm $bus $xvfb; do stop_tree "$p"; done
        xvfb="" bus="" wm=""
    }
    trap 'for p in $wm $bus $xvfb; do kill $p 2>/dev/null || true; done; rm -rf "$work"' EXIT

    # Services the session bus started for a program (not its children, so not in its tree).
    bus_helpers() {
        local p line=""
        for p in $(pgrep -P "$bus" 2>/dev/null); do
            line+="$(cat "/proc/$p/comm" 2>/dev/null) $(mib "$(rss_kb "$p")") MiB; "
        done
        echo "${line:-none}"
    }
    xvfb_kb() { rss_kb "$xvfb"; }
    find_window() { # pid title-regex: the first visible window of it, waiting up to 30 s
        local id="" _
        for _ in $(seq 150); do
            id=$(xdotool search --all --onlyvisible --pid "$1" ${2:+--name "$2"} 2>/dev/null | tail -n1) || true
            [ -n "$id" ] && break
            sleep 0.2
        done
        echo "$id"
    }
    maximise() { wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz; }
    size_of() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {print w "x" $2}'; }

    declare -A rss anon shm xshm xgrow idle note
    record() { # row pid x-before x-shared-before
        rss[$1]=$(rss_kb "$2")
        anon[$1]=$(anon_kb "$2")
        xgrow[$1]=$(($(xvfb_kb) - $3))
        shm[$1]=$(status_kb "$2" RssShmem)
        xshm[$1]=$(($(status_kb "$xvfb" RssShmem) - $4))
        shot "$1"
        idle[$1]=$(idle_ticks "$2")
        echo "  $1: RSS $(mib "${rss[$1]}") MiB, anonymous $(mib "${anon[$1]}") MiB, shared memory $(mib "${shm[$1]}") MiB, X server +$(mib "${xgrow[$1]}") MiB (shared memory +$(mib "${xshm[$1]}") MiB), idle ${idle[$1]} ticks/10 s" >&2
    }

    # ---- the game: default size, full screen, maximised; then its flight bench on the same screen
    start_game() { # desktop name: the game on a fresh desktop, a match set up and one deal dealt
        start_desktop "$1"
        x0=$(xvfb_kb) xs0=$(status_kb "$xvfb" RssShmem)
        "$bin/cuiling" >"$work/$1.log" 2>&1 &
        game=$!
        table=$(find_window "$game" '^翠岭对局$')
        [ -n "$table" ] || { echo "the table did not show" >&2; exit 1; }
        sleep 1
        # A match by keys: a name, the first stake level, the normal difficulty, OK.
        key ctrl+n
        settings=$(find_window "$game" '^游戏设置$')
        sleep 0.5
        xdotool windowactivate --sync "$settings" 2>/dev/null || true
        xdotool key --delay 80 Tab Tab
        xdotool type --delay 60 'Player'
        # The difficulties stand right to left: Space picks 简单, Left moves to 一般 and picks it.
        xdotool key --delay 80 Tab Down Tab Tab space Left
        sleep 0.3
        shot "$1 settings"
        xdotool key alt+y
        sleep 1
        key d
        sleep 4
        wait_rest "$game"
    }
    key() { xdotool windowactivate --sync "$table" 2>/dev/null || true; xdotool key --delay 80 "$@"; }
    # Gives up the deal and deals again at the new size; the pictures are made fine once the size
    # has settled.
    deal_again() {
        sleep 1
        wait_rest "$game"
        key x
        sleep 1
        key d
        sleep 4
        wait_rest "$game"
        sleep 2
        echo "  table $(size_of "$table")" >&2
    }

    echo "cuiling (${bin}) on a ${width}x${height} screen under openbox" >&2
    start_game cuiling
    echo "  table $(size_of "$table")" >&2
    record "cuiling default" "$game" "$x0" "$xs0"
    key F11
    deal_again
    record "cuiling full screen" "$game" "$x0" "$xs0"
    key F11
    sleep 1
    maximise "$table"
    deal_again
    record "cuiling maximised after full screen" "$game" "$x0" "$xs0"
    stop_tree "$game"
    echo >&2
    flights=$("$bin/table_flight_bench" 10 full 2>&1) || flights+=$'\n'"(table_flight_bench ended with status $?)"
    # The same drag of a bare window's border: what the X server and the toolkit cost by themselves.
    if [ -x "$bin/cuiling-baseline" ]; then
        flights+=$'\n'$("$bin/cuiling-baseline" --drag "$root/assets/pictures/table.jpg" 2>&1 || true)
    fi
    stop_desktop

    echo "cuiling maximised from its default size, fresh" >&2
    start_game cuiling-maximised
    maximise "$table"
    deal_again
    record "cuiling maximised" "$game" "$x0" "$xs0"
    stop_tree "$game"
    stop_desktop

    # ---- the peers, each on a fresh desktop, started fresh and maximised
    for peer in sol kpat; do
        echo "$peer maximised on a ${width}x${height} screen under openbox" >&2
        start_desktop "$peer"
        x0=$(xvfb_kb) xs0=$(status_kb "$xvfb" RssShmem)
        "/usr/games/$peer" >"$work/$peer.log" 2>&1 &
        pid=$!
        id=$(find_window "$pid" "")
        if [ -n "$id" ]; then
            maximise "$id"
            sleep 5
            note[$peer]="window \"$(xdotool getwindowname "$id")\" $(size_of "$id")"
        else
            sleep 5
            note[$peer]="no window found"
        fi
        record "$peer maximised" "$pid" "$x0" "$xs0"
        echo "  ${note[$peer]}; services its session bus started: $(bus_helpers)" >&2
        stop_tree "$pid"
        stop_desktop
    done

    echo
    echo "Machine: $(nproc) cores, $(uname -r), $(date -u +%F); Xvfb ${width}x${height}x24 under openbox"
    printf '\n| program | RSS (MiB) | anonymous (MiB) | X server growth (MiB) | idle ticks / 10 s |\n|---|---|---|---|---|\n'
    for n in "cuiling default" "cuiling full screen" "cuiling maximised after full screen" \
        "cuiling maximised" "sol maximised" "kpat maximised"; do
        printf '| %s | %s | %s | %s | %s |\n' "$n" "$(mib "${rss[$n]}")" "$(mib "${anon[$n]}")" \
            "$(mib "${xgrow[$n]}")" "${idle[$n]}"
    done
    default_kb=${rss["cuiling default"]}
    budget=$((default_kb + 2 * screen_bytes / 1024))
    echo
    printf 'budget: default RSS + 2 × %d×%d×4 bytes = %s + %s = %s MiB\n' "$width" "$height" \
        "$(mib "$default_kb")" "$(mib $((2 * screen_bytes / 1024)))" "$(mib "$budget")"
    for n in "cuiling full screen" "cuiling maximised after full screen" "cuiling maximised"; do
        within=no
        [ "${rss[$n]}" -le "$budget" ] && within=yes
        echo "$n within the budget: $within ($(mib "${rss[$n]}") MiB)"
    done
    for peer in sol kpat; do echo "$peer: ${note[$peer]}"; done
    echo
    echo "table_flight_bench 10 full:"
    echo "$flights"
}

if [ "${1:-}" = --peers ]; then
    peers
    exit 0
fi

runs=${1:-3}
. scripts/common.sh
install_missing xvfb x11-utils
bin=${CUILING_BIN_DIR:-}
if [ -z "$bin" ]; then
    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-bench -j 2 --target table_flight_bench >/dev/null
    bin=build-bench/bin
fi
bin=$(cd "$bin" && pwd)
size=3840x2160
work=$(mktemp -d /tmp/cuiling-grow.XXXXXX)
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 5); do
    display=:$((100 + RANDOM % 100))
    [ -e "/tmp/.X11-unix/X${display#:}" ] || [ -e "/tmp/.X${display#:}-lock" ] || break
done
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# One run: platform, table or bare; appends its line to $work/lines.
run() {
    local line
    if [ "$1" = xcb ]; then
        line=$(DISPLAY=$display QT_QPA_PLATFORM=xcb "$bin/table_flight_bench" grow $2 "$size" 2>/dev/null | grep '^grow') || true
    else
        line=$(QT_QPA_PLATFORM=offscreen "$bin/table_flight_bench" grow $2 "$size" 2>/dev/null | grep '^grow') || true
    fi
    echo "  $line" >&2
    echo "$1 ${2:-table} $line" >>"$work/lines"
}
echo "table_flight_bench from $bin, $runs runs each" >&2
for platform in xcb offscreen; do
    for _ in $(seq "$runs"); do
        run "$platform" ""
        run "$platform" bare
    done
done

# The median of one figure (the number after the words given) over one platform and window.
median() { # platform window pattern
    grep "^$1 $2 " "$work/lines" | sed -n "s/.*$3 \([0-9.]*\).*/\1/p" | sort -n |
        awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print "-"}'
}
echo
echo "Machine: $(nproc) cores, $(uname -r), $(date -u '+%F %H:%M') UTC; grow from twice the design size to $size; medians of $runs runs"
printf '\n| platform | window | GUI thread longest silence (ms) | fine pictures after the size (ms) | flight frame gap p99 (ms) | RSS after a deal, at rest (MiB) |\n|---|---|---|---|---|---|\n'
for platform in xcb offscreen; do
    for window in table bare; do
        printf '| %s | %s | %s | %s | %s | %s |\n' "$platform" "$window" \
            "$(median $platform $window 'silent at most')" "$(median $platform $window 'pictures')" \
            "$(median $platform $window 'p99')" "$(median $platform $window 'RSS')"
    done
    ratio() { bc -l <<<"$(median $platform table "$1") / $(median $platform bare "$1")" 2>/dev/null | xargs printf '%.2f' 2>/dev/null || echo -; }
    printf '| %s | table ÷ bare | %s | %s | %s | %s |\n' "$platform" "$(ratio 'silent at most')" \
        "$(ratio 'pictures')" "$(ratio 'p99')" "$(ratio 'RSS')"
done
