#!/usr/bin/python3
"""Draws the table, card back, chips, button pictures, window icon and hand cursor.

Everything is drawn from scratch: shapes with cairo, textures and lighting with
numpy, reduction and file formats with Pillow. Pictures are drawn at four to sixteen
times their size and reduced, which gives clean edges at 1x, @2x and @5x (the table is
drawn a second time, at five times its size, for its @5x); the small lettering on the
buttons and chips is set afterwards at each size's own pixel grid.
A fixed seed keeps the output identical from run to run.
Usage: draw.py OUT_DIR
"""
import math
import struct
import sys
from pathlib import Path

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFont

rng = np.random.default_rng(7)
OUT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(".")

HEI = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
DIGITS = "DejaVu Sans"
KAI_FAMILY = "AR PL KaitiM GB"

FELT_EDGE = np.array([14, 66, 36]) / 255.0

# The scale of the finest pictures (name@5x): a 3840 x 2160 screen shows the table at 4.2 times
# its size, and a picture is only ever reduced to the size it is shown at.
FINEST = 5


# ---------------------------------------------------------------- helpers

def noise(h, w, cell, octaves=4, persistence=0.5):
    """Smooth fractal noise in [-1, 1]: random grids enlarged bicubically and summed."""
    out = np.zeros((h, w), np.float32)
    amp, total = 1.0, 0.0
    for _ in range(octaves):
        gh, gw = max(2, int(h / cell) + 2), max(2, int(w / cell) + 2)
        grid = rng.random((gh, gw)).astype(np.float32)
        img = Image.fromarray(grid, mode="F").resize((int(gw * cell), int(gh * cell)), Image.BICUBIC)
        out += amp * np.asarray(img)[:h, :w]
        total += amp
        amp *= persistence
        cell = max(1.0, cell / 2)
    out /= total
    return (out - out.mean()) / (np.abs(out - out.mean()).max() + 1e-6)


def to_image(rgb):
    return Image.fromarray(np.clip(rgb * 255 + 0.5, 0, 255).astype(np.uint8), "RGB")


def surface_from_rgb(rgb):
    h, w, _ = rgb.shape
    data = np.zeros((h, w, 4), np.uint8)
    data[..., 2::-1] = np.clip(rgb * 255 + 0.5, 0, 255).astype(np.uint8)
    data[..., 3] = 255
    surf = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, w, h, w * 4)
    return surf, data


def rgb_from_data(data):
    return data[..., 2::-1].astype(np.float32) / 255.0


def rgba_surface(w, h):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)


