#!/usr/bin/python3
"""Makes the splash, farewell and About pictures, and a mock-up of a deal on the table.

splash.jpg    a crop of the CC-BY-4.0 photograph "aitzgorri" from Debian's lomiri-wallpapers-16.04
farewell.jpg  the Earth's horizon, rendered here from the public-domain NASA maps in xplanet-images
about.jpg     a corner of the table in play, cut from the mock-up
Usage: scenes.py PICTURES_DIR [MOCKUP.png]
"""
import math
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
    img.crop((left, 0, left + crop_w, h)).resize((328, 247), Image.LANCZOS).save(
        PICS / "splash.jpg", "JPEG", quality=92, subsampling=0)


def sample(tex, lon, lat):
    """Nearest-texel lookup in an equirectangular map."""
    h, w, _ = tex.shape
    x = ((lon + math.pi) / (2 * math.pi) * w).astype(int) % w
    y = np.clip(((math.pi / 2 - lat) / math.pi * h).astype(int), 0, h - 1)
    return tex[y, x]


def farewell():
    s = 3  # drawn at three times the size, reduced at the end
    W, H = 308 * s, 231 * s
    day = np.asarray(Image.open(EARTH_DAY).convert("RGB")).astype(np.float32) / 255
    night = np.asarray(Image.open(EARTH_NIGHT).convert("RGB").resize(
        (day.shape[1], day.shape[0]), Image.BICUBIC)).astype(np.float32) / 255
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    # A huge globe whose rim crosses the picture: the horizon seen from low orbit.
    R = 700.0 * s
    cx, cy = -60.0 * s, 807.0 * s
    px, py = (xx - cx) / R, (cy - yy) / R
    rr = px ** 2 + py ** 2
    on = rr < 1
    pz = np.sqrt(np.clip(1 - rr, 0, 1))
    # Turn the globe so that China's coast lies under the horizon.
    tilt, spin = math.radians(-35), math.radians(-20)
    x1 = px
    y1 = py * math.cos(tilt) - pz * math.sin(tilt)
    z1 = py * math.sin(tilt) + pz * math.cos(tilt)
    lat = np.arcsin(np.clip(y1, -1, 1))
    lon = np.arctan2(x1, z1) + math.radians(118) + spin
    lon = (lon + math.pi) % (2 * math.pi) - math.pi
    sun = np.array([-0.35, 0.75, 0.35])
    sun /= np.linalg.norm(sun)
    light = px * sun[0] + py * sun[1] + pz * sun[2]
    dayside = np.clip(light * 4 + 0.3, 0, 1)[..., None]
    surface = sample(day, lon, lat) * (0.25 + 0.9 * np.clip(light, 0, 1) ** 0.7)[..., None]
    surface = surface * dayside + sample(night, lon, lat) * 0.9 * (1 - dayside)
    # Haze thickens towards the limb.
    limb = np.clip(1 - pz, 0, 1) ** 3
    haze = np.array([0.55, 0.75, 1.0]) * (limb * np.clip(light + 0.2, 0, 1))[..., None]
    surface = surface * (1 - 0.6 * limb[..., None]) + haze * 0.9
    # Space: black with a few faint stars, and the glow of the atmosphere above the rim.
    space = np.zeros((H, W, 3), np.float32)
    stars = rng.random((H, W)) > 0.9992
    space[stars] = rng.uniform(0.4, 0.9, (stars.sum(), 1))
    height = (np.sqrt(rr) - 1) * R / s  # pixels above the rim, at 1x
    glow_l = np.clip(px * sun[0] + py * sun[1] + 0.35, 0, 1)
    glow = np.exp(-np.clip(height, 0, None) / 5.0) * glow_l
    space += glow[..., None] * np.array([0.45, 0.7, 1.0])
    rim = np.clip((1 - np.sqrt(rr)) * R / 1.2, 0, 1)[..., None]
    img = space * (1 - rim) + surface * rim
    pic = Image.fromarray((np.clip(img, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB")
    pic.resize((308, 231), Image.LANCZOS).save(PICS / "farewell.jpg", "JPEG", quality=92, subsampling=0)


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


def about(scene):
    # The player's corner of the table: cards, chips and the pile.
    crop = scene.crop((96, 150, 96 + 328, 150 + 248))
    crop.resize((164, 124), Image.LANCZOS).save(PICS / "about.jpg", "JPEG", quality=93, subsampling=0)


def main():
    splash()
    farewell()
    scene = mockup()
    about(scene)
    if MOCKUP:
        scene.save(MOCKUP)
    print("drew splash, farewell, about")


if __name__ == "__main__":
    main()
