# A private desktop for tests of the real program: an X server on a free display without a
# window manager, a PulseAudio or PipeWire server with a null sink, and a player's hands and
# eyes (xdotool, screenshots). Source it from bash with `set -euo pipefail`; it cleans up on exit.

# Window titles and typed names are Chinese: xdotool needs a UTF-8 locale to match and type
# them, whatever the machine's own locale is.
export LC_ALL=C.UTF-8

desktop_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

desktop_work=$(mktemp -d /tmp/cuiling-desktop.XXXXXX)
# A run-time folder of the test's own: tests running side by side share no socket in it.
export XDG_RUNTIME_DIR=$desktop_work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
desktop_pids=()
game=""
game_log=$desktop_work/game.log
shots=${shots:-$desktop_work/shots}
mkdir -p "$shots"

desktop_cleanup() {
    local status=$? live pid
    # Only children that still run: the number of one already reaped (the sound server a test
    # killed, say) may belong to another process by now.
    live=" $(jobs -p | tr '\n' ' ') "
    for pid in "$game" $(printf '%s\n' "${desktop_pids[@]}" | tac); do
        [[ $live == *" $pid "* ]] && kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$desktop_work"
    exit "$status"
}
trap desktop_cleanup EXIT INT TERM

# Further logs that a failure shows the end of (a tool the game runs under, say).
fail_logs=()
fail() {
    local log
    echo "FAIL: $*" >&2
    [ -f "$game_log" ] && sed 's/^/  game: /' "$game_log" >&2
    for log in "${fail_logs[@]}"; do
        [ -f "$log" ] && tail -n 60 "$log" | sed "s/^/  $(basename "$log"): /" >&2
    done
    exit 1
}
step() { echo "-- $*"; }

require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# Types text into the field that has the keyboard focus. xdotool gives a character missing from
# the keyboard map a spare key for that one stroke and takes it back at once; a program that
# reads the map only after that has lost the character (seen on a busy machine, and every time
# when the program is stopped while typing goes on). Here each such character gets a key of its
# own first, which it keeps.
type_text() {
    local symbols spare i=0 symbol
    symbols=$(python3 -c 'import sys
print(" ".join("U%04X" % ord(c) for c in sorted(set(sys.argv[1])) if ord(c) > 126))' "$1")
    if [ -n "$symbols" ]; then
        mapfile -t spare < <(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }')
        for symbol in $symbols; do
            xmodmap -pke | grep -qw "$symbol" && continue
            [ "$i" -lt "${#spare[@]}" ] || fail "no spare key left for $symbol"
            xmodmap -e "keycode ${spare[i]} = $symbol"
            i=$((i + 1))
        done
        # The program reads the new map when told of it, before the first stroke.
        [ "$i" -eq 0 ] || sleep 0.5
    fi
    xdotool type --delay 60 "$1"
}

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

start_x() {
    # The unit tests run offscreen; the program under test needs the real X server.
    export QT_QPA_PLATFORM=xcb
    # The server picks a free display itself, so runs side by side never share one. Without
    # -noreset it starts over whenever its last client leaves (the readiness probe below, the
    # accessibility bus's launcher): a program connecting meanwhile is refused, and the keyboard
    # map that type_text sets is dropped.
    Xvfb -displayfd 1 -screen 0 "${DESKTOP_SCREEN:-1024x768}x24" -nolisten tcp -noreset \
        >"$desktop_work/display" 2>"$desktop_work/xvfb.log" &
    desktop_pids+=($!)
    wait_for 10 test -s "$desktop_work/display" || fail "no X server could be started"
    export DISPLAY=":$(head -n1 "$desktop_work/display")"
    wait_for 10 xdpyinfo >/dev/null 2>&1 || fail "the X server does not answer"
    [ "${DESKTOP_WM:-}" = openbox ] && start_openbox
    return 0
}

# A real window manager on the private X server, as players have (DESKTOP_WM=openbox asks
# start_x for it). Its own settings and logs stay in the test's folder.
start_openbox() {
    require_tools openbox wmctrl
    fail_logs+=("$desktop_work/openbox.log")
    # On a busy machine openbox now and then fails to open a display that has just answered;
    # it is started again when it has ended without managing it.
    local attempt pid
    for attempt in 1 2 3; do
        XDG_CONFIG_HOME=$desktop_work/config XDG_CACHE_HOME=$desktop_work/cache \
            openbox --sm-disable >>"$desktop_work/openbox.log" 2>&1 &
        pid=$!
        desktop_pids+=($pid)
        wait_for 10 eval 'wmctrl -m >/dev/null 2>&1 || ! kill -0 '"$pid"' 2>/dev/null' || true
        wmctrl -m >/dev/null 2>&1 && return 0
        echo "   openbox ended at start (attempt $attempt)"
        sleep 0.5
    done
    fail "openbox did not start"
}
# The client windows from bottom to top, as the window manager (or without one, the X server)
# stacks them.
stacking() {
    if wmctrl -m >/dev/null 2>&1; then
        xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r id; do
            echo $((id))
        done
    else
        # xwininfo lists the top window first.
        xwininfo -root -children | awk '/^ +0x/ { print $1 }' | tac | while read -r id; do
            echo $((id))
        done
    fi
}
# The window that has the keyboard focus, or the top-level client window that contains it.
focused_in() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }

# A session bus of the test's own, as every desktop session has: started once, a job of this
# shell, so it ends with the test. A sound server on the caller's bus would find the name of the
# caller's own sound server taken, and a bus that X11 started on demand would outlive the test.
session_bus=""
start_session_bus() {
    [ -n "$session_bus" ] && return 0
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$desktop_work/dbus.address" \
        >"$desktop_work/dbus.log" 2>&1 &
    session_bus=$!
    desktop_pids+=($session_bus)
    wait_for 10 test -s "$desktop_work/dbus.address" || fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$desktop_work/dbus.address")
}

# A sound server whose output can be recorded from nullsink.monitor; pulse_pid names it.
# `start_pulse idle` leaves the null sink without the stream of silence that keeps it quick.
pulse_pid=""
start_pulse() {
    start_session_bus
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse.sock
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse.sock" \
        --load="module-null-sink sink_name=nullsink" --load=module-always-sink \
        >"$desktop_work/pulse.log" 2>&1 &
    pulse_pid=$!
    desktop_pids+=($pulse_pid)
    wait_for 10 pactl info >/dev/null 2>&1 || fail "the sound server did not start"
    pactl set-default-sink nullsink
    [ "${1:-}" = idle ] && return
    # An idle null sink runs with a long latency; a steady stream of silence keeps it exact.
    pacat -p --raw --latency-msec=20 /dev/zero &
    desktop_pids+=($!)
}

# PipeWire with its PulseAudio service, as a default desktop runs it, on a session bus of its
# own, with a null sink recorded from nullsink.monitor; pulse_pid names the PulseAudio service.
start_pipewire() {
    start_session_bus
    pipewire >"$desktop_work/pipewire.log" 2>&1 &
    desktop_pids+=($!)
    # Its session manager and its PulseAudio service give up at once if its socket is not there.
    wait_for 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "PipeWire did not start"
    # No Bluetooth in a test: its monitor would also want logind, and without logind's run-time
    # folder (a bare machine or a container) the session manager quits.
    # WirePlumber 0.4 (Debian 12) reads Lua, 0.5 (Debian 13) its own configuration format.
    mkdir -p "$desktop_work/config/wireplumber/bluetooth.lua.d" \
        "$desktop_work/config/wireplumber/wireplumber.conf.d"
    echo "bluez_monitor.enabled = false" \
        >"$desktop_work/config/wireplumber/bluetooth.lua.d/80-no-bluetooth.lua"
    echo "wireplumber.profiles = { main = { monitor.bluez = disabled } }" \
        >"$desktop_work/config/wireplumber/wireplumber.conf.d/80-no-bluetooth.conf"
    XDG_CONFIG_HOME=$desktop_work/config wireplumber >"$desktop_work/wireplumber.log" 2>&1 &
    desktop_pids+=($!)
    pipewire-pulse >"$desktop_work/pipewire-pulse.log" 2>&1 &
    pulse_pid=$!
    desktop_pids+=($pulse_pid)
    fail_logs+=("$desktop_work/pipewire.log" "$desktop_work/wireplumber.log"
        "$desktop_work/pipewire-pulse.log")
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    wait_for 10 pactl info >/dev/null 2>&1 || fail "the sound server did not start"
    pactl load-module module-null-sink sink_name=nullsink media.class=Audio/Sink >/dev/null
    wait_for 10 eval 'pactl list short sinks | grep -q nullsink' || fail "no null sink"
    # The session manager may not take a default yet ("Not supported") just after it starts.
    wait_for 10 pactl set-default-sink nullsink 2>/dev/null || fail "the null sink is not the default"
}

# The game's playback stream as the sound server lists it for mixers, and whether it rests.
game_stream() {
    pactl list sink-inputs | awk '
        /^Sink Input #/ { if (block ~ /application.id = "cuiling"/) printf "%s", block; block = "" }
        { block = block $0 "\n" }
        END { if (block ~ /application.id = "cuiling"/) printf "%s", block }'
}
stream_corked() { [[ $(game_stream) == *"Corked: yes"* ]]; }

# The sanitizer build reports what system libraries keep at exit; those blocks are listed here.
export LSAN_OPTIONS="suppressions=$desktop_lib/lsan.supp:print_suppressions=0"

start_game() {
    "$1" >"$game_log" 2>&1 &
    game=$!
}

