#!/usr/bin/env bash
# Set-up for a fresh Debian 12 or 13 machine: installs what is missing, configures and builds.
#   bash scripts/setup.sh run                builds and starts the game
#   bash scripts/setup.sh test [CTEST_ARG]...
#                                            builds with sanitizers and runs every test headless;
#                                            arguments go to ctest (-E NAME leaves a test out)
#   bash scripts/setup.sh prepare            what test does before the tests: the packages and
#                                            the build, run ahead (CI makes a system that way)
#   bash scripts/setup.sh ci-tools           installs what CI needs besides (scripts/in-debian.sh)
set -euo pipefail

mode=${1:-run}
[ $# -eq 0 ] || shift
case "$mode" in
test) ;;
run | prepare | ci-tools)
    [ $# -eq 0 ] || { echo "setup.sh: $mode takes no arguments" >&2; exit 2; }
    ;;
*)
    echo "usage: bash scripts/setup.sh run|test|prepare|ci-tools" >&2
    exit 2
    ;;
esac
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=scripts/common.sh
. scripts/common.sh

# Every system package the game, its build, its tests and CI need, in one place. Each name is
# one that Debian 12 and Debian 13 both have: where the two releases ship different versions
# (the compiler, say), the release's default is named, or a version both carry.
packages=(
    # build
    build-essential cmake qt6-base-dev qt6-qpa-plugins
    # the card faces drawn at any size from their SVG designs (brings libqt6svg6)
    qt6-svg-dev
    # fonts: interface (WenQuanYi Micro Hei), Song and Kai faces for the table's labels
    fonts-wqy-microhei fonts-arphic-gbsn00lp fonts-arphic-gkai00mp
    # sound output through PulseAudio
    libpulse0
    # the sound player speaks to the sound server itself (PulseAudio or PipeWire's service)
    libpulse-dev pkg-config
    # Qt's own Chinese button texts (qtbase_zh_CN.qm); F1 opens the guide in the browser
    qt6-translations-l10n xdg-utils
)
if [ "$mode" = test ] || [ "$mode" = prepare ]; then
    packages+=(
        # a real X server, a player's hands and eyes, a private sound server with a recorder
        xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick pulseaudio pulseaudio-utils sox
        # counting the sounds in a recording (tests/e2e)
        python3
        # a screen reader's view of the program: a session bus, the accessibility bus and
        # Debian's Python bindings for it, and the screen reader blind players use (tests/access)
        dbus at-spi2-core python3-pyatspi python3-gi orca
        # PipeWire as a default desktop runs it, on a session bus of its own (tests/e2e)
        pipewire pipewire-pulse wireplumber
        # code checks. The layout is the one clang-format 19 gives: both releases carry that
        # version, so the format check answers the same on both (their default clang-format
        # versions, 14 and 19, lay out some lines differently).
        clang-format-19 valgrind libx11-dev
        # the WAV parser under libFuzzer (tests/fuzz): the release's clang and its sanitizer and
        # fuzzer runtimes
        clang libclang-rt-dev
        # the Debian package and its checks (tests/package); the package's own run-time
        # dependencies are all in the lists above, so installing it needs no download
        debhelper dpkg-dev lintian desktop-file-utils appstream appstream-compose
        # the SVG reader with which appstream-compose renders the scalable icon
        librsvg2-common
        # a real desktop: a window manager, and Wayland through a headless compositor
        openbox wmctrl weston qt6-wayland
    )
elif [ "$mode" = ci-tools ]; then
    # a fresh Debian system of another release, and a clone of this tree to test there
    # (scripts/in-debian.sh)
    packages=(debootstrap git)
fi

# The time each part of the test run took, printed as it ends.
part="" part_start=0
begin() {
    part=$1
    part_start=$SECONDS
}
end() {
    if [ "$mode" != run ]; then echo "== setup.sh: $part took $((SECONDS - part_start)) s"; fi
    part=""
}

begin "system packages"
install_missing "${packages[@]}"
end

jobs=$(nproc 2>/dev/null || echo 2)
case "$mode" in
run)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j "$jobs" --target cuiling
    exec ./build/bin/cuiling
    ;;
test | prepare)
    # -O1 keeps the sanitizer build quick to compile and still fast enough to play.
    begin "configure and build"
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DCUILING_SANITIZE=ON -DCUILING_WERROR=ON
    cmake --build build-test -j "$jobs"
    end
    [ "$mode" = test ] || exit 0
    export QT_QPA_PLATFORM=offscreen
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d /tmp/cuiling-runtime.XXXXXX)
        chmod 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
        # shellcheck disable=SC2064 # the folder made here, also when the run is stopped
        trap "rm -rf '$XDG_RUNTIME_DIR'" EXIT
    fi
    cd build-test
    # The unit tier first, one test a processor: they compute, and the table's flights are
    # paced by the clock. Its answer comes within a minute, before the desktop starts.
    unit=0
    begin "unit tier"
    ctest --output-on-failure -j "$jobs" --timeout 600 -L unit "$@" || unit=$?
    end
    # Then the desktop, package and fuzz tiers side by side, three a processor: most of a
    # desktop test's time is spent waiting for the program's windows, flights and sounds.
    status=0
    begin "desktop, package and fuzz tiers"
    ctest --output-on-failure -j "$((jobs * 3))" --timeout 600 -LE unit "$@" || status=$?
    end
    if [ "$unit" -ne 0 ]; then
        echo "The unit tier failed (above), status $unit." >&2
        exit "$unit"
    fi
    exit "$status"
    ;;
esac
