#!/usr/bin/env bash
# Plays the real program under a private X server and sound server, as a player would:
# splash, table, a new match set up in the settings window, one deal played to its end, exit,
# farewell, and the program ending by itself with status 0.
#   play_match.sh PROGRAM [SHOT_DIR]
# Screenshots of every stage are left in SHOT_DIR (default: ./e2e-shots).
set -euo pipefail

program=$(realpath "$1")
shots=$(realpath -m "${2:-e2e-shots}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in Xvfb xdotool xdpyinfo import convert pulseaudio pactl pacat parecord python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d /tmp/cuiling-e2e.XXXXXX)
mkdir -p "$shots"
rm -f "$shots"/*.png
pids=()
game=""
cleanup() {
    local status=$?
    [ -n "$game" ] && kill "$game" 2>/dev/null
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log" >&2
    exit 1
}
step() { echo "-- $*"; }

# Waits until a command succeeds, polling every 0.2 s, for at most $1 seconds.
wait_for() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}

# ---- a private X server on a free display, no window manager; the server picks the display
# itself, so test runs side by side never share one
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 10 test -s "$work/display" || fail "no X server could be started"
display=":$(head -n1 "$work/display")"
wait_for 10 xdpyinfo -display "$display" >/dev/null 2>&1 || fail "the X server does not answer"
export DISPLAY=$display
# The unit tests run offscreen; this one needs the real X server.
export QT_QPA_PLATFORM=xcb

# ---- a private sound server with a null sink, recorded through its monitor
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse.sock
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse.sock" \
    --load="module-null-sink sink_name=nullsink" --load=module-always-sink \
    >"$work/pulse.log" 2>&1 &
pids+=($!)
wait_for 10 pactl info >/dev/null 2>&1 || fail "the sound server did not start"
pactl set-default-sink nullsink
# An idle null sink runs with a long latency; a steady stream of silence keeps it exact.
pacat -p --raw --latency-msec=20 /dev/zero &
pids+=($!)

# ---- screen helpers (table coordinates are those of the client area under the menu bar)
shot() { import -window root "$shots/$1.png"; }
window_of() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
visible() { [ -n "$(window_of "$1")" ]; }
wait_window() {
    local id
    id=$(timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1) ||
        true
    [ -n "$id" ] || fail "no window '$1' within $2 s"
    echo "$id"
}
menu_height=0
table=""
origin() { xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }'; }
# Mean brightness (0..1) of a rectangle of the table's client area in a screenshot.
mean_at() {
    local image=$1 x=$2 y=$3 w=$4 h=$5 ox oy
    read -r ox oy < <(origin "$table")
    convert "$image" -crop "${w}x${h}+$((ox + x))+$((oy + menu_height + y))" +repage \
        -format '%[fx:mean]' info:
}
click_table() { xdotool mousemove --window "$table" "$1" "$(($2 + menu_height))" click 1; }
compare_gt() { python3 -c "import sys; sys.exit(0 if $1 > $2 else 1)"; }
near() { python3 -c "import sys; sys.exit(0 if abs($1 - $2) < $3 else 1)"; }

# The table's controls: name x y width height
follow_button=(Image9 128 464 40 17)
raise_button=(Image8 176 464 40 17)
giveup_button=(Image10 224 464 40 17)
open_button=(Image7 312 464 40 17)
deal_button=(Image4 384 176 61 91)
first_chip=(Image5_0 392 344 27 26)
confirm_raise=(Command1 392 416 41 25)
player_cards=("128 344 63 91" "208 344 63 91" "288 344 63 90")
computer_cards=("128 16 65 89" "208 16 65 91" "288 16 65 90")
centre() { echo $(($2 + $4 / 2)) $(($3 + $5 / 2)); }
press() { click_table $(centre "$@"); }

button_shown() {
    shot probe
    compare_gt "$(mean_at "$shots/probe.png" "${@:2}")" 0.5
}
# A control that was not drawn in the baseline screenshot now shows.
changed_from_baseline() {
    shot probe
    local now before
    now=$(mean_at "$shots/probe.png" "${@:2}")
    before=$(mean_at "$shots/table-set.png" "${@:2}")
    ! near "$now" "$before" 0.05
}

# ---- a stand-in for the desktop's document opener, so Help can be seen to ask for the guide
mkdir "$work/opener"
cat >"$work/opener/xdg-open" <<OPENER
#!/bin/sh
echo "\$@" >>"$work/opened"
OPENER
chmod +x "$work/opener/xdg-open"
export PATH=$work/opener:$PATH

# ---- start
# The sanitizer build reports the system D-Bus library's own allocations at exit.
echo "leak:libdbus-1.so" >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
step "start the program"
"$program" >"$work/game.log" 2>&1 &
game=$!

wait_window '^翠岭对局 启动$' 10 >/dev/null
sleep 0.5
shot splash
table=$(wait_window '^翠岭对局$' 15)
visible '^翠岭对局 启动$' && fail "the splash is still shown beside the table"
sleep 0.3
shot table
# The menu bar sits above the client area: find its height from the window's size.
menu_height=$(($(xdotool getwindowgeometry "$table" | awk '/Geometry/ { split($2, g, "x"); print g[2] }') - 514))
[ "$menu_height" -gt 0 ] && [ "$menu_height" -lt 60 ] || fail "odd table height"

step "Ctrl+N: the settings window"
xdotool windowfocus --sync "$table"
xdotool key ctrl+n
settings=$(wait_window '^游戏设置$' 10)
sleep 0.3
visible '^翠岭对局$' && fail "the table stays shown while the settings are open"
xdotool windowfocus --sync "$settings"
xdotool mousemove --window "$settings" 140 49 click 1 # Text1
sleep 0.3
xdotool type --delay 80 '李雷 ok'
xdotool mousemove --window "$settings" 162 88 click 1 # Option1(1), 一般
xdotool mousemove --window "$settings" 140 122 click 1 # Combo1's edit field
sleep 0.2
xdotool key Down # the first level, 10000 points
sleep 0.3
shot settings
xdotool mousemove --window "$settings" 216 236 click 1 # Command1, OK
wait_for 10 visible '^翠岭对局$' || fail "the table did not come back after OK"
visible '^游戏设置$' && fail "the settings window stayed open after OK"
sleep 0.5
shot table-set

step "deal, with the card sounds recorded"
parecord -d nullsink.monitor --file-format=wav --latency-msec=20 "$work/deal.wav" &
recorder=$!
pids+=($recorder)
sleep 0.5
xdotool windowfocus --sync "$table"
press "${deal_button[@]}"
# The computer acts first in a match and follows; then the player's buttons show.
wait_for 25 button_shown "${follow_button[@]}" || fail "the player's turn did not come"
sleep 0.3
kill -INT "$recorder"
wait "$recorder" 2>/dev/null || true
shot dealt
for place in "${player_cards[@]}" "${computer_cards[@]:1}"; do
    compare_gt "$(mean_at "$shots/dealt.png" $place)" 0.7 || fail "no card face at $place"
done
back=$(mean_at "$shots/dealt.png" "${deal_button[@]:1}")
first=$(mean_at "$shots/dealt.png" ${computer_cards[0]})
near "$first" "$back" 0.03 || fail "the computer's first card is not face down ($first vs $back)"

mapfile -t lengths < <(python3 "$here/count_bursts.py" "$work/deal.wav")
card_sounds=0
for length in "${lengths[@]}"; do
    compare_gt 0.2 "$length" && card_sounds=$((card_sounds + 1))
done
echo "   sounds during the deal (s): ${lengths[*]}"
[ "$card_sounds" -eq 6 ] || fail "expected 6 card sounds, heard $card_sounds"

step "play the deal to its end"
over=0
xdotool windowfocus --sync "$table"
press "${follow_button[@]}"
if ! wait_for 20 button_shown "${follow_button[@]}"; then
    over=1 # the computer opened or gave up
fi
if [ "$over" -eq 0 ]; then
    press "${raise_button[@]}"
    sleep 0.5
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
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^翠岭对局 关于作者\$' >/dev/null" ||
    fail "a double-click did not hide the About window"

step "Ctrl+Q: farewell, then the program ends by itself"
xdotool windowfocus --sync "$table"
xdotool key ctrl+q
wait_window '^翠岭对局 再见$' 10 >/dev/null
sleep 0.3
shot farewell
visible '^翠岭对局$' && fail "the table is still shown beside the farewell"
deadline=$((SECONDS + 10))
while kill -0 "$game" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the program did not end after the farewell"
    sleep 0.2
done
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
rm -f "$shots/probe.png"
echo "PASS: shots in $shots"
