#!/usr/bin/env bash
# The real program as a player meets it on a desktop rather than a bare X server: under a
# window manager (DESKTOP_WM=openbox), on a small screen, with no display at all, and with no
# browser to show the guide, also over a full-screen table.
#   real_desktop.sh windows|small-screen|no-display|help-fallback|guide-over-full-screen|grow PROGRAM
set -euo pipefail

case_name=$1
program=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
work=$desktop_work

mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# A message box is a dialog to the window manager, stands over the window it belongs to and asks
# for no minimise or maximise button (openbox draws a minimise button on every dialog all the
# same, so minimising must take nothing of the game off the screen).
check_message_box() {
    local box=$1 parent=$2 props hints flags functions decorations
    props=$(xprop -id "$box" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR _MOTIF_WM_HINTS \
        _NET_WM_ALLOWED_ACTIONS)
    sed 's/^/   /' <<<"$props"
    [[ $props == *"_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"* ]] ||
        fail "the message box is not a dialog to the window manager"
    [[ $props == *"WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$parent")"* ]] ||
        fail "the message box is not transient for the window it belongs to"
    hints=$(awk -F' = ' '/^_MOTIF_WM_HINTS/ { gsub(",", ""); print $2 }' <<<"$props")
    read -r flags functions decorations _ <<<"$hints"
    # Functions and decorations are both given, neither as "all but", and neither has the
    # minimise (functions 0x8, decorations 0x20) or the maximise (0x10, 0x40).
    ((flags & 1 && flags & 2)) || fail "the box leaves its functions to the window manager ($hints)"
    ((functions & (0x1 | 0x8 | 0x10))) && fail "the box asks to be minimised or maximised ($hints)"
    ((decorations & (0x1 | 0x20 | 0x40))) && fail "the box asks for the minimise or maximise button ($hints)"
    if wmctrl -m >/dev/null 2>&1; then
        [[ $props == *_NET_WM_ACTION_MAXIMIZE* ]] && fail "the window manager lets the box be maximised"
    fi
    return 0
}

# The window manager minimises the window; a second later it and the settings are on the
# screen again.
minimise_comes_back() {
    xdotool windowminimize "$1"
    sleep 1
    mapped "$1" && mapped "$settings" || fail "minimising $2 left the game off the screen"
}

# Dismisses the message box titled $1 with Return and checks the settings have the focus again.
dismiss_to_settings() {
    local box
    box=$(wait_window "$1" 10)
    sleep 0.3
    check_message_box "$box" "$settings"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    wait_for 5 eval "! visible '$1'" || fail "the message '$1' did not go"
    wait_for 5 focused_in "$settings" || fail "no keyboard focus on the settings after '$1'"
}

# A window's top-left corner, its frame included where a window manager draws one.
top_left() {
    local x y extents
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print $4 }')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ { print $4 }')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9].*' || true)
    if [ -n "$extents" ]; then
        IFS=', ' read -r left _ top _ <<<"$extents"
        x=$((x - left))
        y=$((y - top))
    fi
    echo "$x $y"
}
corner_on_screen() {
    local x y
    read -r x y < <(top_left "$1")
    echo "$x $y" >"$work/corner"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ]
}
# A window manager frames a window after it is mapped, and the game then moves it into place.
on_screen() {
    local id
    id=$(wait_window "$1" 15)
    wait_for 3 corner_on_screen "$id" ||
        fail "the top-left of '$1' is off the screen ($(cat "$work/corner"))"
    echo "   $1 at $(cat "$work/corner")"
}

