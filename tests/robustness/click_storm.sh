#!/usr/bin/env bash
# A storm of random clicks and keys on every window of the real program during play. The
# program must neither crash nor hang; a normal end (the farewell, or the end of a match) is
# allowed and the program is started again. Afterwards a deal must still play to its end.
#   click_storm.sh SECONDS PROGRAM
set -euo pipefail

seconds=$1
program=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
require_tools Xvfb xdotool xdpyinfo xwininfo import convert pulseaudio pactl pacat python3

start_x
start_pulse

logs=()
launch() {
    game_log=$desktop_work/game${#logs[@]}.log
    logs+=("$game_log")
    start_game "$program"
    wait_table
    set_up_match storm
}

# Every visible window of ours, with its place, size and name: id x y w h name. A popup (a menu,
# a drop-down list) is named "cuiling" only in _NET_WM_NAME, which getwindowname reads and
# xdotool's search by name does not.
windows() {
    local id
    for id in $(find_windows --onlyvisible --pid "$game"); do
        xdotool getwindowgeometry "$id" 2>/dev/null |
            awk -v id="$id" -v name="$(xdotool getwindowname "$id" 2>/dev/null)" '
                /Position/ { split($2, p, ",") } /Geometry/ { split($2, g, "x");
                if (g[1] > 1 && g[2] > 1) print id, p[1], p[2], g[1], g[2], name }'
    done
}

keys=(Return Escape space Tab Down Up Left Right a 5 BackSpace ctrl+n alt+g alt+h F1)
launch
restarts=0
actions=0
end=$((SECONDS + seconds))
step "storm for $seconds s"
while [ "$SECONDS" -lt "$end" ]; do
    if ! kill -0 "$game" 2>/dev/null; then
        status=0
        wait "$game" || status=$?
        game=""
        [ "$status" -eq 0 ] || fail "the program ended with status $status during the storm"
        restarts=$((restarts + 1))
        launch
        listed_at=-1
        continue
    fi
    if [ "$SECONDS" -ne "${listed_at:--1}" ]; then
        mapfile -t wins < <(windows)
        listed_at=$SECONDS
    fi
    if [ "${#wins[@]}" -eq 0 ]; then
        sleep 0.1
        continue
    fi
    read -r id x y w h _ <<<"${wins[RANDOM % ${#wins[@]}]}"
    if [ $((RANDOM % 4)) -eq 0 ]; then
        # Keys as a player types them: into the window that has the focus, given to it first.
        xdotool windowfocus "$id" 2>/dev/null || true
        xdotool key "${keys[RANDOM % ${#keys[@]}]}" 2>/dev/null || true
    else
        # The menu bar's own items are left alone: Exit there would end the storm's game.
        top=$((h > 60 ? 25 : 0))
        button=$((RANDOM % 6 == 0 ? 3 : 1))
        xdotool mousemove --window "$id" $((RANDOM % w)) $((top + RANDOM % (h - top))) \
            click "$button" 2>/dev/null || true
    fi
    actions=$((actions + 1))
    sleep 0.03
done
echo "   $actions actions, $restarts normal ends and restarts"

step "afterwards: the program answers and a deal plays to its end"
# What the test did after the storm and what it saw, with the seconds since the test began: a
# failure shows the end of it.
rest_log=$desktop_work/rest.log
fail_logs+=("$rest_log")
note() { echo "$SECONDS s: $*" >>"$rest_log"; }
# The names and sizes of the program's visible windows, on one line.
open_windows() {
    local w h name
    while read -r _ _ _ w h name; do
        echo -n "'$name' ${w}x$h; "
    done < <(windows)
}
# Answers every message, closes menus, cancels the settings and hides About, until nothing is
# left open.
settle() {
    for _ in $(seq 20); do
        settled=1
        for box in $(find_windows --onlyvisible --name '^(提示|警告| 警告)$'); do
            note "message $(xdotool getwindowname "$box" 2>/dev/null): Return"
            xdotool windowfocus --sync "$box" 2>/dev/null && xdotool key Return || true
            settled=0
        done
        while read -r id _ _ w _ name; do
            # The name message has the table's title, but not its size.
            if [ "$w" -lt 400 ] && [ "$name" = 翠岭对局 ]; then
                note "the name message: Return"
                xdotool windowfocus --sync "$id" 2>/dev/null && xdotool key Return || true
                settled=0
            fi
        done < <(windows)
        # An open menu takes the keys: Escape closes it.
        if grep -q ' cuiling$' <<<"$(windows)"; then
            note "a menu: Escape"
            xdotool key Escape
            settled=0
        fi
        settings=$(window_of '^游戏设置$')
        if [ -n "$settings" ]; then
            note "the settings: Cancel"
            xdotool mousemove --window "$settings" 300 236 click 1
            settled=0
        fi
        # The game's own guide window, where F1 found no browser to open the guide in.
        for guide in $(find_windows --onlyvisible --name '^翠岭对局 帮助$'); do
            note "the guide: Escape"
            xdotool windowfocus --sync "$guide" 2>/dev/null && xdotool key Escape || true
            settled=0
        done
        about=$(window_of '^翠岭对局 关于作者$')
        if [ -n "$about" ]; then
            note "About: double click"
            xdotool mousemove --window "$about" 150 80 click --repeat 2 --delay 80 1
            settled=0
        fi
        [ "$settled" -eq 1 ] && break
        sleep 0.5
    done
}
# The table shows the same picture for 2 s: no step of a move is longer without a change on
# the table (the longest sound lasts 0.55 s).
table_still() {
    import -window "$table" "$desktop_work/still1.png"
    sleep 2
    import -window "$table" "$desktop_work/still2.png"
    [ "$(convert "$desktop_work/still1.png" rgb:- | md5sum)" = \
        "$(convert "$desktop_work/still2.png" rgb:- | md5sum)" ]
}
# The processor time the program has used, in clock ticks. At rest it uses none.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
# What the storm asked during a move waits for the move's end and is carried out then, after
# the storm: further moves, the settings (Ctrl+N), the farewell (the 游戏 menu's 退出 by keys).
# A player waits until the program has come to rest: nothing left open, the table still, the
# program idle meanwhile, and still nothing but the table open afterwards. A busy machine may
# bring the storm's last keys to the game seconds late: a menu bar left in its keyboard mode by
# an Escape opens its menu again at a Down, Up or Space.
at_rest() {
    local ticks
    if ! kill -0 "$game" 2>/dev/null; then
        wait "$game" || fail "the program ended with status $? after the storm"
        game=""
        launch
    fi
    settle
    [ "$settled" -eq 1 ] || { note "still open: $(open_windows)" && return 1; }
    table=$(window_of '^翠岭对局$')
    [ -n "$table" ] || { note "no table; open: $(open_windows)" && return 1; }
    ticks=$(cpu_ticks)
    table_still || { note "the table changed" && return 1; }
    [ $(($(cpu_ticks) - ticks)) -le 5 ] || { note "the program was busy" && return 1; }
    [ "$(windows | wc -l)" -eq 1 ] || { note "open meanwhile: $(open_windows)" && return 1; }
}
# An F1 of the storm may still have the desktop at work on the guide (asked which program opens
# HTML, or its opener): when no browser takes it, the game's own guide window comes up and takes
# the keyboard, so it is waited for before anything is settled.
opener_running() { pgrep -P "$game" -f 'xdg-(open|mime)' >/dev/null; }
wait_for 30 eval '! opener_running' || fail "the guide's opener never ended"
wait_for 90 at_rest || fail "the program never came to rest after the storm"
xdotool getwindowname "$table" >/dev/null || fail "the table does not answer"
set_up_match after
deal_to_player
give_up
quit_through_farewell
for log in "${logs[@]}"; do
    grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "$log" &&
        game_log=$log && fail "the sanitizers reported a fault"
done
echo "PASS: click storm"