# The program ends by itself within $1 seconds, with status 0.
expect_exit_0() {
    local deadline=$((SECONDS + $1)) status=0
    while kill -0 "$game" 2>/dev/null; do
        [ "$SECONDS" -ge "$deadline" ] && fail "the program did not end by itself"
        sleep 0.2
    done
    wait "$game" || status=$?
    game=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# ---- windows and the screen; table coordinates are those of the client area under the menu bar
shot() { import -window root "$shots/$1.png"; }
# `xdotool search ARGS`, one id a line. xdotool dies of BadWindow when a window goes away while
# it looks at it (the program closing one window as it opens the next); the search is then
# asked again, so a window that is there is never reported missing.
find_windows() {
    local out errors=$desktop_work/xdotool.err
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        if out=$(xdotool search "$@" 2>"$errors"); then
            echo "$out"
            return 0
        fi
        grep -q "X Error" "$errors" || return 0 # nothing found
        sleep 0.05
    done
}
window_of() { find_windows --onlyvisible --name "$1" | head -n1; }
visible() { [ -n "$(window_of "$1")" ]; }
wait_window() {
    local id deadline=$((SECONDS + $2))
    until id=$(window_of "$1") && [ -n "$id" ]; do
        [ "$SECONDS" -ge "$deadline" ] && fail "no window '$1' within $2 s"
        sleep 0.2
    done
    echo "$id"
}
menu_height=0
table=""
# The client area's top-left on the root window. Not xdotool's getwindowgeometry: under a window
# manager its Position counts the frame's left and top edges twice (the title bar's height).
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { print x, $4 }'; }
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
player_chips=("392 344 27 26" "424 344 27 27" "456 344 27 27" "392 376 27 27" "424 376 27 27" "456 376 26 27")
confirm_raise=(Command1 392 416 41 25)
player_cards=("128 344 63 91" "208 344 63 91" "288 344 63 90")
computer_cards=("128 16 65 89" "208 16 65 91" "288 16 65 90")
centre() { echo $(($2 + $4 / 2)) $(($3 + $5 / 2)); }
press() { click_table $(centre "$@"); }
press_chip() { click_table $(centre chip ${player_chips[$1]}); }

button_shown() {
    shot probe
    compare_gt "$(mean_at "$shots/probe.png" "${@:2}")" 0.5
}

# The menu bar sits above the client area: its height from the table window's size.
measure_menu_height() {
    local size
    size=$(xdotool getwindowgeometry "$table" | awk '/Geometry/ { sub("x", " ", $2); print $2 }')
    # A table that started smaller than its design size (a small screen) keeps its proportions.
    menu_height=$(python3 -c "w, h = $(tr ' ' , <<<"$size"); print(h - round(w * 514 / 511))")
    [ "$menu_height" -gt 0 ] && [ "$menu_height" -lt 60 ] || fail "odd table height"
}

# Splash, then the table, each within its limit in seconds (default 15 and 20); sets table and
# menu_height.
wait_table() {
    wait_window '^翠岭对局 启动$' "${1:-15}" >/dev/null
    table=$(wait_window '^翠岭对局$' "${2:-20}")
    sleep 0.3
    measure_menu_height
}

# Ctrl+N, a name, the normal difficulty, the first stake level (10000 points), OK.
set_up_match() {
    local settings
    xdotool windowfocus --sync "$table"
    xdotool key ctrl+n
    settings=$(wait_window '^游戏设置$' 10)
    sleep 0.3
    visible '^翠岭对局$' && fail "the table stays shown while the settings are open"
    xdotool windowfocus --sync "$settings"
    xdotool mousemove --window "$settings" 140 49 click 1 # Text1
    sleep 0.3
    type_text "$1"
    xdotool mousemove --window "$settings" 162 88 click 1  # Option1(1), 一般
    xdotool mousemove --window "$settings" 140 122 click 1 # Combo1's edit field
    sleep 0.2
    xdotool key Down
    sleep 0.3
    shot settings
    xdotool mousemove --window "$settings" 216 236 click 1 # Command1, OK
    wait_for 10 visible '^翠岭对局$' || fail "the table did not come back after OK"
    visible '^游戏设置$' && fail "the settings window stayed open after OK"
    # The game hands the keyboard back to the table itself; a player does not click it first.
    wait_for 5 focused_in "$table" || fail "no keyboard focus on the table after the settings"
    sleep 0.3
}

# ---- the keyboard alone: no pointer event at all
# A rectangle of the table differs from the same one in an earlier screenshot.
changed_from() {
    local before=$1 now
    shift
    shot probe
    now=$(mean_at "$shots/probe.png" "${@:2}")
    ! near "$now" "$(mean_at "$before" "${@:2}")" 0.02
}

# As set_up_match, with keys only: Tab to the name, the first level from the list, Tab to the
# easy difficulty and Space, Alt+Y for OK.
set_up_match_by_keys() {
    local settings
    xdotool windowfocus --sync "$table"
    xdotool key ctrl+n
    settings=$(wait_window '^游戏设置$' 10)
    sleep 0.3
    xdotool windowfocus --sync "$settings"
    xdotool key --delay 80 Tab Tab
    type_text "$1"
    xdotool key --delay 80 Tab Down Tab Tab space
    sleep 0.3
    shot settings-keys
    xdotool key alt+y
    wait_for 10 visible '^翠岭对局$' || fail "the table did not come back after Alt+Y"
    sleep 0.3
}

# The accessibility bus on the test's session bus, as a desktop with a screen reader has. The
# session bus starts it when first asked, and both end with the test.
start_accessibility_bus() {
    start_session_bus
    wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "no accessibility bus"
}

# Deals and waits for the player's turn (the computer follows first in a match's first deal).
# Records what reaches the speakers (the null sink's monitor) into the file $1, from
# record_start to record_stop. Both wait for the recording itself, not for a time: the recorder
# has begun to write sound, and it has written all that was played before the stop.
recorder="" record_file="" record_began="" record_bytes=0
recorded_bytes() { stat -c %s "$record_file" 2>/dev/null || echo 0; }
record_start() {
    record_file=$1
    parecord -d nullsink.monitor --file-format=wav --latency-msec=20 "$record_file" &
    recorder=$!
    desktop_pids+=($recorder)
    # The header, then the monitor's sound (silence until something plays).
    wait_for 30 eval '[ "$(recorded_bytes)" -gt 1024 ]' || fail "the recorder wrote nothing"
    record_began=$(date +%s.%N)
    record_bytes=$(recorded_bytes)
}
# $1: how much sound (s) to record beyond the present moment. The sink's clock keeps time, so
# the recording holds what was played until now once it is as long as the time since it began.
record_stop() {
    local rate until
    rate=$(od -An -t u4 -j 28 -N 4 "$record_file" | tr -d ' ')
    until=$(python3 -c "import time; print(int($record_bytes + $rate * (time.time() - $record_began + ${1:-0.3})))")
    wait_for 60 eval '[ "$(recorded_bytes)" -ge "$until" ]' || fail "the recorder fell behind"
    kill -INT "$recorder"
    wait "$recorder" 2>/dev/null || true
}

deal_to_player() {
    xdotool windowfocus --sync "$table"
    press "${deal_button[@]}"
    wait_for "${1:-30}" button_shown "${follow_button[@]}" || fail "the player's turn did not come"
}

# Gives up the deal: the buttons go and the deal button takes clicks again.
give_up() {
    xdotool windowfocus --sync "$table"
    press "${giveup_button[@]}"
    wait_for 10 eval '! button_shown "${follow_button[@]}"' || fail "the deal did not end"
}

quit_through_farewell() {
    xdotool windowfocus --sync "$table"
    xdotool key ctrl+q
    wait_window '^翠岭对局 再见$' 10 >/dev/null
    expect_exit_0 15
}

# Checks a recording of a deal from the click on the pile to the player's turn: six card sounds,
# each as long as card.wav of the folder $2 measures by itself (a resampling server may add a
# window), and the computer's follow whole. The follow ends the recording; when it comes straight
# after the last card sound, the two are heard as one.
check_deal_sounds() {
    local recording=$1 wav_dir=$2 lengths card_length follow_length card_sounds=0 length last
    local bursts=$desktop_lib/../e2e/count_bursts.py
    mapfile -t lengths < <(python3 "$bursts" "$recording")
    card_length=$(python3 "$bursts" "$wav_dir/card.wav" | head -n1)
    follow_length=$(python3 "$bursts" "$wav_dir/gen.wav" | head -n1)
    echo "   sounds during the deal (s): ${lengths[*]} (card.wav $card_length s, gen.wav $follow_length s)"
    [ "${#lengths[@]}" -ge 2 ] || fail "expected the card sounds and the follow, heard ${#lengths[@]}"
    for length in "${lengths[@]:0:${#lengths[@]}-1}"; do
        card_sounds=$((card_sounds + 1))
        compare_gt 0.2 "$length" || fail "a sound of $length s among the card sounds"
        compare_gt "$length" "$card_length - 0.015" ||
            fail "a card sound was cut: $length s of $card_length s"
    done
    last=${lengths[-1]}
    if compare_gt "$last" "$card_length + $follow_length - 0.015"; then
        card_sounds=$((card_sounds + 1))
    else
        compare_gt "$last" "$follow_length - 0.015" ||
            fail "the computer's follow sound was cut: $last s of $follow_length s"
    fi
    [ "$card_sounds" -eq 6 ] || fail "expected 6 card sounds, heard $card_sounds"
}