case "$case_name" in
windows)
    require_tools Xvfb xdotool xdpyinfo xwininfo xprop
    start_x
    start_game "$program"
    wait_table
    step "settings: the focus when shown and after each refusal"
    xdotool windowfocus --sync "$table"
    xdotool key ctrl+n
    settings=$(wait_window '^游戏设置$' 10)
    wait_for 5 focused_in "$settings" || fail "the settings window came up without the focus"
    if wmctrl -m >/dev/null 2>&1; then
        step "minimising the settings or a message box over them takes nothing off the screen"
        minimise_comes_back "$settings" "the settings"
        xdotool windowfocus --sync "$settings"
        xdotool key alt+y # OK with no name
        minimise_comes_back "$(wait_window '^翠岭对局$' 10)" "the name message"
    else
        xdotool key alt+y # OK with no name
    fi
    dismiss_to_settings '^翠岭对局$'
    xdotool type --delay 60 "abc"
    xdotool key alt+y # a name now, so the difficulty is what is missing
    dismiss_to_settings '^警告$'
    # Still in the name field: emptied, OK asks for the name again.
    xdotool key ctrl+a BackSpace alt+y
    dismiss_to_settings '^翠岭对局$'
    xdotool key alt+n
    wait_for 10 visible '^翠岭对局$' || fail "the table did not come back after Cancel"
    table=$(window_of '^翠岭对局$')

    step "About above the table"
    xdotool windowfocus --sync "$table"
    xdotool key alt+h
    sleep 0.5
    xdotool key Down Return
    about=$(wait_window '^翠岭对局 关于作者$' 10)
    sleep 1.5
    mapfile -t order < <(stacking)
    table_at=-1 about_at=-1
    for i in "${!order[@]}"; do
        [ "${order[$i]}" = "$((table))" ] && table_at=$i
        [ "${order[$i]}" = "$((about))" ] && about_at=$i
    done
    echo "   stacking: table $table_at, About $about_at of ${#order[@]}"
    [ "$table_at" -ge 0 ] && [ "$about_at" -gt "$table_at" ] || fail "About is not above the table"
    quit_through_farewell
    ;;
small-screen)
    require_tools Xvfb xdotool xdpyinfo xwininfo xprop
    export DESKTOP_SCREEN=640x480
    start_x
    start_game "$program"
    on_screen '^翠岭对局 启动$'
    wait_table
    on_screen '^翠岭对局$'
    # The table starts as large as the screen holds it, title bar and all.
    within_screen() {
        local top bottom
        top=$(xwininfo -id "$table" | awk '/Absolute upper-left Y/ { print $4 }')
        bottom=$((top + $(xwininfo -id "$table" | awk '/Height:/ { print $2 }')))
        read -r _ _ title _ < <(xprop -id "$table" _NET_FRAME_EXTENTS | tr -d ',' |
            awk '{ print $3, $4, $5, $6 }')
        [ "$((top - title))" -ge 0 ] && [ "$bottom" -le 480 ]
    }
    wait_for 10 within_screen || fail "the table runs off the 640x480 screen: $(xwininfo -id "$table" |
        grep -E 'Absolute upper-left Y|Height')"
    xdotool windowfocus --sync "$table"
    xdotool key ctrl+n
    on_screen '^游戏设置$'
    settings=$(window_of '^游戏设置$')
    xdotool windowfocus --sync "$settings"
    xdotool key alt+y
    on_screen '^翠岭对局$' # the name message, while the table is hidden
    xdotool key Return
    xdotool key alt+n
    wait_for 10 visible '^翠岭对局$' || fail "the table did not come back after Cancel"
    table=$(window_of '^翠岭对局$')
    xdotool windowfocus --sync "$table"
    xdotool key alt+h
    sleep 0.5
    xdotool key Down Return
    on_screen '^翠岭对局 关于作者$'
    sleep 1.5
    xdotool windowfocus --sync "$table"
    xdotool key ctrl+q
    on_screen '^翠岭对局 再见$'
    expect_exit_0 15
    ;;
