#!/usr/bin/python3
"""Rewrites one card face of the deck as the SVG the game draws at any size.

The deck places its suit signs, values and court figures as <symbol>s, each used through a
viewBox of its own; the game's SVG reader (SVG Tiny) has no <symbol>. Each symbol becomes a
group in <defs> and each use of it carries the symbol's viewBox as a matrix, so the drawing is
the same, with nothing else changed. Attributes keep their order, numbers are written with six
significant digits, and the output is the same from run to run.
Usage: face_svg.py DECK_FACE.svg OUT.svg
"""
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
HREF = f"{{{XLINK}}}href"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)


def number(v):
    text = f"{v:.6g}"
    return "0" if text == "-0" else text


def viewbox_matrix(use, symbol, viewport):
    """The matrix that maps the symbol's viewBox into the box the use gives it (its width and
    height default to the whole viewport, as in SVG)."""
    x, y = float(use.get("x", "0")), float(use.get("y", "0"))
    w = float(use.get("width", str(viewport[0])))
    h = float(use.get("height", str(viewport[1])))
    vx, vy, vw, vh = (float(v) for v in symbol.get("viewBox").split())
    fit = symbol.get("preserveAspectRatio", "xMidYMid")
    if fit == "none":
        kx, ky = w / vw, h / vh
        tx, ty = x - vx * kx, y - vy * ky
    else:  # "meet": the whole viewBox, uniformly, aligned as asked
        kx = ky = min(w / vw, h / vh)
        ax = {"xMin": 0.0, "xMid": 0.5, "xMax": 1.0}[fit[:4]]
        ay = {"YMin": 0.0, "YMid": 0.5, "YMax": 1.0}[fit[4:8]]
        tx = x + (w - vw * kx) * ax - vx * kx
        ty = y + (h - vh * ky) * ay - vy * ky
    return f"matrix({number(kx)},0,0,{number(ky)},{number(tx)},{number(ty)})"


def rewrite(source, target):
    root = ET.parse(source).getroot()
    viewport = [float(v) for v in root.get("viewBox").split()[2:]]
    defs = root.find(f"{{{SVG}}}defs")
    if defs is None:
        defs = ET.Element(f"{{{SVG}}}defs")
        root.insert(0, defs)
    symbols = {}
    for symbol in [s for s in root if s.tag == f"{{{SVG}}}symbol"]:
        symbols[symbol.get("id")] = symbol
        root.remove(symbol)
        group = ET.SubElement(defs, f"{{{SVG}}}g", {"id": symbol.get("id")})
        group.extend(list(symbol))
    for use in root.iter(f"{{{SVG}}}use"):
        symbol = symbols.get(use.get(HREF, "").lstrip("#"))
        if symbol is None:
            continue
        matrix = viewbox_matrix(use, symbol, viewport)
        for name in ("x", "y", "width", "height"):
            use.attrib.pop(name, None)
        use.set("transform", f"{use.get('transform', '')} {matrix}".strip())
    for name in ("class", "face"):  # the deck's own markers, of no use to a reader
        root.attrib.pop(name, None)
    with open(target, "w", encoding="utf-8", newline="\n") as out:
        out.write(ET.tostring(root, encoding="unicode") + "\n")


if __name__ == "__main__":
    rewrite(sys.argv[1], sys.argv[2])
