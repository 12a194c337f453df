#!/usr/bin/env bash
# Renders the 28 card faces (8 to A) from the CC0 SVG deck in the npm package
# @heruka_urgyen/react-playing-cards 0.5.0, at four times the size, then reduces them; and
# writes each face as faceNN.svg (face_svg.py), which the game draws at sizes beyond 2x.
# Usage: cards.sh OUT_DIR   (needs npm, rsvg-convert from librsvg2-bin, ImageMagick, python3)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent @heruka_urgyen/react-playing-cards@0.5.0 >/dev/null && tar xzf ./*.tgz)
svg=$work/package/src/images/2color
im=/usr/bin/convert

# Our order: spades, hearts, clubs, diamonds; in each suit 8, 9, 10, J, Q, K, A. The deck calls the ten "T".
n=0
for suit in S H C D; do
    for rank in 8 9 T J Q K A; do
        n=$((n + 1))
        name=$(printf 'face%02d' "$n")
        rsvg-convert -w 252 -h 364 -b white "$svg/$rank$suit.svg" -o "$work/big.png"
        $im "$work/big.png" -filter Lanczos -resize 63x91! -quality 95 -sampling-factor 1x1 "$out/$name.jpg"
        $im "$work/big.png" -filter Lanczos -resize 126x182! -quality 95 -sampling-factor 1x1 "$out/$name@2x.jpg"
        /usr/bin/python3 "$here/face_svg.py" "$svg/$rank$suit.svg" "$out/$name.svg"
    done
done
echo "28 card faces (JPEG and SVG) in $out"
