#!/usr/bin/python3
"""Builds help/help.html from help_template.html: one file, pictures inline as data: URIs.

{{HAND 8S 9H TC}} becomes a small fan of those three cards, {{BUTTON name}} the button picture.
Both are SVG drawings, sharp at any desktop scale in a browser and in the game's own guide
window: the fan is made of the cards' own vector designs (face01.svg ...), the button is drawn
here as draw.py draws the table's buttons, its characters as outlines of the Hei face.
The simulator's figures in the section "电脑对手的统计" live in the template, next to the
cuiling-sim commands that produce them; re-run those and edit the figures there.
Usage: help.py PICTURES_DIR HELP_HTML
"""
import re
import sys
import urllib.parse
from pathlib import Path

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTCollection

PICS, HELP = Path(sys.argv[1]), Path(sys.argv[2])
TEMPLATE = Path(__file__).with_name("help_template.html")
HEI = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SUITS, RANKS = "SHCD", "89TJQKA"
# The suits by the names the table reads them with ("红桃 9").
SUIT_NAMES = {"S": "黑桃", "H": "红桃", "C": "梅花", "D": "方块"}
SVG_ROOT = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="{w}" height="{h}" viewBox="0 0 {vw} {vh}">')


def num(v):
    """A coordinate written the same way on every run: at most three decimals."""
    text = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def data_uri(svg):
    """Percent-encoded rather than base64: a quarter smaller. Quotes, <, >, # and % are
    escaped, so the drawing reads the same inside an HTML attribute and in any URL parser."""
    return "data:image/svg+xml," + urllib.parse.quote(svg, safe=" /:=,;-.()'!*+?@$~_")


