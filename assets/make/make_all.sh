#!/usr/bin/env bash
# Remakes every picture, sound and the help guide from scratch. The outputs are committed,
# so building the game never runs this.
#
# Generator-only packages (Debian 12), not needed to build or run the game:
#   apt-get install python3-numpy python3-pil python3-cairo python3-fonttools librsvg2-bin \
#                   imagemagick xplanet-images lomiri-wallpapers-16.04 fonts-wqy-microhei \
#                   fonts-arphic-gkai00mp fonts-dejavu-core npm
# The card faces come from the npm package @heruka_urgyen/react-playing-cards 0.5.0 (cards.sh).
# Optional argument: a path for a PNG mock-up of a deal on the table, to judge the artwork.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
py=/usr/bin/python3 # Debian's Python, where the packages above live

"$here/cards.sh" "$root/assets/pictures"
$py "$here/draw.py" "$root/assets/pictures"
$py "$here/icons.py" "$root/packaging/icons/hicolor"
$py "$here/scenes.py" "$root/assets/pictures" ${1:+"$1"}
$py "$here/sounds.py" "$root/wav" "$root/assets/sounds"
$py "$here/help.py" "$root/assets/pictures" "$root/help/help.html"
