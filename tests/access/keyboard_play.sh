#!/usr/bin/env bash
# A whole deal played with the keyboard alone, from the settings to the deal's end: no pointer
# event at all. The settings are cancelled with Escape and confirmed with Enter in the name field,
# About is opened from its menu and closed with Escape; a raise is cancelled with Escape, another
# is built from two chips and confirmed.
#   keyboard_play.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
require_tools Xvfb xdotool xmodmap xdpyinfo import convert pulseaudio pactl pacat python3
start_x
start_pulse
start_game "$program"
wait_table

step "settings: Escape is Cancel"
xdotool windowfocus --sync "$table"
xdotool key ctrl+n
settings=$(wait_window '^游戏设置$' 10)
wait_for 5 focused_in "$settings" || fail "the settings came up without the keyboard"
xdotool key Escape
wait_for 10 visible '^翠岭对局$' || fail "Escape did not cancel the settings"
visible '^游戏设置$' && fail "the settings stayed open after Escape"
wait_for 5 focused_in "$table" || fail "no keyboard focus on the table after Escape"

step "settings from the keyboard: Tab to the name, the level, the difficulty; Enter in the name"
xdotool key ctrl+n
settings=$(wait_window '^游戏设置$' 10)
wait_for 5 focused_in "$settings" || fail "the settings came up without the keyboard"
xdotool key --delay 80 Tab Tab
type_text '韩梅梅'
xdotool key --delay 80 Tab Down Tab Tab space shift+Tab shift+Tab shift+Tab Return
wait_for 10 visible '^翠岭对局$' || fail "Enter in the name field did not confirm the settings"
sleep 0.3
shot table-set

shown() { button_shown "$@"; }
hidden() { ! button_shown "$@"; }
chip_offered() { changed_from "$shots/table-set.png" chip ${player_chips[$1]}; }
keys() {
    xdotool windowfocus --sync "$table"
    xdotool key --delay 80 "$@"
}

step "About from the Help menu; Escape hides it and the table has the keyboard again"
keys alt+h
sleep 0.5
xdotool key Down Return
about=$(wait_window '^翠岭对局 关于作者$' 10)
wait_for 5 focused_in "$about" || fail "the About window came up without the keyboard"
xdotool key Escape
wait_for 5 eval '! visible "^翠岭对局 关于作者$"' || fail "Escape did not hide the About window"
wait_for 5 focused_in "$table" || fail "no keyboard focus on the table after About"

step "D deals; the computer follows and the player's turn comes"
keys d
wait_for 30 shown "${follow_button[@]}" || fail "D did not deal"

step "R opens the raise panel, 1 takes a chip, Escape cancels"
keys r
wait_for 10 chip_offered 0 || fail "R did not offer the chips"
hidden "${follow_button[@]}" || fail "the action buttons stayed during the raise"
keys 1
wait_for 10 shown "${confirm_raise[@]}" || fail "1 did not take the chip of 1"
keys Escape
wait_for 10 shown "${follow_button[@]}" || fail "Escape did not cancel the raise"
hidden "${confirm_raise[@]}" || fail "the raise buttons stayed after Escape"

step "R, 1, 2 and Enter: a raise of 6 confirmed"
keys r
wait_for 10 chip_offered 1 || fail "R did not offer the chips again"
keys 1 2
wait_for 10 shown "${confirm_raise[@]}" || fail "the chips were not taken"
sleep 1 # both chips have flown
shot raise-built
keys Return
wait_for 30 hidden "${confirm_raise[@]}" || fail "Enter did not confirm the raise"
outcome_written() { changed_from "$shots/table-set.png" outcome 128 128 265 41; }
# The computer answers inside the confirmation: the player's turn again, or the deal's end.
wait_for 30 eval 'shown "${follow_button[@]}" || outcome_written' ||
    fail "the computer did not answer the raise"

if ! outcome_written; then
    step "X gives up"
    keys x
    wait_for 20 outcome_written || fail "X did not end the deal"
fi
hidden "${follow_button[@]}" || fail "the action buttons stayed after the deal's end"
shot deal-over

step "Ctrl+Q: farewell"
quit_through_farewell
echo "PASS"
