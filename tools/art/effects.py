"""The bullet and the impact and muzzle effects. They are drawn blended, so their translucency is
in their own alpha (the vertex colour's alpha does nothing on a textured draw); the fully
transparent texels are white or the sprite's own colour with alpha 0, never the colour key.

- "other/bullet.png": RGBA 16 x 16, drawn 4 x 4 pixels: a yellow-white slug pointing +x with a
  short fading tail.
- "other/fx/mflash.png": RGBA 64 x 64: a white-hot core in a pale yellow six-pointed star, alpha 0
  at the rim.
- "other/fx/smoke1.tga": 32-bit TGA 64 x 64: a soft light-grey puff, alpha at most 0.8.
- "other/fx/flare.dds": uncompressed A8R8G8B8 DDS 64 x 64: a near-white soft splash; the red-flare
  effect's colour 0xFF880000 turns it dark red."""

import io
import math
import random
import struct

from PIL import Image, ImageDraw

from common import SS, blur, reduce, save_bytes, save_png
from flare import header as dds_header


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def field_image(size, texel):
    """An RGBA image whose texel (x, y) is texel(u, v) with u, v the centre offsets in -1..1."""
    image = Image.new("RGBA", (size, size))
    px = image.load()
    for y in range(size):
        for x in range(size):
            u = (x + 0.5) / size * 2 - 1
            v = (y + 0.5) / size * 2 - 1
            r, g, b, a = texel(u, v)
            px[x, y] = (round(r), round(g), round(b), round(clamp01(a) * 255))
    return image


def bullet():
    big = 16 * SS
    image = Image.new("RGBA", (big, big), (255, 240, 180, 0))
    draw = ImageDraw.Draw(image)
    # The tail: a thinning streak whose alpha fades toward the back.
    for i in range(0, 9 * SS):
        t = i / (9 * SS)
        half = (0.4 + 1.2 * t) * SS
        a = round(200 * t * t)
        x = 1 * SS + i
        draw.line([(x, 8 * SS - half), (x, 8 * SS + half)], fill=(255, 226, 120, a))
    # The slug: a bright body with a rounded nose.
    draw.rounded_rectangle((8 * SS, 6 * SS, 14 * SS, 10 * SS), radius=2 * SS, fill=(255, 236, 150, 255))
    draw.rounded_rectangle((9 * SS, 7 * SS, 13 * SS, 9 * SS), radius=SS, fill=(255, 253, 235, 255))
    return reduce(image, (16, 16))


def muzzle_flash():
    def texel(u, v):
        d = math.hypot(u, v)
        angle = math.atan2(v, u)
        # Six long points and six short ones between them.
        points = abs(math.cos(3 * angle)) ** 6
        between = abs(math.sin(3 * angle)) ** 10
        reach = 0.32 + 0.62 * points + 0.22 * between
        star = clamp01(1 - d / reach) ** 1.4
        core = clamp01(1 - d / 0.4) ** 0.6
        rim = clamp01((1 - d) / 0.12)  # alpha 0 at the inscribed circle
        alpha = max(star * 0.9, core) * rim
        warm = clamp01(d / 0.55)
        r = 255
        g = 255 - 20 * warm
        b = 250 - 120 * warm
        return r, g, b, alpha

    return reduce(field_image(64 * 2, texel), (64, 64))


def smoke():
    rng = random.Random(1000)
    # A round body with lumps around its edge, like a cloud.
    lumps = [(0.0, 0.0, 0.5)]
    for i in range(9):
        a = 2 * math.pi * i / 9 + rng.uniform(-0.25, 0.25)
        r = rng.uniform(0.32, 0.45)
        lumps.append((r * math.cos(a), r * math.sin(a), rng.uniform(0.22, 0.3)))

    def texel(u, v):
        density = 0.0
        for cx, cy, r in lumps:
            d = math.hypot(u - cx, v - cy) / r
            density = max(density, 1 - d * d)
        d = math.hypot(u, v)
        alpha = 0.8 * smoothstep(0.0, 0.75, density) * smoothstep(1.0, 0.85, d)
        # Lit from the upper left: lighter there, a darker grey toward the lower right.
        light = clamp01(0.5 - 0.45 * (u + v) / 1.4)
        grey = 186 + 50 * light
        return grey, grey, grey - 3, alpha

    return blur(reduce(field_image(64 * 2, texel), (64, 64)), 0.7)


def flare():
    rng = random.Random(1001)
    drops = [(2 * math.pi * i / 5 + rng.uniform(-0.4, 0.4), rng.uniform(0.5, 0.68), rng.uniform(0.08, 0.13))
             for i in range(5)]

    def texel(u, v):
        d = math.hypot(u, v)
        angle = math.atan2(v, u)
        # A soft core whose edge wobbles like a splash, and a few droplets around it.
        edge = 0.55 + 0.04 * math.sin(5 * angle + 0.7) + 0.03 * math.sin(9 * angle + 2.1)
        alpha = clamp01(1 - d / edge) ** 0.9
        for a, r, size in drops:
            dd = math.hypot(u - r * math.cos(a), v - r * math.sin(a)) / size
            alpha = max(alpha, clamp01(1 - dd) ** 0.7 * 0.85)
        alpha *= smoothstep(1.0, 0.9, d)
        shade = 255 - 14 * clamp01(d)
        return shade, shade - 6, shade - 6, alpha

    return reduce(field_image(64 * 2, texel), (64, 64))


def tga_bytes(image):
    """An uncompressed 32-bit true-colour TGA, top row first."""
    w, h = image.size
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, w, h, 32, 0x28)
    body = bytearray()
    for r, g, b, a in image.getdata():
        body += bytes((b, g, r, a))
    return head + bytes(body)


def dds_bytes(image):
    w, h = image.size
    body = bytearray()
    for r, g, b, a in image.getdata():
        body += struct.pack("<I", a << 24 | r << 16 | g << 8 | b)
    return dds_header(w, h) + bytes(body)


def make(root):
    return [
        save_png(bullet(), root, "other/bullet.png"),
        save_png(muzzle_flash(), root, "other/fx/mflash.png"),
        save_bytes(tga_bytes(smoke()), root, "other/fx/smoke1.tga"),
        save_bytes(dds_bytes(flare()), root, "other/fx/flare.dds"),
    ]
