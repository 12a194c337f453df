#!/usr/bin/env bash
# How long the game's sounds hold it, on the three sound servers players have: PipeWire (a
# default Debian desktop), PulseAudio whose null sink another stream keeps busy (as a sound card
# runs), and PulseAudio with an idle null sink and no other stream. Prints figures; asserts
# nothing.
#   bash bench/sound.sh BIN_DIR [deals] [servers...]
# BIN_DIR holds cuiling-play-bench and the wav folder (e.g. build-bench/bin); servers are any of
# pipewire pulse-busy pulse-idle (default: all three).
set -euo pipefail
bin=$(realpath "$1")
deals=${2:-5}
shift $(($# < 2 ? $# : 2))
servers=("$@")
[ ${#servers[@]} -gt 0 ] || servers=(pipewire pulse-busy pulse-idle)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for server in "${servers[@]}"; do
    (
        # shellcheck source=../tests/lib/desktop.sh
        source "$here/../tests/lib/desktop.sh"
        start_x
        case "$server" in
        pipewire) start_pipewire ;;
        pulse-busy) start_pulse ;;
        pulse-idle) start_pulse idle ;;
        *) fail "unknown server $server" ;;
        esac
        echo "== $server, $(date -u +%F), $deals deals"
        "$bin/cuiling-play-bench" "$deals"
    )
done
