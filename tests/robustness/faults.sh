#!/usr/bin/env bash
# The real program under faults of the machine and odd timing of the player. Every case must
# leave the game running, or ending by its normal path with status 0, and never hang.
#   faults.sh CASE PROGRAM WMCLOSE COUNT_BURSTS
# CASE: wav-missing | wav-corrupt | no-audio | audio-killed | audio-stalled | help-missing |
#       close-in-flight | close-in-message | ctrl-n-in-deal | atspi-new-in-deal |
#       atspi-quit-in-deal
set -euo pipefail

case_name=$1
program=$(realpath "$2")
wmclose=$(realpath "$3")
count_bursts=$(realpath "$4")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
require_tools Xvfb xdotool xdpyinfo xwininfo import convert pulseaudio pactl pacat parecord python3

# A copy of the program with its files beside it, for the cases that spoil them.
install_copy() {
    local dir=$desktop_work/game
    mkdir -p "$dir"
    cp "$program" "$dir/"
    cp -r "$(dirname "$program")/wav" "$dir/"
    cp "$(dirname "$program")/help.html" "$dir/" 2>/dev/null || true
    program=$dir/$(basename "$program")
}

# Prints the lengths (s) of the sounds recorded since record_start; $1 is how much more sound
# to record first.
record_lengths() {
    record_stop "${1:-0.5}"
    python3 "$count_bursts" "$record_file"
}

# Deals with the sounds recorded; the six card sounds must come out, as the default sound if
# the card sound itself cannot be played.
deal_heard() {
    record_start "$desktop_work/rec.wav"
    deal_to_player
    mapfile -t lengths < <(record_lengths)
    echo "   sounds during the deal (s): ${lengths[*]}"
    [ "${#lengths[@]}" -ge 6 ] || fail "expected six sounds in the deal, heard ${#lengths[@]}"
}

# The recording so far holds the whole deal: six card sounds (about 0.1 s each as measured) and
# the computer's follow (about 0.2 s), which may run into the last card sound. Stops recording.
whole_deal_heard() {
    local lengths total
    mapfile -t lengths < <(record_lengths 0)
    total=$(printf '%s\n' "${lengths[@]}" | awk '{ t += $1 } END { printf "%.3f", t }')
    echo "   sounds before $1 (s): ${lengths[*]} (together $total)"
    [ "${#lengths[@]}" -ge 6 ] || fail "only ${#lengths[@]} sounds before $1"
    compare_gt "$total" 0.75 || fail "the deal's sounds were cut short before $1 ($total s)"
}

# Starts the program, sets up a match and presses the deal button, without waiting for the deal.
# With "recorded", what reaches the speakers from then on is recorded.
begin_deal() {
    start_game "$program"
    wait_table
    set_up_match player
    xdotool windowfocus --sync "$table"
    [ "${1:-}" = recorded ] && record_start "$desktop_work/rec.wav"
    press "${deal_button[@]}"
}

# A deal whose sounds are recorded, given up; then the farewell.
play_heard_deal() {
    start_game "$program"
    wait_table
    set_up_match player
    deal_heard
    give_up
    quit_through_farewell
}

start_x
case "$case_name" in
wav-missing)
    start_pulse
    install_copy
    rm -rf "$(dirname "$program")/wav"
    play_heard_deal
    ;;
wav-corrupt)
    start_pulse
    install_copy
    wav=$(dirname "$program")/wav
    : >"$wav/card.wav"                                        # zero bytes
    head -c 20 "$wav/gen.wav" >"$desktop_work/t" && mv "$desktop_work/t" "$wav/gen.wav" # truncated header
    head -c 4096 /dev/urandom >"$wav/add.wav"                 # random bytes
    # A well-formed header whose data chunk claims 2 GB, followed by a little sound.
    python3 - "$wav/open.wav" <<'PY'
import struct, sys
data = b"\0\1" * 2000
header = b"RIFF" + struct.pack("<I", 0x7FFFFFF0) + b"WAVE"
header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 44100, 88200, 2, 16)
header += b"data" + struct.pack("<I", 0x7FFFFFE0)
open(sys.argv[1], "wb").write(header + data)
PY
    head -c 44 "$wav/GiveUP.wav" >"$desktop_work/t" && mv "$desktop_work/t" "$wav/GiveUP.wav" # header only
    play_heard_deal
    ;;
