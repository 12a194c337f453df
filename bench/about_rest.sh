#!/usr/bin/env bash
# What the game does at rest at its table, before the About window was ever opened and after it
# was opened and hidden again: processor ticks (user + system, fields 14 and 15 of
# /proc/PID/stat) and context switches (voluntary + nonvoluntary, summed over the threads that
# live through the whole window) over 10 s each. Prints figures; asserts nothing.
#   bash bench/about_rest.sh PROGRAM [runs]
set -euo pipefail
program=$(realpath "$1")
runs=${2:-3}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
window_s=10

# The threads' context switches, one "thread count" line per thread.
switches() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v t="${task##*/}" '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print t, s }' \
            "$task/status" 2>/dev/null || true
    done
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Ticks and switches over the window, then the threads that started or ended within it.
rest() {
    local t0 t1 before after
    t0=$(ticks "$1")
    before=$(switches "$1")
    sleep "$window_s"
    t1=$(ticks "$1")
    after=$(switches "$1")
    awk -v ticks=$((t1 - t0)) '
        NR == FNR { before[$1] = $2; next }
        { if ($1 in before) { sum += $2 - before[$1]; delete before[$1] } else born++ }
        END { for (t in before) gone++
              printf "%d ticks, %d switches, %d threads (%d started, %d ended)\n",
                     ticks, sum, FNR, born, gone }' <(echo "$before") <(echo "$after")
}

for run in $(seq "$runs"); do
    (
        # shellcheck source=../tests/lib/desktop.sh
        source "$here/../tests/lib/desktop.sh"
        start_x
        start_pulse
        start_game "$program"
        wait_table
        sleep 2 # the table's first paint and the line to the sound server are done
        echo "run $run, at the table, About never opened: $(rest "$game")"

        xdotool windowfocus --sync "$table"
        xdotool key alt+h
        sleep 0.5
        xdotool key Down Return
        about=$(wait_window '^翠岭对局 关于作者$' 10)
        sleep 1.5 # the table has its input back, the About window still shows
        xdotool mousemove --window "$about" 200 80 click --repeat 2 --delay 80 1
        wait_for 5 eval '! visible "^翠岭对局 关于作者$"' || fail "the About window did not go"
        sleep 2
        echo "run $run, at the table, About opened and hidden: $(rest "$game")"
        quit_through_farewell
    )
done
