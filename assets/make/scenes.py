#!/usr/bin/python3
"""Makes the splash, farewell and About pictures, and a mock-up of a deal on the table.

splash.jpg    a crop of the CC-BY-4.0 photograph "aitzgorri" from Debian's lomiri-wallpapers-16.04
farewell.jpg  the Earth's horizon, rendered here from the public-domain NASA maps in xplanet-images
about.jpg     a corner of the table in play, drawn from the table's and the cards' finest sources
Each also as name@2x.jpg at twice the size, for screens at double scale; about also as
about@3x.jpg at three times its size.
Usage: scenes.py PICTURES_DIR [MOCKUP.png]
"""
import io
import math
import subprocess
import sys
from pathlib import Path

import numpy as np
from PIL import Image

PICS = Path(sys.argv[1])
MOCKUP = Path(sys.argv[2]) if len(sys.argv) > 2 else None
PHOTO = Path("/usr/share/backgrounds/aitzgorri_by_Aitzol_Berasategi.jpg")
EARTH_DAY = Path("/usr/share/xplanet/images/earth.jpg")
EARTH_NIGHT = Path("/usr/share/xplanet/images/night.jpg")
rng = np.random.default_rng(3)


def splash():
    img = Image.open(PHOTO).convert("RGB")
    w, h = img.size
    # Keep the ridge and the meadow; the window shows the top-left 312 x 206 of the picture.
    crop_w = int(h * 328 / 247)
    left = int((w - crop_w) * 0.45)
    crop = img.crop((left, 0, left + crop_w, h))
    crop.resize((328, 247), Image.LANCZOS).save(PICS / "splash.jpg", "JPEG", quality=92, subsampling=0)
    crop.resize((656, 494), Image.LANCZOS).save(PICS / "splash@2x.jpg", "JPEG", quality=92, subsampling=0)


def sample(tex, lon, lat):
    """Nearest-texel lookup in an equirectangular map."""
    h, w, _ = tex.shape
    x = ((lon + math.pi) / (2 * math.pi) * w).astype(int) % w
    y = np.clip(((math.pi / 2 - lat) / math.pi * h).astype(int), 0, h - 1)
    return tex[y, x]


