#!/usr/bin/env bash
# Start-up, memory and idle figures of the game next to two card games players already have,
# and a bare Qt window as the floor. Prints a table; asserts nothing.
#   bash bench/run.sh [runs]        (default 5 runs per program)
set -euo pipefail
runs=${1:-5}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# The peers and the tools of this script only; the game's own packages come from setup.sh.
# shellcheck source=scripts/common.sh
. scripts/common.sh
install_missing xvfb xauth x11-utils libx11-dev aisleriot kpat procps bc dbus-daemon pulseaudio \
    pulseaudio-utils pipewire pipewire-pulse wireplumber

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCUILING_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target cuiling cuiling-baseline cuiling-play-bench \
    table_flight_bench >/dev/null
cc -O2 -o build-bench/mapwatch bench/mapwatch.c -lX11

work=$(mktemp -d /tmp/cuiling-bench.XXXXXX)
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
# The desktop games want a session bus, as on any desktop.
# The forked bus keeps its output open, so its address and pid are read from a file.
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$work/bus"
for _ in $(seq 50); do [ "$(wc -l <"$work/bus")" -ge 2 ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$work/bus")
dbus=$(sed -n 2p "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
trap 'kill $xvfb $dbus 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM

# Sum of resident memory (kB), of its anonymous part (heap, other private memory: what the
# process made rather than mapped from files) and of CPU ticks of a process and its children.
tree_pids() { echo "$1"; pgrep -P "$1" 2>/dev/null | while read -r c; do tree_pids "$c"; done; }
status_kb() { local s=0; for p in $(tree_pids "$1"); do
    v=$(awk -v f="$2:" '$1 == f {print $2}' "/proc/$p/status" 2>/dev/null || echo 0); s=$((s + ${v:-0})); done; echo $s; }
rss_kb() { status_kb "$1" VmRSS; }
anon_kb() { status_kb "$1" RssAnon; }
cpu_ticks() { local s=0; for p in $(tree_pids "$1"); do
    v=$(awk '{print $14 + $15}' "/proc/$p/stat" 2>/dev/null || echo 0); s=$((s + ${v:-0})); done; echo $s; }

declare -A first rss anon cpu tablemap
measure() { # name title command...
    local name=$1 title=$2; shift 2
    for r in $(seq "$runs"); do
        out=$(build-bench/mapwatch ${title:+--title "$title"} --timeout 60 -- "$@" 2>/dev/null) || true
        pid=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$out")
        f=$(sed -n 's/.*first_map_ms=\([0-9.]*\).*/\1/p' <<<"$out")
        t=$(sed -n 's/.*title_map_ms=\([0-9.-]*\).*/\1/p' <<<"$out")
        sleep 5
        m=$(rss_kb "$pid")
        a=$(anon_kb "$pid")
        c0=$(cpu_ticks "$pid"); sleep 10; c1=$(cpu_ticks "$pid")
        kill -- -"$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
        sleep 0.5; kill -9 -- -"$pid" 2>/dev/null || true
        first[$name]+="$f "; rss[$name]+="$m "; anon[$name]+="$a "; cpu[$name]+="$(( c1 - c0 )) "
        [ -n "$t" ] && tablemap[$name]+="$t "
        echo "  $name run $r: first window ${f} ms${t:+, table ${t} ms}, RSS ${m} kB (anonymous ${a} kB), idle CPU $((c1 - c0)) ticks/10 s" >&2
    done
}

picture=$root/assets/pictures/table.jpg
measure cuiling "翠岭对局" build-bench/bin/cuiling
measure baseline "" build-bench/bin/cuiling-baseline "$picture"
measure sol "" /usr/games/sol
measure kpat "" /usr/games/kpat

stats() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {
    if (NR == 0) { print "- - -"; exit } printf "%s %s %s", a[1], a[int((NR + 1) / 2)], a[NR] }'; }
median() { stats "$1" | awk '{print $2}'; }
hz=$(getconf CLK_TCK)

echo
echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(uname -r), $(date -u +%F)"
echo "Runs per program: $runs (min / median / max)"
printf '\n| program | first window (ms) | RSS after 5 s (MiB) | anonymous (MiB) | idle CPU over 10 s (%%) |\n|---|---|---|---|---|\n'
for n in cuiling baseline sol kpat; do
    read -r a b c <<<"$(stats "${first[$n]}")"
    read -r d e f <<<"$(stats "${rss[$n]}")"
    read -r j k l <<<"$(stats "${anon[$n]}")"
    read -r g h i <<<"$(stats "${cpu[$n]}")"
    printf '| %s | %s / %s / %s | %.1f / %.1f / %.1f | %.1f / %.1f / %.1f | %.1f / %.1f / %.1f |\n' \
        "$n" "$a" "$b" "$c" \
        "$(bc -l <<<"$d/1024")" "$(bc -l <<<"$e/1024")" "$(bc -l <<<"$f/1024")" \
        "$(bc -l <<<"$j/1024")" "$(bc -l <<<"$k/1024")" "$(bc -l <<<"$l/1024")" \
        "$(bc -l <<<"$g*100/($hz*10)")" "$(bc -l <<<"$h*100/($hz*10)")" "$(bc -l <<<"$i*100/($hz*10)")"
done
read -r a b c <<<"$(stats "${tablemap[cuiling]:-}")"
echo
echo "cuiling: table window after the splash: $a / $b / $c ms"
mc=$(median "${first[cuiling]}"); mr=$(median "${rss[cuiling]}"); ma=$(median "${anon[cuiling]}")
for n in baseline sol kpat; do
    printf 'ratio cuiling/%s: first window %.2f, RSS %.2f, anonymous %.2f\n' "$n" \
        "$(bc -l <<<"$mc/$(median "${first[$n]}")")" "$(bc -l <<<"$mr/$(median "${rss[$n]}")")" \
        "$(bc -l <<<"$ma/$(median "${anon[$n]}")")"
done

# The game's own figures: flights and frames under a private sound server, then whole deals
# and the computer's replies on each sound server.
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse.sock
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse.sock" \
    --load="module-null-sink sink_name=nullsink" --load=module-always-sink >/dev/null 2>&1 &
pulse=$!
trap 'kill $pulse $xvfb $dbus 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
# An idle null sink runs with seconds of latency; a stream of silence keeps it as quick as a
# sound card.
pacat -p --raw --latency-msec=20 /dev/zero &
pacat=$!
trap 'kill $pacat $pulse $xvfb $dbus 2>/dev/null || true; rm -rf "$work"' EXIT
echo
build-bench/bin/table_flight_bench 15
# Deals and sounds on each of the three sound servers, each on a fresh X server, sound server and
# session bus of its own; this script's sound server has done its part.
kill $pacat $pulse 2>/dev/null || true
wait $pacat $pulse 2>/dev/null || true
trap 'kill $xvfb $dbus 2>/dev/null || true; rm -rf "$work"' EXIT
unset PULSE_SERVER
echo
bash bench/sound.sh build-bench/bin 10
