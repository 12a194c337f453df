#!/usr/bin/env bash
# The real program played from the keyboard with the screen reader blind players use running,
# at its default settings, and what it said read from its log: the cards dealt, the computer's
# moves, both hands with their kinds, the result and the score, each once and in order, and the
# raise panel's focus, with nothing else said in between.
#   orca_play.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
require_tools Xvfb xdotool xmodmap xdpyinfo pulseaudio pactl pacat dbus-daemon orca
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }

start_x
start_pulse
start_accessibility_bus
# The reader's own settings are its defaults: a home of the test's own.
export HOME=$desktop_work/home XDG_CONFIG_HOME=$desktop_work/home/.config
export XDG_DATA_HOME=$desktop_work/home/.local/share XDG_CACHE_HOME=$desktop_work/home/.cache
mkdir -p "$HOME"
log=$desktop_work/orca.log
fail_logs+=("$desktop_work/orca.out")
# The reader's speech client starts a speech server of this test's own that says everything at
# once: a synthesiser behind on a busy machine holds the reader up, and the log the test reads
# writes every utterance before it is spoken.
export SPEECHD_CMD=$here/speech_server.py
# The player's own screen reader, if one runs, is left alone: a second one will not start.
pgrep -u "$(id -u)" -x orca >/dev/null && { echo "SKIP: a screen reader of this user runs"; exit 77; }
/usr/bin/python3 "$here/orca_logged.py" "$log" >"$desktop_work/orca.out" 2>&1 &
reader=$!
desktop_pids+=($reader)

said() { /usr/bin/python3 "$here/orca_said.py" "$log" "$@"; }
# Waits until the reader has said something that matches, from the mark on.
wait_said() {
    wait_for "$1" said has "$2" "${mark:-0}" && return
    echo "-- what the screen reader said last, and the end of its log:" >&2
    said tail >&2
    tail -n 25 "$log" | cut -c1-200 >&2
    fail "the screen reader did not say: $3"
}
mark=0
wait_said 60 '^Screen reader on' "that it is on"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_game "$program"
wait_table
set_up_match_by_keys '读屏者'
# Back at the table, the reader has caught up when it tells where the focus is.
wait_said 30 '^发牌 (push )?button' "the focus on the deal pile"
mark=$(said count)

xdotool windowfocus --sync "$table"
step "D: the deal, and the computer's opening follow"
xdotool key d
wait_said 30 '^notification 电脑跟牌' "the computer's opening follow"
step "R: the raise panel, and the first chip"
xdotool key r
wait_said 15 '^加注 1，本局底分' "the first chip and what it makes of the raise"
step "1, Enter: a raise of 1, and the computer's answer"
xdotool key 1
wait_said 15 '^notification 加注 1' "the raise taken"
xdotool key Return
wait_said 30 '^(跟牌（按键|notification (恭喜|很不幸))' "the focus back on the action buttons, or the result"
if said has '^跟牌（按键' "$mark"; then
    step "O: the player opens"
    xdotool key o
    wait_said 30 '^notification (恭喜|很不幸)' "the result of the showdown"
fi
shot orca-deal
said deal "$mark" || fail "the screen reader did not tell the deal as it should"
# The reader goes first. Qt holds each key back until the reader has heard it, and frees the
# copies it holds only when they are answered: a key still unanswered when the program ends is
# reported as the program's leak.
kill "$reader"
wait "$reader" || true
quit_through_farewell