no-audio)
    export XDG_RUNTIME_DIR=$desktop_work/run
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER=unix:$desktop_work/no-such-server
    start_game "$program"
    wait_table
    set_up_match player
    deal_to_player 20
    give_up
    deal_to_player 20
    quit_through_farewell
    ;;
audio-killed)
    start_pulse
    begin_deal
    sleep 0.5
    kill -9 "$pulse_pid"
    wait "$pulse_pid" 2>/dev/null || true
    wait_for 30 button_shown "${follow_button[@]}" || fail "the deal did not finish without its sound server"
    give_up
    quit_through_farewell
    ;;
audio-stalled)
    # The sound server stops answering for a whole deal and wakes up later. The first sound waits
    # out its guard (1.5 s past its length); the rest of the deal goes on silently, as fast as a
    # deal with sound. Then the game goes on, mid-deal stalls included.
    start_pulse
    start_game "$program"
    wait_table
    set_up_match player
    start=$(date +%s.%N)
    deal_to_player
    normal=$(python3 -c "import time; print(f'{time.time() - $start:.2f}')")
    give_up
    kill -STOP "$pulse_pid"
    start=$(date +%s.%N)
    deal_to_player 30
    stalled=$(python3 -c "import time; print(f'{time.time() - $start:.2f}')")
    # The first card's flight and its sound's guard come before the first timeout.
    limit=$(python3 -c "print(f'{0.3 + 0.2 + 1.5 + 1.5 * $normal:.2f}')")
    echo "   deal with the server answering $normal s, stalled $stalled s (at most $limit s)"
    compare_gt "$limit" "$stalled" || fail "the stalled server held the deal for $stalled s"
    kill -CONT "$pulse_pid"
    # The sound left to finish is heard once the server wakes, and then the stream rests.
    wait_for 5 stream_corked || fail "the stream still runs after its late sound: $(game_stream)"
    give_up
    deal_to_player
    sleep 0.8
    kill -STOP "$pulse_pid"
    give_up
    deal_to_player 30
    kill -CONT "$pulse_pid"
    give_up
    quit_through_farewell
    ;;
help-missing)
    start_pulse
    install_copy
    rm -f "$(dirname "$program")/help.html"
    start_game "$program"
    wait_table
    before=$(find_windows --onlyvisible --name . | sort | tr '\n' ' ')
    xdotool windowfocus --sync "$table"
    xdotool key F1
    sleep 1
    after=$(find_windows --onlyvisible --name . | sort | tr '\n' ' ')
    [ "$before" = "$after" ] || fail "Help without its guide showed a window"
    set_up_match player
    deal_to_player
    give_up
    quit_through_farewell
    ;;
close-in-flight)
    # Closes the table at several moments of the deal, during card flights and card sounds: the
    # deal is played out and heard whole, the computer's reply included, before the farewell.
    start_pulse
    for delay in 0.1 0.5 0.8 1.4; do
        step "close $delay s into the deal"
        begin_deal recorded
        sleep "$delay"
        "$wmclose" "$table"
        wait_window '^翠岭对局 再见$' 30 >/dev/null
        whole_deal_heard "the farewell"
        expect_exit_0 15
    done
    ;;
