#!/usr/bin/env bash
# The program runs one event loop, the one main starts: no nested loop in the table or the
# shell (QEventLoop, a dialog's or message box's exec(), processEvents).
#   check_event_loops.sh SOURCE_ROOT
set -euo pipefail
cd "$1"
found=$(grep -rnE 'QEventLoop|processEvents|(\.|->|::)exec\(' table shell |
    grep -vE '^shell/main\.cpp:[0-9]+:    return QApplication::exec\(\);$' || true)
if [ -n "$found" ]; then
    echo "FAIL: a nested event loop:"
    echo "$found"
    exit 1
fi
echo "PASS: no nested event loop in table/ or shell/"
