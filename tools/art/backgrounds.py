"""The play state's fixed background, drawn under every level:

- "other/NY_bgr.tga": 24-bit TGA 640 x 480, top row first: a calm dark night sky with a few dim
  stars and a low moon over a distant city skyline in two layers of silhouettes, a few windows lit
  amber. Speech is drawn over it in pale green-grey (0xB4D2C8), so no pixel comes near that colour:
  the picture stays dark, and its only bright tones are warm.
"""

import math
import random
import struct

from PIL import Image, ImageDraw, ImageFilter

from common import SS, lerp, save_bytes

W, H = 640, 480
SPEECH = (0xB4, 0xD2, 0xC8)
# No channel of any pixel lies within this of the speech colour's in all three channels at once.
SPEECH_MARGIN = 60

SKY_TOP = (4, 6, 16)
SKY_HORIZON = (26, 30, 50)
HAZE = (44, 40, 52)        # the city's glow just over the roofs
FAR = (18, 20, 32)
NEAR = (9, 10, 17)
WINDOW_WARM = (150, 108, 52)
WINDOW_DIM = (84, 70, 52)
MOON = (150, 140, 112)


def sky():
    img = Image.new("RGB", (W, H))
    px = img.load()
    horizon = 380
    for y in range(H):
        t = min(1.0, y / horizon)
        c = lerp(SKY_TOP, SKY_HORIZON, t ** 1.6)
        # The glow of the streets below, strongest at the roof line.
        glow = max(0.0, 1 - abs(y - horizon) / 90) ** 2
        c = lerp(c, HAZE, 0.6 * glow)
        for x in range(W):
            px[x, y] = c
    return img


def stars(img, rng):
    d = ImageDraw.Draw(img)
    for _ in range(90):
        x, y = rng.randrange(W), rng.randrange(0, 300)
        level = rng.uniform(0.25, 1.0) * (1 - y / 380)
        c = lerp(img.getpixel((x, y)), (125, 122, 140), level)
        d.point((x, y), fill=c)
    return img


def moon(img):
    """A soft low moon, a waning crescent: drawn large, reduced, blurred into the sky."""
    size = 48 * SS
    disc = Image.new("L", (size, size), 0)
    dd = ImageDraw.Draw(disc)
    dd.ellipse([4 * SS, 4 * SS, size - 4 * SS, size - 4 * SS], fill=255)
    dd.ellipse([14 * SS, 0, size + 8 * SS, size - 10 * SS], fill=0)
    mask = disc.resize((48, 48), Image.LANCZOS).filter(ImageFilter.GaussianBlur(0.6))
    # The halo fades out well inside its own square, so no edge of it shows.
    halo = Image.new("L", (112, 112), 0)
    ImageDraw.Draw(halo).ellipse([30, 30, 82, 82], fill=36)
    halo = halo.filter(ImageFilter.GaussianBlur(10))
    x, y = 478, 70
    img.paste(Image.new("RGB", (112, 112), lerp(SKY_TOP, MOON, 0.5)), (x - 32, y - 32), halo)
    img.paste(Image.new("RGB", (48, 48), MOON), (x, y), mask)
    return img


def skyline(img, rng, base, low, high, colour, window_chance, seed_windows):
    """One layer of buildings from the left edge to the right, roofs between `low` and `high`."""
    layer = Image.new("L", (W * SS, H * SS), 0)
    d = ImageDraw.Draw(layer)
    windows = []
    x = -rng.randrange(0, 20)
    while x < W:
        w = rng.randrange(26, 70)
        top = rng.randrange(high, low)
        d.rectangle([x * SS, top * SS, (x + w) * SS, H * SS], fill=255)
        shape = rng.random()
        if shape < 0.2:      # a stepped tower
            d.rectangle([(x + w // 4) * SS, (top - 24) * SS, (x + 3 * w // 4) * SS, top * SS], fill=255)
            d.rectangle([(x + w // 2 - 1) * SS, (top - 44) * SS, (x + w // 2 + 1) * SS, (top - 24) * SS], fill=255)
        elif shape < 0.35:   # a pitched roof
            d.polygon([(x * SS, top * SS), ((x + w) * SS, top * SS), ((x + w // 2) * SS, (top - 14) * SS)], fill=255)
        elif shape < 0.5:    # a water tank on legs
            cx = x + rng.randrange(6, max(7, w - 12))
            d.rectangle([cx * SS, (top - 14) * SS, (cx + 10) * SS, (top - 5) * SS], fill=255)
            d.rectangle([(cx + 1) * SS, (top - 5) * SS, (cx + 2) * SS, top * SS], fill=255)
            d.rectangle([(cx + 8) * SS, (top - 5) * SS, (cx + 9) * SS, top * SS], fill=255)
        for wy in range(top + 6, H - 4, 9):
            for wx in range(x + 4, x + w - 4, 7):
                if seed_windows.random() < window_chance:
                    windows.append((wx, wy))
        x += w + rng.randrange(-6, 10)
    mask = layer.resize((W, H), Image.LANCZOS)
    img.paste(Image.new("RGB", (W, H), colour), (0, 0), mask)
    d = ImageDraw.Draw(img)
    for wx, wy in windows:
        if 0 <= wx and wx + 2 < W and mask.getpixel((wx, wy)) == 255 and mask.getpixel((wx + 2, wy + 3)) == 255:
            c = WINDOW_WARM if seed_windows.random() < 0.45 else WINDOW_DIM
            c = lerp(colour, c, base)
            d.rectangle([wx, wy, wx + 2, wy + 3], fill=c)
    return img


def night_background():
    rng = random.Random(2100)
    img = sky()
    stars(img, rng)
    moon(img)
    skyline(img, random.Random(2101), 0.55, 380, 300, FAR, 0.05, random.Random(2102))
    skyline(img, random.Random(2103), 0.9, 440, 360, NEAR, 0.07, random.Random(2104))
    for p in img.getdata():
        if all(abs(a - b) < SPEECH_MARGIN for a, b in zip(p, SPEECH)):
            raise ValueError(f"a background pixel {p} lies near the speech colour")
    return img


def tga24_bytes(image):
    """An uncompressed 24-bit true-colour TGA, top row first."""
    w, h = image.size
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, w, h, 24, 0x20)
    body = bytearray()
    for r, g, b in image.getdata():
        body += bytes((b, g, r))
    return head + bytes(body)


def make(root):
    return [save_bytes(tga24_bytes(night_background()), root, "other/NY_bgr.tga")]