close-in-message)
    # Raises to the cap; when the computer answers with a follow, a second raise brings the cap
    # message; the table is closed while it is open.
    start_pulse
    start_game "$program"
    wait_table
    set_up_match player
    shown=0
    for attempt in 1 2 3 4 5 6 7 8; do
        deal_to_player
        press "${raise_button[@]}"
        sleep 0.4
        if visible '^提示$'; then
            shown=1
        else
            press_chip 5 # 500
            for _ in 1 2 3 4; do press_chip 4; done # 100 four times: the stake reaches the cap
            sleep 1.5
            press "${confirm_raise[@]}"
            if wait_for 20 button_shown "${follow_button[@]}"; then
                press "${raise_button[@]}"
                wait_for 5 visible '^提示$' && shown=1
            fi
        fi
        [ "$shown" -eq 1 ] && break
        sleep 1 # the computer opened or gave up: the next deal
    done
    [ "$shown" -eq 1 ] || fail "the cap message never came"
    shot message
    "$wmclose" "$table"
    sleep 1
    box=$(window_of '^提示$')
    [ -n "$box" ] || fail "the message went away without an answer"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    # A window under a modal message refuses to close, as on any desktop; either way the game
    # goes on and still ends by its own path.
    sleep 2
    if ! visible '^翠岭对局 再见$'; then
        visible '^翠岭对局$' || fail "neither the table nor the farewell is shown"
        echo "   the table stayed open under its message"
        quit_through_farewell
    else
        echo "   the table closed once its message was answered"
        expect_exit_0 15
    fi
    ;;
ctrl-n-in-deal)
    # Ctrl+N pressed during a deal opens the settings once the deal is over and heard whole.
    start_pulse
    begin_deal recorded
    sleep 0.5
    for _ in 1 2 3 4 5 6; do
        xdotool key ctrl+n
        sleep 0.15
    done
    settings=$(wait_window '^游戏设置$' 30)
    whole_deal_heard "the settings"
    sleep 1
    [ "$(find_windows --onlyvisible --name '^游戏设置$' | wc -l)" -eq 1 ] ||
        fail "more than one settings window"
    visible '^翠岭对局$' && fail "the table stays shown beside the settings"
    xdotool mousemove --window "$settings" 300 236 click 1 # Command2, Cancel
    wait_for 10 visible '^翠岭对局$' || fail "the table did not come back after Cancel"
    xdotool getwindowname "$table" >/dev/null || fail "the table does not answer"
    # Back where the deal left it: the player's cards and buttons as they were.
    button_shown "${follow_button[@]}" || fail "the player's turn is gone after Cancel"
    for place in "${player_cards[@]}"; do
        compare_gt "$(mean_at "$shots/probe.png" $place)" 0.7 || fail "no card face at $place"
    done
    set_up_match again
    deal_to_player
    give_up
    quit_through_farewell
    ;;
atspi-new-in-deal | atspi-quit-in-deal)
    # 开始游戏 or 退出 pressed through the accessibility bus during a deal, as voice control does:
    # the deal is heard whole, then the settings or the farewell come; the program never aborts.
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: no python3-pyatspi"; exit 77; }
    item=开始游戏
    [ "$case_name" = atspi-quit-in-deal ] && item=退出
    start_pulse
    start_accessibility_bus
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    start_game "$program"
    wait_table
    set_up_match player
    /usr/bin/python3 "$here/press_menu_item.py" "$item" "$desktop_work/ready" "$desktop_work/go" 0.8 \
        >"$desktop_work/press.log" 2>&1 &
    presser=$!
    desktop_pids+=($presser)
    wait_for 30 test -e "$desktop_work/ready" || { cat "$desktop_work/press.log"; fail "the menu item was not found"; }
    xdotool windowfocus --sync "$table"
    record_start "$desktop_work/rec.wav"
    touch "$desktop_work/go"
    press "${deal_button[@]}"
    wait "$presser" || { cat "$desktop_work/press.log"; fail "the menu item could not be pressed"; }
    button_shown "${follow_button[@]}" && fail "the deal was over before the press"
    echo "   pressed $item $(tail -n1 "$desktop_work/press.log") s into the deal"
    if [ "$case_name" = atspi-new-in-deal ]; then
        settings=$(wait_window '^游戏设置$' 30)
        whole_deal_heard "the settings"
        xdotool mousemove --window "$settings" 300 236 click 1 # Command2, Cancel
        wait_for 10 visible '^翠岭对局$' || fail "the table did not come back after Cancel"
        button_shown "${follow_button[@]}" || fail "the player's turn is gone after Cancel"
        quit_through_farewell
    else
        wait_window '^翠岭对局 再见$' 30 >/dev/null
        whole_deal_heard "the farewell"
        expect_exit_0 15
    fi
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
grep -q "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "$game_log" &&
    fail "the sanitizers reported a fault"
echo "PASS: $case_name"
