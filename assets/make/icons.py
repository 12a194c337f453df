#!/usr/bin/python3
"""Draws the desktop icons of the game: the gift box of the window icon (draw.py) as PNG
pictures at the sizes desktops ask for and as a scalable SVG, in a hicolor icon tree.
Usage: icons.py ICON_TREE   (packaging/icons/hicolor)
"""
import sys
from pathlib import Path

import cairo
from PIL import Image

from draw import draw_gift, image_from_surface, rgba_surface

SIZES = (48, 64, 128, 256)  # 32 x 32 is the window icon itself, converted from gift.ico
SVG_SIZE = 256


def main():
    tree = Path(sys.argv[1])
    for size in SIZES:
        # Drawn at four times the size and reduced, like the other pictures.
        surf = rgba_surface(4 * size, 4 * size)
        draw_gift(cairo.Context(surf), 4 * size)
        out = tree / f"{size}x{size}" / "apps" / "cuiling.png"
        out.parent.mkdir(parents=True, exist_ok=True)
        image_from_surface(surf).resize((size, size), Image.LANCZOS).save(out, "PNG", optimize=True)
    out = tree / "scalable" / "apps" / "cuiling.svg"
    out.parent.mkdir(parents=True, exist_ok=True)
    surf = cairo.SVGSurface(str(out), SVG_SIZE, SVG_SIZE)
    surf.set_document_unit(cairo.SVGUnit.PX)
    draw_gift(cairo.Context(surf), SVG_SIZE)
    surf.finish()
    print("drew icons in", tree)


if __name__ == "__main__":
    main()