def image_from_surface(surf):
    """Un-premultiplies a cairo surface into a Pillow RGBA picture."""
    w, h = surf.get_width(), surf.get_height()
    buf = np.ndarray((h, surf.get_stride() // 4, 4), np.uint8, surf.get_data())[:, :w]
    a = buf[..., 3:4].astype(np.float32)
    rgb = np.where(a > 0, buf[..., 2::-1].astype(np.float32) * 255 / np.maximum(a, 1), 0)
    return Image.fromarray(np.concatenate([np.clip(rgb, 0, 255), a], axis=2).astype(np.uint8), "RGBA")


def save_jpeg(img, name, size, quality=94):
    img.convert("RGB").resize(size, Image.LANCZOS).save(OUT / name, "JPEG", quality=quality, subsampling=0)


# ---------------------------------------------------------------- lettering on the pixel grid
# Small lettering (the buttons' characters, the chips' values) is not reduced from a big
# drawing, which blurs it: it is set at its own size, with its strokes fitted to whole pixels.

FIT = 8  # steps of a pixel in which lettering is placed and measured


def firm(cover):
    """Turns half-covered edge pixels towards ink or paper, so strokes stay sharp."""
    return np.clip((cover - 0.5) * 1.8 + 0.5, 0, 1)


def fitted_char(char, px, embolden, cell):
    """Coverage (0..1) of a character in the Hei face at px pixels, centred in a cell x cell
    square. Of the placements an eighth of a pixel apart around the centre it takes the one whose
    strokes fall most squarely on pixels (the fewest half-covered ones); embolden thickens the
    strokes by that many eighths of a pixel."""
    font = ImageFont.truetype(HEI, px * FIT)
    best, best_score = None, -1.0
    for dy in range(-FIT // 2, FIT // 2):
        for dx in range(-FIT // 2, FIT // 2):
            img = Image.new("L", (cell * FIT, cell * FIT), 0)
            draw = ImageDraw.Draw(img)
            left, top, right, bottom = draw.textbbox((0, 0), char, font=font)
            x = (cell * FIT - (right - left)) // 2 - left + dx
            y = (cell * FIT - (bottom - top)) // 2 - top + dy
            draw.text((x, y), char, font=font, fill=255, stroke_width=embolden, stroke_fill=255)
            cover = np.asarray(img, np.float32).reshape(cell, FIT, cell, FIT).mean(axis=(1, 3)) / 255
            score = np.abs(2 * cover - 1).sum()
            if score > best_score:
                best, best_score = cover, score
    return firm(best)


def fitted_digit(char, width, height, embolden):
    """Coverage of a bold digit whose ink fills exactly a width x height pixel box, returned with
    a pixel of margin on each side for what the emboldening adds."""
    W, H = (width + 2) * FIT, (height + 2) * FIT
    surf = cairo.ImageSurface(cairo.FORMAT_A8, W, H)
    ctx = cairo.Context(surf)
    ctx.select_font_face(DIGITS, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(100)
    ext = ctx.text_extents(char)
    ctx.translate(FIT, FIT)
    ctx.scale(width * FIT / ext.width, height * FIT / ext.height)
    ctx.move_to(-ext.x_bearing, -ext.y_bearing)
    ctx.text_path(char)
    ctx.fill_preserve()
    ctx.identity_matrix()
    ctx.set_line_width(embolden * FIT)
    ctx.stroke()
    surf.flush()
    a = np.ndarray((H, surf.get_stride()), np.uint8, surf.get_data())[:, :W].astype(np.float32) / 255
    return firm(a.reshape(height + 2, FIT, width + 2, FIT).mean(axis=(1, 3)))


def lit(height, light=(-0.55, -0.65, 0.52), strength=1.0):
    """Diffuse and specular terms of a height field lit from the upper left."""
    gy, gx = np.gradient(height * strength)
    n = np.stack([-gx, -gy, np.ones_like(gx)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    l = np.array(light) / np.linalg.norm(light)
    diffuse = np.clip(n @ l, 0, 1)
    half = l + np.array([0, 0, 1.0])
    half /= np.linalg.norm(half)
    gloss = np.clip(n @ half, 0, 1)
    return diffuse, gloss


# ---------------------------------------------------------------- chips

CHIPS = {  # value: (body colour, darker tone for the value, stripe colour)
    1: ((0.13, 0.32, 0.78), (0.08, 0.2, 0.55), (0.97, 0.97, 0.95)),
    5: ((0.93, 0.45, 0.64), (0.7, 0.2, 0.4), (0.98, 0.98, 0.96)),
    10: ((0.78, 0.1, 0.1), (0.6, 0.05, 0.05), (0.98, 0.96, 0.9)),
    50: ((0.96, 0.52, 0.08), (0.66, 0.3, 0.0), (0.99, 0.97, 0.92)),
    100: ((0.1, 0.1, 0.11), (0.08, 0.08, 0.08), (0.95, 0.95, 0.93)),
    500: ((0.36, 0.37, 0.4), (0.2, 0.2, 0.24), (0.95, 0.88, 0.5)),
}


# Radii of the inlay, the dashed ring and the inner end of the rim inserts, as parts of the
# chip's radius. The chips on the rail keep a small inlay; the chip pictures widen it so that
# three digits fit at 27 pixels.
STACK_FACE = (0.6, 0.69, 0.74)
PICTURE_FACE = (0.72, 0.765, 0.81)


def draw_chip(ctx, x, y, r, value, text=True, face=STACK_FACE):
    """A clay casino chip seen from above: rim inserts, an inner ring, a printed inlay."""
    body, ink, stripe = CHIPS[value]
    inlay_r, ring_r, insert_r = face
    ctx.save()
    ctx.translate(x, y)
    ctx.arc(0, 0, r, 0, 2 * math.pi)
    ctx.set_source_rgb(*body)
    ctx.fill()
    # Edge inserts: eight light blocks around the rim.
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        ctx.move_to(0, 0)
        ctx.arc(0, 0, r, a - 0.17, a + 0.17)
        ctx.close_path()
        ctx.save()
        ctx.clip()
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        ctx.arc_negative(0, 0, r * insert_r, 2 * math.pi, 0)
        ctx.set_source_rgb(*stripe)
        ctx.fill()
        ctx.restore()
    # A dashed inner ring and the inlay.
    ctx.set_line_width(r * 0.05)
    ctx.set_source_rgba(*stripe, 0.9)
    ctx.set_dash([r * 0.13, r * 0.09])
    ctx.arc(0, 0, r * ring_r, 0, 2 * math.pi)
    ctx.stroke()
    ctx.set_dash([])
    inlay = cairo.RadialGradient(-r * 0.2, -r * 0.2, 0, 0, 0, r * (inlay_r + 0.02))
    inlay.add_color_stop_rgb(0, 1, 1, 0.98)
    inlay.add_color_stop_rgb(1, 0.88, 0.86, 0.8)
    ctx.arc(0, 0, r * inlay_r, 0, 2 * math.pi)
    ctx.set_source(inlay)
    ctx.fill()
    if text:
        label = str(value)
        ctx.select_font_face(DIGITS, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        size = r * {1: 0.95, 2: 0.78, 3: 0.62}[len(label)]
        ctx.set_font_size(size)
        ext = ctx.text_extents(label)
        squeeze = min(1.0, r * 1.02 / ext.x_advance)
        ctx.save()
        ctx.scale(squeeze, 1)
        ctx.move_to(-(ext.x_bearing + ext.width / 2), -(ext.y_bearing + ext.height / 2))
        ctx.set_source_rgb(*ink)
        ctx.show_text(label)
        ctx.restore()
    # Volume: light from the upper left, a dark bevel at the edge.
    shade = cairo.RadialGradient(-r * 0.35, -r * 0.35, r * 0.1, 0, 0, r * 1.05)
    shade.add_color_stop_rgba(0, 1, 1, 1, 0.22)
    shade.add_color_stop_rgba(0.55, 1, 1, 1, 0.0)
    shade.add_color_stop_rgba(0.9, 0, 0, 0, 0.1)
    shade.add_color_stop_rgba(1, 0, 0, 0, 0.45)
    ctx.arc(0, 0, r, 0, 2 * math.pi)
    ctx.set_source(shade)
    ctx.fill()
    ctx.set_line_width(r * 0.04)
    ctx.set_source_rgba(0, 0, 0, 0.55)
    ctx.arc(0, 0, r * 0.99, 0, 2 * math.pi)
    ctx.stroke()
    ctx.restore()


# Where each chip lies in the pot; its corners show the felt of that very spot.
POT_PLACES = {1: (232, 192), 5: (208, 176), 10: (192, 192), 50: (208, 208), 100: (224, 224),
              500: (240, 208)}


def chip_pictures():
    sizes = {1: (27, 26), 5: (27, 27), 10: (27, 27), 50: (27, 27), 100: (27, 27), 500: (26, 27)}
    table = Image.open(OUT / "table@2x.jpg").convert("RGB")
    for value, (w, h) in sizes.items():
        s = 16
        x, y = POT_PLACES[value]
        felt = table.crop((x * 2, y * 2, (x + w) * 2, (y + h) * 2)).resize((w * s, h * s), Image.BICUBIC)
        surf, keep = surface_from_rgb(np.asarray(felt).astype(np.float32) / 255)
        ctx = cairo.Context(surf)
        # A soft contact shadow towards the lower right.
        for i in range(6):
            ctx.set_source_rgba(0, 0, 0, 0.08)
            ctx.save()
            ctx.translate(w * s / 2 + s * 0.6, h * s / 2 + s * 0.7)
            ctx.scale(w * s / 2 - s * 0.5 + i * s * 0.15, h * s / 2 - s * 0.5 + i * s * 0.15)
            ctx.arc(0, 0, 1, 0, 2 * math.pi)
            ctx.restore()
            ctx.fill()
        ctx.save()
        ctx.translate(w * s / 2 - s * 0.3, h * s / 2 - s * 0.3)
        ctx.scale(w / max(w, h), h / max(w, h))
        draw_chip(ctx, 0, 0, (min(w, h) / 2 - 0.9) * s * max(w, h) / min(w, h), value,
                  text=False, face=PICTURE_FACE)
        ctx.restore()
        surf.flush()
        img = to_image(rgb_from_data(keep))
        # The value is lettered on the reduced picture, at each size's own pixel grid.
        for scale, suffix in ((1, ""), (2, "@2x"), (FINEST, f"@{FINEST}x")):
            small = img.resize((w * scale, h * scale), Image.LANCZOS)
            centre = ((w / 2 - 0.3) * scale, (h / 2 - 0.3) * scale)
            small = letter_value(small, value, scale, centre)
            small.save(OUT / f"chip{value}{suffix}.jpg", "JPEG", quality=95, subsampling=0)


# Pixel boxes of one digit (width, height) and the space between digits, at 1x, by the number
# of digits; a "1" is a pixel narrower. Three digits of 4 x 8 fill the inlay's width.
VALUE_BOXES = {1: (6, 10, 0), 2: (5, 9, 1), 3: (4, 8, 1)}
VALUE_EMBOLDEN = {1: 0.3, 2: 0.4, FINEST: 0.6}  # pixels added to the strokes, at each scale


def letter_value(img, value, scale, centre):
    """Prints a chip's value in its ink colour, each digit fitted to whole pixels."""
    rgb = np.asarray(img).astype(np.float32) / 255
    label = str(value)
    dw, dh, gap = (n * scale for n in VALUE_BOXES[len(label)])
    widths = [dw - scale if ch == "1" else dw for ch in label]
    total = sum(widths) + gap * (len(label) - 1)
    x = int(round(centre[0] - total / 2))
    y = int(round(centre[1] - dh / 2))
    cover = np.zeros(rgb.shape[:2], np.float32)
    for ch, width in zip(label, widths):
        glyph = fitted_digit(ch, width, dh, VALUE_EMBOLDEN[scale])
        gh, gw = glyph.shape
        spot = cover[y - 1:y - 1 + gh, x - 1:x - 1 + gw]
        np.maximum(spot, glyph, out=spot)
        x += width + gap
    ink = np.array(CHIPS[value][1])
    return to_image(rgb * (1 - cover[..., None]) + ink * cover[..., None])


# ---------------------------------------------------------------- table

def table_picture():
    # The noise is laid out in units of the table, so drawing again at five times the size from
    # the same point of the random stream gives the same felt and wood, only finer. The stream
    # then goes on from where the first drawing left it, so the other pictures stay as they are.
    start = rng.bit_generator.state
    pic = draw_table(4)
    pic.resize((1024, 1032), Image.LANCZOS).save(OUT / "table@2x.jpg", "JPEG", quality=92, subsampling=0)
    pic.resize((512, 516), Image.LANCZOS).save(OUT / "table.jpg", "JPEG", quality=93, subsampling=0)
    after = rng.bit_generator.state
    rng.bit_generator.state = start
    draw_table(FINEST).save(OUT / "table@5x.jpg", "JPEG", quality=90, subsampling=0)
    rng.bit_generator.state = after


def draw_table(s):
    """The table seen from above at s times its size (512 x 516)."""
    W, H = 512 * s, 516 * s
    cx, cy = 255.5 * s, 257.5 * s
    R0, R1 = 254.0 * s, 215.0 * s  # outer edge of the rim, edge of the felt
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    dx, dy = xx - cx, yy - cy
    r = np.hypot(dx, dy)
    theta = np.arctan2(dy, dx)

    # Felt: a fine fibrous nap, a little mottling and a soft light from above the middle.
    fibre = noise(H, W, 1.2 * s, 3, 0.6) * 0.05 + noise(H, W, 0.6 * s, 1) * 0.04
    mottle = noise(H, W, 40 * s, 3) * 0.035
    light = np.clip(1 - (r / R1) ** 2, 0, 1)
    centre_c = np.array([34, 118, 62]) / 255.0
    felt = FELT_EDGE + (centre_c - FELT_EDGE) * (light ** 0.8)[..., None]
    felt = felt * (1 + fibre + mottle)[..., None]
    # The rail throws a shadow on the felt, deeper on the lower right.
    shadow_w = (7 + 5 * np.clip(np.cos(theta - math.pi / 4), 0, 1)) * s
    felt *= (1 - 0.55 * np.exp(-np.clip(R1 - r, 0, None) / shadow_w))[..., None]

    # Wood: mahogany with grain that follows the curve of the rail.
    u = (theta + math.pi) / (2 * math.pi)  # 0..1 around the table
    grain_warp = noise(H, W, 30 * s, 3) * 2.5 + noise(H, W, 6 * s, 2) * 0.6
    grain = np.sin((r / (2.3 * s) + grain_warp) * 2 * math.pi)
    grain = 0.5 + 0.5 * grain
    figure = noise(H, W, 14 * s, 3) * 0.5 + 0.5
    wood_dark = np.array([48, 8, 6]) / 255.0
    wood_light = np.array([140, 36, 24]) / 255.0
    tone = 0.25 + 0.35 * figure + 0.35 * grain ** 4
    wood = wood_dark + (wood_light - wood_dark) * np.clip(tone, 0, 1)[..., None]

    # Rail profile: a rounded rail with a carved band in it, and a bead next to the felt.
    t = np.clip((r - R1) / (R0 - R1), 0, 1)
    height = np.where((r >= R1) & (r <= R0), np.clip(np.sin(np.pi * t), 0, 1) ** 0.6 * 9 * s, 0.0)
    # A row of small pearls along the felt: the bead moulding.
    pearl_r = 2.2 * s
    pearl_c = R1 + 3.2 * s
    n_pearls = int(2 * math.pi * pearl_c / (5.2 * s))
    pu = (u * n_pearls - np.floor(u * n_pearls) - 0.5) * (2 * math.pi * pearl_c / n_pearls)
    pd = (pu ** 2 + (r - pearl_c) ** 2) / pearl_r ** 2
    height += np.sqrt(np.clip(1 - pd, 0, 1)) * 2.2 * s
    band_in, band_out = R1 + 10 * s, R0 - 7 * s
    band_c, band_hw = (band_in + band_out) / 2, (band_out - band_in) / 2
    v = (r - band_c) / band_hw  # -1..1 across the band
    n_motifs = 40
    m = u * n_motifs
    fu = (m - np.floor(m)) - 0.5  # -0.5..0.5 along one motif
    arc = 2 * math.pi * band_c / n_motifs  # length of one motif in pixels
    in_band = np.abs(v) < 1
    # Egg-and-dart: an oval egg in a raised shell, pointed darts between them.
    ex, ey = fu * arc / (band_hw * 0.62), v / 0.72
    egg_d = ex ** 2 + ey ** 2
    egg = np.sqrt(np.clip(1 - egg_d, 0, 1)) * 3.2 * s
    shell_d = np.sqrt(egg_d)
    shell = np.clip(1 - np.abs(shell_d - 1.22) / 0.14, 0, 1) ** 0.7 * 1.8 * s
    dart_w = 0.09 * np.clip(1 - (v + 1) / 2, 0, 1) + 0.01
    dart = np.clip(1 - (0.5 - np.abs(fu)) / dart_w, 0, 1) * (np.abs(v) < 0.85) * 2.2 * s
    # The carving is cut into the rail: a recessed ground with the ornaments standing in it.
    edge = np.clip((1 - np.abs(v)) / 0.12, 0, 1)
    carving = (-2.5 * s * edge + egg + shell + dart) * in_band
    # Fillets at the edges of the carved band.
    for rr in (band_in, band_out):
        carving += np.clip(1 - np.abs(r - rr) / (1.4 * s), 0, 1) * 1.4 * s
    height = height + np.where((r >= R1) & (r <= R0), carving, 0)
    diffuse, shine = lit(height, strength=1.0)
    occlusion = np.clip(1 + np.where(in_band, carving, 0) / (6 * s), 0.55, 1.15)
    lighting = (0.35 + 0.85 * diffuse) * occlusion
    varnish = shine ** 60 * 0.55 + shine ** 12 * 0.12
    # Broad gloss of the lacquer along the upper left of the rail.
    gloss = np.clip(np.cos(theta + 3 * math.pi / 4), 0, 1) ** 3 * np.sin(np.pi * t) ** 2 * 0.12
    rail = wood * lighting[..., None] + (varnish + gloss)[..., None] * np.array([1.0, 0.9, 0.8])

    # Floor: near black, a touch of warmth, with the table's shadow on it.
    floor = np.array([0.035, 0.03, 0.03]) * (1 + noise(H, W, 3 * s, 2) * 0.3)[..., None]
    floor *= np.clip((r - R0) / (10 * s), 0.25, 1)[..., None] ** 0.5

    img = np.where((r < R1)[..., None], felt, np.where((r <= R0)[..., None], rail, floor))
    # Anti-alias the two circles by blending over a pixel's width.
    a_out = np.clip((R0 + 0.5 * s - r) / s, 0, 1)[..., None]
    a_in = np.clip((R1 + 0.5 * s - r) / s, 0, 1)[..., None]
    img = floor * (1 - a_out) + np.where((r < R1)[..., None], felt, rail) * a_out
    img = img * (1 - a_in) + felt * a_in
    img = np.clip(img, 0, 1)

    # The game's name printed faintly into the felt, between the pot and the player's cards.
    surf, data = surface_from_rgb(img)
    ctx = cairo.Context(surf)
    ctx.select_font_face(KAI_FAMILY, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(34 * s)
    title = "翠 岭 对 局"
    ext = ctx.text_extents(title)
    ctx.move_to(cx - ext.x_advance / 2, 306 * s)
    ctx.text_path(title)
    ctx.set_source_rgba(0.0, 0.09, 0.03, 0.22)
    ctx.fill()
    # Two small chip stacks resting on the rail at the lower left.
    rail_mid = (R0 + R1) / 2
    for angle, values in ((127.0, (10, 10, 10, 10, 10, 10, 10)), (141.0, (1, 1, 1, 1, 1, 1))):
        a = math.radians(angle)
        x0, y0 = cx + rail_mid * math.cos(a), cy + rail_mid * math.sin(a)
        chip_stack(ctx, x0, y0, 11.5 * s, values, s)
    surf.flush()
    img = rgb_from_data(data)
    return to_image(img)


def chip_stack(ctx, x, y, r, values, s):
    """A stack seen from above, leaning a little, so the edges of the lower chips show."""
    step = (-0.9 * s, 1.25 * s)
    # Shadow on the wood.
    for i in range(8):
        ctx.set_source_rgba(0, 0, 0, 0.07)
        ctx.arc(x + 3 * s, y + 3.5 * s, r + i * 0.6 * s, 0, 2 * math.pi)
        ctx.fill()
    n = len(values)
    for i, value in enumerate(values):
        k = n - 1 - i  # drawn from the bottom chip up
        px, py = x + step[0] * k, y + step[1] * k
        if i < n - 1:
            body, _, stripe = CHIPS[value]
            ctx.arc(px, py, r, 0, 2 * math.pi)
            ctx.set_source_rgb(*[c * 0.75 for c in body])
            ctx.fill()
            # The visible sliver of the chip edge carries its stripes.
            for j in range(16):
                aa = j * math.pi / 8 + k * 0.3
                ctx.move_to(px, py)
                ctx.arc(px, py, r, aa - 0.12, aa + 0.12)
                ctx.close_path()
                ctx.set_source_rgba(*stripe, 0.85)
                ctx.fill()
            ctx.set_line_width(0.35 * s)
            ctx.set_source_rgba(0, 0, 0, 0.6)
            ctx.arc(px, py, r, 0, 2 * math.pi)
            ctx.stroke()
        else:
            draw_chip(ctx, px, py, r, value, text=True)


# ---------------------------------------------------------------- card back

def football(size, rot):
    """A classic stitched football: the 12 black pentagons and 20 white hexagons of a
    truncated icosahedron, projected radially onto a lit sphere. Returns RGB and alpha."""
    phi = (1 + 5 ** 0.5) / 2
    ico = []
    for a in (-1, 1):
        for b in (-phi, phi):
            ico += [(0, a, b), (a, b, 0), (b, 0, a)]
    ico = np.array(ico, float)
    ico /= np.linalg.norm(ico, axis=1, keepdims=True)
    faces = []
    for i in range(12):
        for j in range(i + 1, 12):
            for k in range(j + 1, 12):
                if min(ico[i] @ ico[j], ico[j] @ ico[k], ico[i] @ ico[k]) > 0.4:
                    c = ico[i] + ico[j] + ico[k]
                    faces.append(c / np.linalg.norm(c))
    normals = np.vstack([ico, np.array(faces)]) @ rot.T
    # Distances of the faces from the centre for edge length 1.
    dist = np.array([2.32744] * 12 + [2.26728] * 20)
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float32)
    px = (xx + 0.5) / size * 2 - 1
    py = (yy + 0.5) / size * 2 - 1
    rr = px ** 2 + py ** 2
    pz = np.sqrt(np.clip(1 - rr, 0, 1))
    p = np.stack([px, -py, pz], axis=-1)
    score = (p @ normals.T) / dist
    order = np.argsort(score, axis=-1)
    best = np.take_along_axis(score, order[..., -1:], -1)[..., 0]
    second = np.take_along_axis(score, order[..., -2:-1], -1)[..., 0]
    face = order[..., -1]
    base = np.where(face < 12, 0.1, 0.96)
    seam = np.clip((best - second) / 0.012, 0, 1) ** 0.6
    base = base * (0.35 + 0.65 * seam)
    l = np.array([-0.45, 0.55, 0.7])
    l /= np.linalg.norm(l)
    diff = np.clip(p @ l, 0, 1)
    half = l + np.array([0, 0, 1.0])
    half /= np.linalg.norm(half)
    gloss = np.clip(p @ half, 0, 1) ** 30 * 0.5
    shade = 0.25 + 0.8 * diff
    rgb = base[..., None] * shade[..., None] * np.array([1.0, 1.0, 0.98]) + gloss[..., None]
    alpha = np.clip((1 - np.sqrt(rr)) * size / 2, 0, 1)
    return np.clip(rgb, 0, 1), alpha


def rotation(ax, ay, az):
    cx, sx, cy, sy, cz, sz = (math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay),
                              math.cos(az), math.sin(az))
    rx = np.array([[1, 0, 0], [0, cx, -sx], [0, sx, cx]])
    ry = np.array([[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]])
    rz = np.array([[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]])
    return rz @ ry @ rx


def card_back():
    s = 8
    W, H = 61 * s, 91 * s
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    # A diagonal plain weave of beige and grey bands.
    cell = 5.0 * s
    uu = (xx + yy) / math.sqrt(2) / cell
    vv = (xx - yy) / math.sqrt(2) / cell
    iu, iv = np.floor(uu), np.floor(vv)
    fu, fv = uu - iu, vv - iv
    over_u = ((iu + iv) % 2) == 0  # the band running along u lies on top here
    beige = np.array([0.86, 0.78, 0.62])
    grey = np.array([0.58, 0.59, 0.62])
    # Across a band it is round; where it dives under the other band it darkens.
    across = np.where(over_u, fv, fu)
    along = np.where(over_u, fu, fv)
    roundness = 0.72 + 0.28 * np.sin(np.pi * across)
    dive = 1 - 0.45 * (1 - np.sin(np.pi * along)) ** 3
    threads = 1 + 0.06 * np.sin(across * 2 * math.pi * 4)
    gap = np.clip(np.minimum(across, 1 - across) / 0.08, 0, 1) ** 0.5
    colour = np.where(over_u[..., None], beige, grey)
    weave = colour * (roundness * dive * threads * (0.45 + 0.55 * gap))[..., None]
    weave *= (1 + noise(H, W, 1.0 * s, 2) * 0.05)[..., None]

    surf, data = surface_from_rgb(np.ones((H, W, 3)))
    base = rgb_from_data(data)
    margin = 4.0 * s
    inner = (xx > margin) & (xx < W - margin) & (yy > margin) & (yy < H - margin)
    base = np.where(inner[..., None], weave, base)
    # The football in the middle, with a soft shadow on the weave.
    d = 34 * s
    ox, oy = (W - d) // 2, (H - d) // 2
    sh = np.hypot(xx - (W / 2 + 1.2 * s), yy - (H / 2 + 1.6 * s))
    base *= (1 - 0.45 * np.clip(1 - (sh - d / 2 + 2 * s) / (3 * s), 0, 1) * inner)[..., None]
    ball, alpha = football(d, rotation(0.35, -0.5, 0.2))
    region = base[oy:oy + d, ox:ox + d]
    base[oy:oy + d, ox:ox + d] = region * (1 - alpha[..., None]) + ball * alpha[..., None]
    surf, data = surface_from_rgb(base)
    ctx = cairo.Context(surf)
    # A thin frame around the woven panel and a grey outline around the card.
    ctx.set_line_width(0.6 * s)
    ctx.set_source_rgb(0.45, 0.42, 0.38)
    ctx.rectangle(margin, margin, W - 2 * margin, H - 2 * margin)
    ctx.stroke()
    ctx.set_line_width(0.8 * s)
    ctx.set_source_rgb(0.55, 0.55, 0.55)
    ctx.rectangle(0.4 * s, 0.4 * s, W - 0.8 * s, H - 0.8 * s)
    ctx.stroke()
    surf.flush()
    pic = to_image(rgb_from_data(data))
    save_jpeg(pic, "back.jpg", (61, 91), 95)
    save_jpeg(pic, "back@2x.jpg", (122, 182), 95)
    save_jpeg(pic, f"back@{FINEST}x.jpg", (61 * FINEST, 91 * FINEST), 92)


# ---------------------------------------------------------------- buttons

BUTTONS = {"btn_open": "开牌", "btn_raise": "加注", "btn_follow": "跟牌", "btn_giveup": "放弃"}


def button_pictures():
    for name, text in BUTTONS.items():
        for scale, suffix in ((1, ""), (2, "@2x"), (FINEST, f"@{FINEST}x")):
            w, h = 40 * scale, 17 * scale
            # A faint fall-off to the bottom edge gives the face some body.
            fall = 1 - 22 / 255 * (np.arange(h) / (h - 1)) ** 2
            face = np.repeat(fall[:, None], w, axis=1)
            # The two characters in the Hei face, a pixel smaller than the face inside the edge
            # is high, emboldened by an eighth of a pixel and each fitted to the pixel grid;
            # four pixels between them.
            cell = h - 2 * scale
            glyphs = []
            for ch in text:
                cover = fitted_char(ch, cell - scale, scale, cell)
                used = np.nonzero(cover.max(axis=0) > 0)[0]
                glyphs.append(cover[:, used[0]:used[-1] + 1])
            gap = 4 * scale
            x = (w - sum(g.shape[1] for g in glyphs) - gap) // 2
            for glyph in glyphs:
                face[scale:scale + cell, x:x + glyph.shape[1]] *= 1 - glyph
                x += glyph.shape[1] + gap
            img = Image.fromarray(np.clip(face * 255 + 0.5, 0, 255).astype(np.uint8), "L").convert("RGB")
            # A fine grey edge, so the button ends cleanly on the wood and the felt.
            ImageDraw.Draw(img).rectangle([0, 0, w - 1, h - 1], outline=(150, 150, 150), width=scale)
            img.convert("P", palette=Image.ADAPTIVE, colors=32).save(OUT / f"{name}{suffix}.gif")


# ---------------------------------------------------------------- icon and cursor

def gift_box(size):
    surf = rgba_surface(size, size)
    draw_gift(cairo.Context(surf), size)
    return image_from_surface(surf)


def draw_gift(ctx, size):
    """The gift box on any cairo surface (pictures and the scalable icon), on a 32-unit grid."""
    ctx.scale(size / 32.0, size / 32.0)
    outline = (0.25, 0.22, 0.2)

    def box(x, y, w, h, top, bottom):
        g = cairo.LinearGradient(x, y, x + w, y + h)
        g.add_color_stop_rgb(0, *top)
        g.add_color_stop_rgb(1, *bottom)
        ctx.rectangle(x, y, w, h)
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(1.0)
        ctx.stroke()

    box(4.5, 15.5, 23, 14, (1, 1, 1), (0.78, 0.8, 0.86))  # the box
    box(3.5, 11.5, 25, 5, (1, 1, 1), (0.85, 0.87, 0.92))  # the lid
    yellow, orange = (1.0, 0.86, 0.1), (0.96, 0.5, 0.05)
    for x, y, w, h in ((13.5, 11.5, 5, 18),):
        g = cairo.LinearGradient(x, 0, x + w, 0)
        g.add_color_stop_rgb(0, *orange)
        g.add_color_stop_rgb(0.3, *yellow)
        g.add_color_stop_rgb(1, *orange)
        ctx.rectangle(x, y, w, h)
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgb(0.6, 0.3, 0.0)
        ctx.set_line_width(0.8)
        ctx.stroke()
    # The bow: two loops and a knot.
    for sign in (-1, 1):
        ctx.save()
        ctx.translate(16, 10.5)
        ctx.scale(sign, 1)
        ctx.move_to(0, 0)
        ctx.curve_to(3, -8, 12, -8, 10, -2)
        ctx.curve_to(9, 1, 4, 1, 0, 0)
        ctx.close_path()
        g = cairo.LinearGradient(0, -7, 0, 1)
        g.add_color_stop_rgb(0, *yellow)
        g.add_color_stop_rgb(1, *orange)
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgb(0.6, 0.3, 0.0)
        ctx.set_line_width(0.9)
        ctx.stroke()
        ctx.move_to(2.5, -1.5)
        ctx.curve_to(4, -5, 8, -5.5, 8.5, -2.5)
        ctx.set_source_rgba(1, 1, 0.7, 0.8)
        ctx.set_line_width(0.8)
        ctx.stroke()
        ctx.restore()
    ctx.arc(16, 10.5, 2.4, 0, 2 * math.pi)
    ctx.set_source_rgb(*orange)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.6, 0.3, 0.0)
    ctx.set_line_width(0.8)
    ctx.stroke()


def write_ico_8bit(img, path):
    """A 32 x 32 icon with a 256-colour palette and a 1-bit transparency mask."""
    w, h = img.size
    rgba = np.asarray(img).astype(np.float32)
    a = rgba[..., 3:4] / 255
    # Half-covered edge pixels are blended onto a light grey, as on most panels.
    flat = (rgba[..., :3] * a + np.array([200, 200, 200]) * (1 - a)).astype(np.uint8)
    opaque = rgba[..., 3] >= 100
    pal_img = Image.fromarray(flat, "RGB").quantize(colors=256, method=Image.MEDIANCUT)
    palette = pal_img.getpalette()[: 256 * 3]
    palette += [0] * (256 * 3 - len(palette))
    idx = np.asarray(pal_img)
    xor = np.flipud(np.where(opaque, idx, 0)).astype(np.uint8).tobytes()
    mask_rows = []
    for row in np.flipud(~opaque):
        bits = np.packbits(row.astype(np.uint8))
        mask_rows.append(bits.tobytes() + b"\0" * (4 - len(bits) % 4 if len(bits) % 4 else 0))
    mask = b"".join(mask_rows)
    pal = b"".join(bytes((palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0)) for i in range(256))
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    body = header + pal + xor + mask
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", w, h, 0, 0, 1, 8, len(body), 22))
        f.write(body)


# The pointing hand, drawn pixel by pixel: '#' outline, '.' skin, ':' shade, ' ' transparent.
HAND = [
    "    ##          ",
    "   #..#         ",
    "   #.:#         ",
    "   #.:#         ",
    "   #.:###       ",
    "   #.:#.:###    ",
    "   #.:#.:#.:##  ",
    " ###.:#.:#.:#:# ",
    "#..#.........:# ",
    "#...#........:# ",
    " #...........:# ",
    "  #.........::# ",
    "   #........:#  ",
    "    #.......:#  ",
    "    #.......:#  ",
    "    ##########  ",
]
HAND_HOTSPOT = (4, 0)


def write_ico_32bit(pixels, path):
    h, w = len(pixels), len(pixels[0])
    rows = []
    for line in reversed(pixels):
        row = b""
        for ch in line:
            row += {"#": bytes((0, 0, 0, 255)), ".": bytes((255, 255, 255, 255)),
                    ":": bytes((196, 196, 196, 255)), " ": bytes((0, 0, 0, 0))}[ch]
        rows.append(row)
    xor = b"".join(rows)
    mask = b"".join((np.packbits(np.array([c == " " for c in line], np.uint8)).tobytes() + b"\0\0")
                    for line in reversed(pixels))
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    body = header + xor + mask
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(body), 22))
        f.write(body)


def icon_and_cursor():
    big = gift_box(256)
    small = big.resize((32, 32), Image.LANCZOS)
    write_ico_8bit(small, OUT / "gift.ico")
    write_ico_32bit(HAND, OUT / "hand.ico")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    only = set(sys.argv[2:])
    steps = {"table": table_picture, "chips": chip_pictures, "back": card_back,
             "buttons": button_pictures, "icons": icon_and_cursor}
    for name, step in steps.items():
        if not only or name in only:
            step()
            print("drew", name)


if __name__ == "__main__":
    main()