grow)
    # Maximised, then full screen with F11 and back: the table fills the window at one factor,
    # centred, and the cards are drawn for that size, as sharp as their pictures allow.
    require_tools Xvfb xdotool xdpyinfo xwininfo xprop wmctrl convert
    export DESKTOP_SCREEN=1920x1080
    start_x
    start_game "$program"
    wait_table
    set_up_match "abc"
    step "maximised"
    wmctrl -i -r "$table" -b add,maximized_vert,maximized_horz
    wait_for 10 eval '[ "$(xwininfo -id "$table" | awk "/Width:/ { print \$2 }")" -eq 1920 ]' ||
        fail "the table did not take the screen's width when maximised"
    step "full screen with F11"
    xdotool windowfocus --sync "$table"
    xdotool key F11
    wait_for 10 eval 'xprop -id "$table" _NET_WM_STATE | grep -q FULLSCREEN' ||
        fail "F11 did not make the table full screen"
    wait_for 10 eval '[ "$(xwininfo -id "$table" | awk "/Height:/ { print \$2 }")" -eq 1080 ]' ||
        fail "the full-screen table is not the screen's height"
    sleep 0.5 # the pictures are made anew once the size has settled
    # Where the scaled layout puts a design rectangle: "x y w h" in the window's client area.
    factor=$(python3 -c "print(min(1920 / 511, (1080 - $menu_height) / 514))")
    scaled() {
        python3 -c "
s = $factor
w, h = round(511 * s), round(514 * s)
ox, oy = (1920 - w) // 2, (1080 - $menu_height - h) // 2
x, y, cw, ch = $1, $2, $3, $4
l, t = round(x * s), round(y * s)
print(ox + l, oy + t, round((x + cw) * s) - l, round((y + ch) * s) - t)"
    }
    read -r dx dy dw dh < <(scaled "${deal_button[@]:1}")
    click_table $((dx + dw / 2)) $((dy + dh / 2))
    read -r fx fy fw fh < <(scaled "${follow_button[@]:1}")
    wait_for 30 eval 'shot probe; compare_gt "$(mean_at "$shots/probe.png" $fx $fy $fw $fh)" 0.5' ||
        fail "the follow button did not show where the scaled layout puts it"
    shot full-screen
    read -r cx cy cw ch < <(scaled ${player_cards[0]})
    # The card is on its scaled place: white paper, not the felt.
    compare_gt "$(mean_at "$shots/full-screen.png" $cx $cy $cw $ch)" 0.6 ||
        fail "no card where the scaled layout puts the player's first card"
    # As sharp as a picture made for this size: more edge than the design-size picture
    # enlarged to the same size.
    read -r ox oy < <(origin "$table")
    convert "$shots/full-screen.png" -crop "${cw}x${ch}+$((ox + cx))+$((oy + menu_height + cy))" \
        +repage "$work/card.png"
    sharp=$(convert "$work/card.png" -colorspace Gray -edge 1 -format '%[fx:mean]' info:)
    soft=$(convert "$work/card.png" -resize '63x91!' -resize "${cw}x${ch}!" -colorspace Gray \
        -edge 1 -format '%[fx:mean]' info:)
    echo "   card ${cw}x${ch}: edge $sharp, the design-size picture enlarged: $soft"
    compare_gt "$sharp" "$(python3 -c "print($soft * 1.2)")" ||
        fail "the card is no sharper than its design-size picture enlarged"
    step "F11 again: back to maximised"
    xdotool key F11
    wait_for 10 eval 'xprop -id "$table" _NET_WM_STATE | grep -q MAXIMIZED_VERT' ||
        fail "the table did not go back to maximised"
    xprop -id "$table" _NET_WM_STATE | grep -q FULLSCREEN && fail "still full screen"
    # Three presses in one go, whatever the window manager has shown of the first two by the
    # third: full screen, back to maximised, full screen again.
    step "F11 three times in one go: full screen"
    xdotool key F11 F11 F11
    wait_for 10 eval 'xprop -id "$table" _NET_WM_STATE | grep -q FULLSCREEN' ||
        fail "three presses of F11 did not end in full screen"
    step "F11: back to maximised"
    xdotool key F11
    wait_for 10 eval 'xprop -id "$table" _NET_WM_STATE | grep -q MAXIMIZED_VERT' ||
        fail "the table did not go back to maximised after the three presses"
    xprop -id "$table" _NET_WM_STATE | grep -q FULLSCREEN && fail "still full screen"
    quit_through_farewell
    ;;