PATH_TOKEN = re.compile(r"[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def rounded_path(match):
    """Path data with one decimal: a card's art is drawn in units of a thirtieth of a pixel of
    the fan (a tenth at scale 3), so the rest is bytes nobody sees. The numbers stay apart
    where rounding would run two of them together."""
    out = []
    for token in PATH_TOKEN.findall(match.group(1)):
        if not token[0].isalpha() and ("." in token or "e" in token.lower()):
            token = f"{float(token):.1f}".rstrip("0").rstrip(".")
            token = "0" if token == "-0" else token
        if out and not token[0].isalpha() and not out[-1][0].isalpha() and token[0] != "-":
            out.append(" ")
        out.append(token)
    return f' d="{"".join(out)}"'


# ---------------------------------------------------------------- hands

CARD_W, CARD_H, STEP = 56, 82, 33  # even sizes: whole device pixels at scale 1.5 too


def face_drawing(card, n):
    """The card's SVG design as (definitions, drawing), its ids prefixed with c<n>- so that
    the three cards of a fan keep theirs apart."""
    index = SUITS.index(card[1]) * 7 + RANKS.index(card[0]) + 1
    svg = (PICS / f"face{index:02d}.svg").read_text(encoding="utf-8")
    svg = re.sub(r'\bid="([^"]+)"', rf'id="c{n}-\1"', svg)
    svg = re.sub(r'href="#([^"]+)"', rf'href="#c{n}-\1"', svg)
    svg = re.sub(r'\sd="([^"]*)"', rounded_path, svg)
    view = [float(v) for v in re.search(r'viewBox="([^"]+)"', svg).group(1).split()]
    inner = svg[svg.index(">", svg.index("<svg")) + 1:svg.rindex("</svg>")]
    defs = "".join(re.findall(r"<defs>(.*?)</defs>", inner, re.S))
    drawing = re.sub(r"<defs>.*?</defs>", "", inner, flags=re.S)
    return defs, view, drawing


def hand(match):
    cards = match.group(1).split()
    width = CARD_W + STEP * (len(cards) - 1)
    defs, body = [], []
    for i, card in enumerate(cards):
        card_defs, (vx, vy, vw, vh), drawing = face_drawing(card, i)
        defs.append(card_defs)
        # The design stretched to the card's box, as the game draws the faces.
        sx, sy = CARD_W / vw, CARD_H / vh
        body.append(f'<g transform="matrix({num(sx)},0,0,{num(sy)},{num(i * STEP - vx * sx)},'
                    f'{num(-vy * sy)})">{drawing}</g>')
    svg = (SVG_ROOT.format(w=width, h=CARD_H, vw=width, vh=CARD_H) + "<defs>" + "".join(defs)
           + "</defs>" + "".join(body) + "</svg>")
    alt = "、".join(SUIT_NAMES[c[1]] + " " + ("10" if c[0] == "T" else c[0]) for c in cards)
    return (f'<img src="{data_uri(svg)}" width="{width}" height="{CARD_H}" '
            f'alt="{alt}" style="vertical-align:middle">')


# ---------------------------------------------------------------- buttons
# The table's button at twice its 40 x 17 pixels, as draw.py draws it: a white face falling off
# a little towards the bottom edge, a fine grey edge, and the two characters in the Hei face, a
# pixel smaller than the face inside the edge is high, emboldened by an eighth of a pixel, four
# pixels apart.

BUTTON_NAMES = {"btn_open": "开牌", "btn_raise": "加注", "btn_follow": "跟牌", "btn_giveup": "放弃"}
BUTTON_W, BUTTON_H, SHOWN = 40, 17, 2
HEI_FONT = TTCollection(HEI).fonts[0]


def glyph_path(char, left, top, px):
    """The character's outline in the Hei face at px pixels to the em, its ink's top-left corner
    at (left, top); returns the path and the ink's width and height."""
    glyphs = HEI_FONT.getGlyphSet()
    name = HEI_FONT.getBestCmap()[ord(char)]
    bounds = BoundsPen(glyphs)
    glyphs[name].draw(bounds)
    x0, y0, x1, y1 = bounds.bounds
    s = px / HEI_FONT["head"].unitsPerEm
    pen = SVGPathPen(glyphs, ntos=num)
    glyphs[name].draw(TransformPen(pen, (s, 0, 0, -s, left - x0 * s, top + y1 * s)))
    return pen.getCommands(), (x1 - x0) * s, (y1 - y0) * s


def ink_size(char, px):
    _, w, h = glyph_path(char, 0, 0, px)
    return w, h


def button(match):
    name = match.group(1)
    text = BUTTON_NAMES[name]
    cell = BUTTON_H - 2  # inside the edge
    px = cell - 1
    gap = 4
    sizes = [ink_size(ch, px) for ch in text]
    x = (BUTTON_W - sum(w for w, _ in sizes) - gap) / 2
    paths = []
    for ch, (w, h) in zip(text, sizes):
        path, _, _ = glyph_path(ch, x, 1 + (cell - h) / 2, px)
        paths.append(path)
        x += w + gap
    stops = "".join(f'<stop offset="{num(t)}" stop-color="#{g:02x}{g:02x}{g:02x}"/>'
                    for t in (0, 0.25, 0.5, 0.75, 1)
                    for g in [round(255 - 22 * t * t)])
    svg = (SVG_ROOT.format(w=BUTTON_W * SHOWN, h=BUTTON_H * SHOWN, vw=BUTTON_W, vh=BUTTON_H)
           + f'<defs><linearGradient id="fall" x1="0" y1="0" x2="0" y2="1">{stops}'
           '</linearGradient></defs>'
           f'<rect x="0" y="0" width="{BUTTON_W}" height="{BUTTON_H}" fill="url(#fall)"/>'
           f'<rect x="0.5" y="0.5" width="{BUTTON_W - 1}" height="{BUTTON_H - 1}" fill="none" '
           'stroke="#969696" stroke-width="1"/>'
           f'<path d="{" ".join(paths)}" fill="#000000" stroke="#000000" stroke-width="0.25" '
           'stroke-linejoin="round"/></svg>')
    return (f'<img src="{data_uri(svg)}" width="{BUTTON_W * SHOWN}" '
            f'height="{BUTTON_H * SHOWN}" alt="{text}" style="vertical-align:middle">')


def main():
    html = TEMPLATE.read_text(encoding="utf-8")
    html = re.sub(r"\{\{HAND ([^}]*)\}\}", hand, html)
    html = re.sub(r"\{\{BUTTON ([^}]*)\}\}", button, html)
    HELP.write_text(html, encoding="utf-8")
    print(f"{HELP}: {len(html.encode()) // 1024} KiB")


if __name__ == "__main__":
    main()