def farewell():
    """The Earth's rim standing up the left of the picture, over the Pacific, with the sun's
    glint on the sea where the dark half of the welcome line is written (x 64..127, y 96..113)
    and the rim crossing that line where its light half begins, so that half stands on black
    space, clear of the glint and of the glow above the rim."""
    s = 3  # drawn at three times the size, reduced at the end
    W, H = 308 * s, 231 * s
    day = np.asarray(Image.open(EARTH_DAY).convert("RGB")).astype(np.float32) / 255
    night = np.asarray(Image.open(EARTH_NIGHT).convert("RGB").resize(
        (day.shape[1], day.shape[0]), Image.BICUBIC)).astype(np.float32) / 255
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    R = 420.0 * s
    cx, cy = -295.0 * s, 118.0 * s  # the rim crosses y 104 at x 125
    px, py = (xx - cx) / R, (cy - yy) / R
    rr = px ** 2 + py ** 2
    pz = np.sqrt(np.clip(1 - rr, 0, 1))
    tilt, spin = math.radians(-25), math.radians(-168)
    y1 = py * math.cos(tilt) - pz * math.sin(tilt)
    z1 = py * math.sin(tilt) + pz * math.cos(tilt)
    lat = np.arcsin(np.clip(y1, -1, 1))
    lon = np.arctan2(px, z1) + spin
    lon = (lon + math.pi) % (2 * math.pi) - math.pi
    # The sun stands where its mirror image on the sea falls on (88, 104).
    gx, gy = (88 * s - cx) / R, (cy - 104 * s) / R
    n = np.array([gx, gy, math.sqrt(max(0.0, 1 - gx * gx - gy * gy))])
    sun = 2 * n[2] * n - np.array([0, 0, 1.0])
    sun /= np.linalg.norm(sun)
    light = px * sun[0] + py * sun[1] + pz * sun[2]
    half = sun + np.array([0, 0, 1.0])
    half /= np.linalg.norm(half)
    glint = np.clip(px * half[0] + py * half[1] + pz * half[2], 0, 1) ** 90
    texture = sample(day, lon, lat)
    sea = np.clip((texture[..., 2] - texture[..., 0]) * 4, 0, 1)
    dayside = np.clip(light * 6 + 0.4, 0, 1)[..., None]
    surface = texture * (0.3 + 0.9 * np.clip(light, 0, 1) ** 0.5)[..., None]
    surface += (glint * (0.35 + 0.65 * sea))[..., None] * np.array([1.0, 0.97, 0.88]) * 1.3
    surface = surface * dayside + sample(night, lon, lat) * (1 - dayside)
    # Haze thickens towards the rim.
    limb = np.clip(1 - pz, 0, 1) ** 3
    haze = np.array([0.5, 0.72, 1.0]) * (limb * np.clip(light + 0.3, 0, 1))[..., None]
    surface = surface * (1 - 0.55 * limb[..., None]) + haze * 0.8
    # Space: black with a few faint stars, and the glow of the atmosphere above the rim.
    space = np.zeros((H, W, 3), np.float32)
    stars = rng.random((H, W)) > 0.9993
    space[stars] = rng.uniform(0.35, 0.85, (stars.sum(), 1))
    height = (np.sqrt(rr) - 1) * R / s  # pixels above the rim, at 1x
    glow_l = np.clip(px * sun[0] + py * sun[1] + pz * sun[2] + 0.5, 0, 1)
    glow = np.exp(-np.clip(height, 0, None) / 2.5) * glow_l
    space += glow[..., None] * np.array([0.4, 0.65, 1.0])
    rim = np.clip((1 - np.sqrt(rr)) * R / 1.2, 0, 1)[..., None]
    img = space * (1 - rim) + surface * rim
    pic = Image.fromarray((np.clip(img, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB")
    pic.resize((308, 231), Image.LANCZOS).save(PICS / "farewell.jpg", "JPEG", quality=92, subsampling=0)
    pic.resize((616, 462), Image.LANCZOS).save(PICS / "farewell@2x.jpg", "JPEG", quality=92, subsampling=0)


def load(name):
    return Image.open(PICS / name).convert("RGB")


def mockup():
    """The table as a player sees it mid-deal, at the places the table window uses."""
    table = load("table.jpg")
    back = load("back.jpg")
    faces = [load(f"face{n:02d}.jpg") for n in range(1, 29)]
    cards = {(128, 344): faces[12], (208, 344): faces[11], (288, 344): faces[25],
             (128, 16): back, (208, 16): faces[3], (288, 16): faces[17]}
    for (x, y), card in cards.items():
        size = (65, 89) if (x, y) == (128, 16) else card.size
        table.paste(card.resize(size, Image.LANCZOS) if size != card.size else card, (x, y))
    for x in (416, 400, 384):
        table.paste(back, (x, 176))
    chips = {1: (232, 192), 5: (208, 176), 10: (192, 192), 50: (208, 208), 100: (224, 224),
             500: (240, 208)}
    for value in (1, 5, 10, 50, 100, 500):  # the 500 lies in front
        table.paste(load(f"chip{value}.jpg"), chips[value])
    for i, value in enumerate((1, 5, 10)):
        table.paste(load(f"chip{value}.jpg"), (392 + 32 * i, 344))
    for i, value in enumerate((50, 100, 500)):
        table.paste(load(f"chip{value}.jpg"), (392 + 32 * i, 376))
    for name, x in (("btn_follow", 128), ("btn_raise", 176), ("btn_giveup", 224), ("btn_open", 312)):
        table.paste(Image.open(PICS / f"{name}.gif").convert("RGB"), (x, 464))
    return table.crop((0, 0, 511, 514))


def about():
    """A winning hand fanned out on the felt by the carved rail and its two chip stacks, drawn at
    five times the table's design size, from the table's @5x picture and the cards' own vector
    designs, and reduced to 1x, @2x and @3x."""
    scale = 5
    table = Image.open(PICS / f"table@{scale}x.jpg").convert("RGB")
    left, top = scale * 18, scale * 292  # the lower-left part of the table
    scene = table.crop((left, top, left + scale * 246, top + scale * 186)).convert("RGBA")
    cards = [face_drawing(n, scale * 63, scale * 91) for n in (26, 27, 28)]
    for i, card in enumerate(cards):
        angle = 14 - 14 * i
        turned = card.rotate(angle, Image.BICUBIC, expand=True)
        mask = turned.getchannel("A")
        x = scale * (122 + 36 * i) - turned.width // 2
        y = scale * 78 + abs(i - 1) * scale * 5 - turned.height // 2
        shadow = Image.new("RGBA", turned.size, (0, 0, 0, 90))
        scene.paste(shadow, (x + 3 * scale, y + 4 * scale), mask)
        scene.paste(turned, (x, y), mask)
    scene = scene.convert("RGB")
    for factor, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
        scene.resize((164 * factor, 124 * factor), Image.LANCZOS).save(
            PICS / f"about{suffix}.jpg", "JPEG", quality=93, subsampling=0)


def face_drawing(index, width, height):
    """A card face rendered from its SVG design at exactly width x height, the design stretched
    to the card as the game draws it, with its rounded corners see-through."""
    png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height),
                          str(PICS / f"face{index:02d}.svg")],
                         check=True, capture_output=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def main():
    splash()
    farewell()
    scene = mockup()
    about()
    if MOCKUP:
        scene.save(MOCKUP)
    print("drew splash, farewell, about")


if __name__ == "__main__":
    main()
