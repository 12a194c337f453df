#!/usr/bin/env bash
# The real program on a private accessibility bus, read and played through AT-SPI alone after
# the settings are typed in.
#   screen_reader.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
require_tools Xvfb xdotool xmodmap xdpyinfo import convert pulseaudio pactl pacat python3 dbus-daemon
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
# Debian's own interpreter: the bindings live in its dist-packages, not in another Python's.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

start_x
start_pulse
start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_game "$program"
wait_table
set_up_match_by_keys '读屏者'
TABLE_WINDOW=$table MENU_HEIGHT=$menu_height "$python" "$here/read_table.py" || fail "the table does not read as it should"
quit_through_farewell
