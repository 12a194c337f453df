#!/usr/bin/env bash
# The real program under valgrind for a short game: splash, a match set up, one deal given up,
# exit through the farewell. Fails on any block definitely lost from the game's own code.
#   valgrind.sh SOURCE_DIR WORK_DIR
set -euo pipefail

source_dir=$(realpath "$1")
build=$(realpath -m "$2")/valgrind-build
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../lib/desktop.sh
source "$here/../lib/desktop.sh"
require_tools valgrind Xvfb xdotool xdpyinfo xwininfo import convert python3

# Valgrind cannot run the sanitizer build: the program is built once more without it.
step "build the program without sanitizers"
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build "$build" --target cuiling -j "$(nproc)" >/dev/null

start_x
# No sound server: every sound returns at once, which keeps the slow run short.
export XDG_RUNTIME_DIR=$desktop_work/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$desktop_work/no-such-server

step "a short game under valgrind"
report=$desktop_work/valgrind.log
fail_logs+=("$report")
valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions="$here/valgrind.supp" --num-callers=40 --fullpath-after= --log-file="$report" \
    "$build/bin/cuiling" >"$game_log" 2>&1 &
game=$!
wait_table 120 120
sleep 2
set_up_match valgrind
deal_to_player 120
give_up
xdotool windowfocus --sync "$table"
xdotool key ctrl+q
wait_window '^翠岭对局 再见$' 60 >/dev/null
expect_exit_0 120

# Loss records whose stack passes through the game's own sources.
python3 - "$report" "$source_dir" <<'PY'
import re, sys
report, source = sys.argv[1], sys.argv[2]
text = open(report, encoding="utf-8", errors="replace").read()
records = re.split(r"\n==\d+== \n", text)
ours = [r for r in records if "definitely lost" in r and (source in r or "cuiling::" in r)]
summary = re.search(r"definitely lost: ([\d,]+) bytes in ([\d,]+) blocks", text)
print("   valgrind:", summary.group(0) if summary else "no leak summary")
for r in ours:
    print(r)
sys.exit(1 if ours else 0)
PY
echo "PASS: no block definitely lost from the game's code"
