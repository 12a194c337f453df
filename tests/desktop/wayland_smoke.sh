#!/usr/bin/env bash
# Runs the Wayland smoke test under a private headless compositor.
#   wayland_smoke.sh TEST_PROGRAM
set -euo pipefail
program=$(realpath "$1")
for tool in weston; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit)" ] ||
    { echo "SKIP: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }

work=$(mktemp -d /tmp/cuiling-wayland.XXXXXX)
export XDG_RUNTIME_DIR=$work
chmod 700 "$work"
weston_pid=""
cleanup() {
    local status=$?
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null || true
    [ "$status" -ne 0 ] && [ -f "$work/weston.log" ] && tail -n 30 "$work/weston.log" >&2
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT INT TERM

weston --backend=headless-backend.so --use-pixman --socket=wl-test --width=1024 --height=768 \
    --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 50); do
    [ -S "$work/wl-test" ] && break
    sleep 0.2
done
[ -S "$work/wl-test" ] || { echo "FAIL: weston did not start" >&2; exit 1; }

# What system libraries (D-Bus, Wayland, Qt) keep until exit is listed in the shared file.
lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/../lib" && pwd)
export LSAN_OPTIONS="suppressions=$lib/lsan.supp:print_suppressions=0"
# The headless compositor's seat has no keyboard, and Qt 6.4's Wayland input method then
# follows a missing device on the first key (a crash no desktop with a keyboard sees).
WAYLAND_DISPLAY=wl-test QT_QPA_PLATFORM=wayland QT_IM_MODULE=none LC_ALL=C.UTF-8 "$program"