no-display)
    # No X server and no compositor: one line on the error output, status 1, no core.
    for how in "unset" "dead-x" "dead-wayland"; do
        status=0
        case $how in
        unset) env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" \
            >"$work/out" 2>"$work/err" || status=$? ;;
        dead-x) env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4999 "$program" \
            >"$work/out" 2>"$work/err" || status=$? ;;
        dead-wayland) env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=none-here \
            XDG_RUNTIME_DIR="$work" "$program" >"$work/out" 2>"$work/err" || status=$? ;;
        esac
        echo "   $how: status $status: $(cat "$work/err")"
        [ "$status" -eq 1 ] || fail "$how: status $status, not 1"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$how: not one line: $(cat "$work/err")"
        grep -q 'no graphical display' "$work/err" || fail "$how: no word of the display"
        grep -q 'DISPLAY' "$work/err" || fail "$how: no word of how to set one"
    done
    ;;
help-fallback)
    require_tools Xvfb xdotool xdpyinfo
    start_x
    # The desktop's answer to which program opens HTML (xdg-mime) and its opener (xdg-open), as
    # a desktop without a browser gives them: no opener at all; no program for HTML and the
    # opener finding no browser either; a program named but the opener finding no browser, at
    # once or after 3 s as on a busy machine. Each F1 ends in the game's own guide window.
    sleep=$(command -v sleep)
    fake() { # FOLDER NAME SCRIPT
        mkdir -p "$work/$1"
        printf '#!/bin/sh\n%s\n' "$3" >"$work/$1/$2"
        chmod +x "$work/$1/$2"
    }
    mkdir -p "$work/nothing"
    fake nohtml xdg-mime 'exit 0'
    fake nohtml xdg-open "echo \"\$1\" >>$work/opened; echo \"xdg-open: www-browser: not found\" >&2; exit 3"
    fake nobrowser xdg-mime 'echo browser.desktop'
    fake nobrowser xdg-open 'echo "xdg-open: www-browser: not found" >&2; exit 3'
    fake slow xdg-mime "$sleep 1; echo browser.desktop"
    fake slow xdg-open "$sleep 3; echo \"xdg-open: www-browser: not found\" >&2; exit 3"
    # And a browser that takes the guide though the desktop names no program for HTML (the
    # opener finds one in $BROWSER, say), after the opener has talked on its way to it, and that
    # stays open as under a plain window manager: no guide window then, nothing of that talk on
    # the terminal, and at quit the game lets the browser be, without a word.
    fake browser xdg-mime 'exit 0'
    fake browser xdg-open "echo \"xdg-open: www-browser: not found\" >&2; echo \"\$\$ \$1\" >>$work/opened; exec $sleep 120"
    for folder in browser nothing nohtml nobrowser slow; do
        path=$work/$folder
        step "F1 with PATH=$path"
        PATH=$path "$program" >"$game_log" 2>&1 &
        game=$!
        wait_table
        xdotool windowfocus --sync "$table"
        xdotool key F1
        if [ "$folder" = browser ]; then
            wait_for 10 test -s "$work/opened" || fail "F1 did not hand the guide to the browser"
            sleep 1
            visible '^翠岭对局 帮助$' && fail "the guide window came up beside the browser"
            grep -q "not found" "$game_log" && fail "the opener's words reached the terminal"
            quit_through_farewell
            read -r browser _ <"$work/opened"
            kill -0 "$browser" 2>/dev/null || fail "the browser went with the game"
            kill "$browser"
            grep -q "QProcess" "$game_log" && fail "the game spoke of the opener at quit"
            rm "$work/opened"
            continue
        fi
        guide=$(wait_window '^翠岭对局 帮助$' 15)
        sleep 0.5
        shot guide
        # The guide's text on white, not an empty window.
        convert "$shots/guide.png" -crop "200x200+$(xwininfo -id "$guide" |
            awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { print x "+" $4 }')" \
            +repage -format '%[fx:standard_deviation]' info: >"$work/spread"
        compare_gt "$(cat "$work/spread")" 0.05 || fail "the guide window shows no text"
        # A desktop that names no program for HTML does not keep the opener from trying.
        if [ "$folder" = nohtml ]; then
            [ -s "$work/opened" ] || fail "the opener was not tried because no program opens HTML"
            rm "$work/opened"
        fi
        # What the opener said reaches the terminal because it failed.
        case $folder in
        nohtml | nobrowser | slow) grep -q "www-browser: not found" "$game_log" ||
            fail "the failed opener's words were not passed on" ;;
        esac
        # Esc closes it, as a reading window does.
        xdotool windowfocus --sync "$guide"
        xdotool key Escape
        wait_for 5 eval '! visible "^翠岭对局 帮助$"' || fail "Esc did not close the guide window"
        quit_through_farewell
    done
    ;;
