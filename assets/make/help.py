#!/usr/bin/python3
"""Builds help/help.html from help_template.html: one file, pictures inline as data: URIs.

{{HAND 8S 9H TC}} becomes a small fan of those three cards, {{BUTTON name}} the button picture.
The simulator's figures in the section "电脑对手的统计" live in the template, next to the
cuiling-sim commands that produce them; re-run those and edit the figures there.
Usage: help.py PICTURES_DIR HELP_HTML
"""
import base64
import io
import re
import sys
from pathlib import Path

from PIL import Image

PICS, HELP = Path(sys.argv[1]), Path(sys.argv[2])
TEMPLATE = Path(__file__).with_name("help_template.html")
SUITS, RANKS = "SHCD", "89TJQKA"
# The suits by the names the table reads them with ("红桃 9").
SUIT_NAMES = {"S": "黑桃", "H": "红桃", "C": "梅花", "D": "方块"}


def face(card):
    index = SUITS.index(card[1]) * 7 + RANKS.index(card[0]) + 1
    return Image.open(PICS / f"face{index:02d}@2x.jpg").convert("RGB")


def data_uri(img, fmt):
    buf = io.BytesIO()
    if fmt == "jpeg":
        img.save(buf, "JPEG", quality=86)
    else:
        img.save(buf, "GIF")
    return f"data:image/{fmt};base64," + base64.b64encode(buf.getvalue()).decode()


def hand(match):
    cards = match.group(1).split()
    w, h, step = 56, 81, 33
    fan = Image.new("RGB", (w + step * (len(cards) - 1), h), (255, 255, 255))
    for i, card in enumerate(cards):
        fan.paste(face(card).resize((w, h), Image.LANCZOS), (i * step, 0))
    alt = "、".join(SUIT_NAMES[c[1]] + " " + ("10" if c[0] == "T" else c[0]) for c in cards)
    return (f'<img src="{data_uri(fan, "jpeg")}" width="{fan.width}" height="{h}" '
            f'alt="{alt}" style="vertical-align:middle">')


BUTTON_NAMES = {"btn_open": "开牌", "btn_raise": "加注", "btn_follow": "跟牌", "btn_giveup": "放弃"}


def button(match):
    name = match.group(1)
    img = Image.open(PICS / f"{name}@2x.gif")
    return (f'<img src="{data_uri(img, "gif")}" width="80" height="34" alt="{BUTTON_NAMES[name]}" '
            'style="vertical-align:middle">')


def main():
    html = TEMPLATE.read_text(encoding="utf-8")
    html = re.sub(r"\{\{HAND ([^}]*)\}\}", hand, html)
    html = re.sub(r"\{\{BUTTON ([^}]*)\}\}", button, html)
    HELP.write_text(html, encoding="utf-8")
    print(f"{HELP}: {len(html.encode()) // 1024} KiB")


if __name__ == "__main__":
    main()
