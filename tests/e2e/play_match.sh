#!/usr/bin/env bash
# Plays the real program under a private X server and sound server, as a player would:
# splash, table, a new match set up in the settings window, one deal played to its end, exit,
# farewell, and the program ending by itself with status 0.
#   play_match.sh PROGRAM [SHOT_DIR] [SERVER]
# Screenshots of every stage are left in SHOT_DIR (default: ./e2e-shots). SERVER is the sound
# server to play through: pulse (PulseAudio, the default) or pipewire.
set -euo pipefail

program=$(realpath "$1")
shots=$(realpath -m "${2:-e2e-shots}")
server=${3:-pulse}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
require_tools Xvfb xdotool xmodmap xdpyinfo xwininfo import convert pactl pacat parecord python3
case "$server" in
pulse) require_tools pulseaudio ;;
pipewire) require_tools pipewire wireplumber pipewire-pulse dbus-daemon ;;
*) fail "unknown sound server $server" ;;
esac
work=$desktop_work
rm -f "$shots"/*.png
start_x
"start_$server"

first_chip=(Image5_0 ${player_chips[0]})
# A control that was not drawn in the baseline screenshot now shows.
changed_from_baseline() {
    shot probe
    local now before
    now=$(mean_at "$shots/probe.png" "${@:2}")
    before=$(mean_at "$shots/table-set.png" "${@:2}")
    ! near "$now" "$before" 0.05
}

raise_answered() { visible '^提示$' || changed_from_baseline "${first_chip[@]}"; }

# ---- a stand-in for the desktop's document opener, so Help can be seen to ask for the guide
mkdir "$work/opener"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
echo "\$@" >>"$work/opened"
OPENER
chmod +x "$work/opener/xdg-open"
export PATH=$work/opener:$PATH

# ---- start
step "start the program"
start_game "$program"

wait_window '^翠岭对局 启动$' 10 >/dev/null
sleep 0.5
shot splash
table=$(wait_window '^翠岭对局$' 15)
visible '^翠岭对局 启动$' && fail "the splash is still shown beside the table"
sleep 0.3
shot table
measure_menu_height

step "the line to the sound server opens with the table, before any sound, and rests corked"
wait_for 10 stream_corked || fail "no corked stream of the game's: $(pactl list sink-inputs)"

step "Ctrl+N: the settings window"
# Under openbox, xdotool typing characters outside the keymap loses the next click, so the
# window-manager run of this test types a name of plain letters (PLAYER_NAME).
set_up_match "${PLAYER_NAME:-李雷 ok}"
sleep 0.2
shot table-set

step "deal, with the card sounds recorded"
record_start "$work/deal.wav"
xdotool windowfocus --sync "$table"
press "${deal_button[@]}"
# The computer acts first in a match and follows; then the player's buttons show.
wait_for 25 button_shown "${follow_button[@]}" || fail "the player's turn did not come"
record_stop
shot dealt
for place in "${player_cards[@]}" "${computer_cards[@]:1}"; do
    compare_gt "$(mean_at "$shots/dealt.png" $place)" 0.7 || fail "no card face at $place"
done
back=$(mean_at "$shots/dealt.png" "${deal_button[@]:1}")
first=$(mean_at "$shots/dealt.png" ${computer_cards[0]})
near "$first" "$back" 0.03 || fail "the computer's first card is not face down ($first vs $back)"

check_deal_sounds "$work/deal.wav" "$(dirname "$program")/wav"
stream=$(game_stream)
for property in 'media.role = "game"' 'application.icon_name = "cuiling"' \
    'application.id = "cuiling"' 'application.name = "翠岭对局"' 'Corked: yes'; do
    grep -qF "$property" <<<"$stream" || fail "the game's stream has no $property: $stream"
done

step "play the deal to its end"
over=0
xdotool windowfocus --sync "$table"
press "${follow_button[@]}"
if ! wait_for 20 button_shown "${follow_button[@]}"; then
    over=1 # the computer opened or gave up
fi
if [ "$over" -eq 0 ]; then
    press "${raise_button[@]}"
    # The raise panel's chips, or the message that the stake is at the cap already: whichever
    # the move brings, however busy the machine.
    wait_for 10 raise_answered || true
    if visible '^提示$'; then
        # The stake is at the cap already: the message goes, the other buttons stay.
        xdotool windowfocus --sync "$(window_of '^提示$')"
        xdotool key Return
    else
        wait_for 10 changed_from_baseline "${first_chip[@]}" || fail "no raise chips shown"
        press "${first_chip[@]}"
        wait_for 10 changed_from_baseline "${confirm_raise[@]}" || fail "no confirm button"
        shot raise
        press "${confirm_raise[@]}"
        wait_for 20 button_shown "${follow_button[@]}" || over=1
    fi
fi
if [ "$over" -eq 0 ]; then
    xdotool windowfocus --sync "$table"
    wait_for 5 button_shown "${open_button[@]}" || fail "no open button on the player's turn"
    press "${open_button[@]}"
    sleep 3
    shot finished
    # After the player's open every card lies face up, the computer's first one included.
    first=$(mean_at "$shots/finished.png" ${computer_cards[0]})
    near "$first" "$back" 0.03 && fail "the computer's first card stayed face down"
    button_shown "${follow_button[@]}" && fail "the buttons stayed after the open"
else
    sleep 1
    shot finished
fi

step "F1 and About"
xdotool windowfocus --sync "$table"
xdotool key F1
wait_for 10 test -s "$work/opened" || fail "F1 did not open the guide"
grep -q "help.html" "$work/opened" || fail "F1 opened $(cat "$work/opened") instead of help.html"
xdotool windowfocus --sync "$table"
xdotool key alt+h
sleep 0.5
xdotool key Down Return # past the help item to " 关于作者"
about=$(wait_window '^翠岭对局 关于作者$' 10)
sleep 1.5 # one tick of the About timer gives the table back its input
shot about
xdotool mousemove --window "$about" 200 80 click --repeat 2 --delay 80 1
wait_for 5 eval '! visible "^翠岭对局 关于作者\$"' ||
    fail "a double-click did not hide the About window"

step "Ctrl+Q: farewell, then the program ends by itself"
xdotool windowfocus --sync "$table"
xdotool key ctrl+q
wait_window '^翠岭对局 再见$' 10 >/dev/null
sleep 0.3
shot farewell
visible '^翠岭对局$' && fail "the table is still shown beside the farewell"
expect_exit_0 10
rm -f "$shots/probe.png"
echo "PASS: shots in $shots"