guide-over-full-screen)
    # The guide window stays above the table when the table fills the screen and takes the
    # focus, and F1 brings it to the front again. No opener on the path: the game's own window.
    require_tools Xvfb xdotool xdpyinfo xwininfo xprop wmctrl
    start_x
    mkdir -p "$work/nothing"
    PATH=$work/nothing "$program" >"$game_log" 2>&1 &
    game=$!
    wait_table
    xdotool windowfocus --sync "$table"
    xdotool key F11
    wait_for 10 eval 'xprop -id "$table" _NET_WM_STATE | grep -q FULLSCREEN' ||
        fail "F11 did not make the table full screen"
    sleep 0.5
    xdotool key F1
    guide=$(wait_window '^翠岭对局 帮助$' 10)
    wait_for 5 focused_in "$guide" || fail "the guide window came up without the focus"
    # above WINDOW OTHER: WINDOW is stacked above OTHER.
    above() {
        local order i at=-1 other_at=-1
        mapfile -t order < <(stacking)
        for i in "${!order[@]}"; do
            [ "${order[$i]}" = "$(($1))" ] && at=$i
            [ "${order[$i]}" = "$(($2))" ] && other_at=$i
        done
        echo "   stacking: guide $at, table $other_at of ${#order[@]}"
        [ "$other_at" -ge 0 ] && [ "$at" -gt "$other_at" ]
    }
    above "$guide" "$table" || fail "the guide window came up below the full-screen table"
    step "a click on the table, beside the guide window"
    read -r gx _ < <(origin "$guide")
    [ "$gx" -gt 40 ] || fail "no room beside the guide window to click the table ($gx)"
    xdotool mousemove 20 400 click 1
    wait_for 5 focused_in "$table" || fail "the click did not give the table the focus"
    sleep 1
    shot click-on-table
    above "$guide" "$table" || fail "the guide window went behind the full-screen table"
    step "F1 brings the guide window to the front"
    xdotool key F1
    wait_for 5 focused_in "$guide" || fail "F1 did not give the guide window the focus"
    above "$guide" "$table" || fail "the guide window is not above the table after F1"
    [ "$(find_windows --onlyvisible --name '^翠岭对局 帮助$' | wc -l)" -eq 1 ] ||
        fail "F1 opened a second guide window"
    step "F11 in the guide window: the table leaves full screen, and fills it again"
    xdotool key F11
    wait_for 10 eval '! xprop -id "$table" _NET_WM_STATE | grep -q FULLSCREEN' ||
        fail "F11 in the guide window did not end the table's full screen"
    wait_for 5 focused_in "$guide" || fail "the guide window lost the focus to F11"
    xdotool key F11
    wait_for 10 eval 'xprop -id "$table" _NET_WM_STATE | grep -q FULLSCREEN' ||
        fail "F11 in the guide window did not make the table full screen"
    quit_through_farewell
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "PASS: $case_name${DESKTOP_WM:+ under $DESKTOP_WM}"
