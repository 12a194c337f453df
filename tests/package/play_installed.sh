#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts an installed game from a working directory of its own, under a private X server and
# sound server, and checks that it finds its data folder: a deal sounds six card sounds (not
# the built-in stand-in) and F1 asks for the guide in that folder. Then quits as a player does.
#   play_installed.sh PROGRAM DATA_DIR
set -euo pipefail

program=$1
data=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
require_tools Xvfb xdotool xdpyinfo import convert pulseaudio pactl pacat parecord python3
start_x
start_pulse

# A stand-in for the desktop's document opener, so F1 can be seen to ask for the guide.
mkdir "$desktop_work/opener"
cat >"$desktop_work/opener/xdg-open" <<OPENER
#!/bin/sh
echo "\$@" >>"$desktop_work/opened"
OPENER
chmod +x "$desktop_work/opener/xdg-open"
export PATH=$desktop_work/opener:$PATH

step "start $program from another folder"
mkdir "$desktop_work/elsewhere"
cd "$desktop_work/elsewhere"
start_game "$program"
wait_table
set_up_match 'ok'

step "a deal, with its sounds recorded"
record_start "$desktop_work/deal.wav"
deal_to_player
record_stop
# Sounds as long as the installed card.wav (not the built-in stand-in) show it was found.
check_deal_sounds "$desktop_work/deal.wav" "$data/wav"

step "F1 opens the installed guide"
xdotool windowfocus --sync "$table"
xdotool key F1
wait_for 10 test -s "$desktop_work/opened" || fail "F1 did not open the guide"
grep -qF "$data/help.html" "$desktop_work/opened" ||
    fail "F1 opened $(cat "$desktop_work/opened") instead of $data/help.html"

quit_through_farewell
echo "PASS"
