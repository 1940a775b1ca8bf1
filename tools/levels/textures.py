"""Painters of the block textures. Every painter is deterministic: it draws from its own seeded
random generator, so regenerating gives the same bytes. Sizes are powers of two; opaque magenta
(255, 0, 255) is the colour key the game treats as transparent."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

MAGENTA = (255, 0, 255, 255)


def clamp(v):
    return max(0, min(255, int(round(v))))


def noise_layer(size, seed, amount, blur=0.0):
    """A grey noise image around 128, optionally softened (wrapped so it tiles)."""
    w, h = size
    rnd = random.Random(seed)
    img = Image.new("L", size)
    img.putdata([clamp(128 + rnd.uniform(-amount, amount)) for _ in range(w * h)])
    if blur > 0:
        # Tile 3 x 3, blur, crop the middle: the blur wraps round the edges.
        big = Image.new("L", (w * 3, h * 3))
        for i in range(3):
            for j in range(3):
                big.paste(img, (i * w, j * h))
        big = big.filter(ImageFilter.GaussianBlur(blur))
        img = big.crop((w, h, 2 * w, 2 * h))
    return img


def apply_noise(img, noise, strength=1.0):
    """Adds the noise (centred on 128) to every colour channel."""
    px = img.load()
    nz = noise.load()
    w, h = img.size
    for y in range(h):
        for x in range(w):
            d = (nz[x, y] - 128) * strength
            r, g, b, a = px[x, y]
            px[x, y] = (clamp(r + d), clamp(g + d), clamp(b + d), a)
    return img


def concrete(size=256, seed=11):
    img = Image.new("RGBA", (size, size), (128, 126, 120, 255))
    apply_noise(img, noise_layer((size, size), seed, 60, blur=1.2), 0.6)
    apply_noise(img, noise_layer((size, size), seed + 1, 90, blur=6), 0.5)
    d = ImageDraw.Draw(img)
    half = size // 2
    # Panel seams and form-tie holes.
    for s in (0, half):
        d.line([(s, 0), (s, size)], fill=(78, 76, 72, 255), width=2)
        d.line([(0, s), (size, s)], fill=(78, 76, 72, 255), width=2)
    for cx in (half // 4, half - half // 4, half + half // 4, size - half // 4):
        for cy in (half // 4, half - half // 4, half + half // 4, size - half // 4):
            d.ellipse([cx - 3, cy - 3, cx + 3, cy + 3], fill=(70, 68, 64, 255))
            d.ellipse([cx - 1, cy - 1, cx + 1, cy + 1], fill=(50, 48, 46, 255))
    # Rain stains running down from the seams.
    rnd = random.Random(seed + 2)
    for _ in range(14):
        x = rnd.randrange(size)
        top = rnd.choice((0, half))
        length = rnd.randrange(20, half)
        for y in range(top, min(size, top + length)):
            fade = 1.0 - (y - top) / length
            r, g, b, a = img.getpixel((x, y))
            k = 1.0 - 0.18 * fade
            img.putpixel((x, y), (clamp(r * k), clamp(g * k), clamp(b * k), a))
    return img


def bricks(size=256, seed=21):
    img = Image.new("RGBA", (size, size), (96, 88, 80, 255))  # mortar
    d = ImageDraw.Draw(img)
    rnd = random.Random(seed)
    bw, bh = 64, 32
    for row in range(size // bh):
        shift = (bw // 2) * (row % 2)
        for col in range(-1, size // bw + 1):
            x0 = col * bw + shift
            base = (rnd.randrange(130, 168), rnd.randrange(58, 78), rnd.randrange(44, 60))
            for part in (x0, x0 + size):  # wrap the brick that crosses the right edge
                d.rectangle([part - size + 2, row * bh + 2, part - size + bw - 2, row * bh + bh - 2], fill=base + (255,))
                d.rectangle([part + 2, row * bh + 2, part + bw - 2, row * bh + bh - 2], fill=base + (255,))
    apply_noise(img, noise_layer((size, size), seed + 1, 50, blur=0.8), 0.5)
    return img


def metal_floor(size=128, seed=31):
    img = Image.new("RGBA", (size, size), (150, 156, 162, 255))
    apply_noise(img, noise_layer((size, size), seed, 40, blur=2), 0.5)
    d = ImageDraw.Draw(img)
    step = 16
    for j in range(size // step):
        for i in range(size // step):
            cx = i * step + (step // 2 if j % 2 else 0) + 4
            cy = j * step + 8
            for ox in (0, -size, size):
                pts = [(cx + ox - 5, cy + 2), (cx + ox + 3, cy - 4), (cx + ox + 5, cy - 2), (cx + ox - 3, cy + 4)]
                d.polygon(pts, fill=(196, 202, 208, 255))
                d.line([pts[2], pts[3]], fill=(96, 100, 106, 255))
    d.line([(0, 0), (size, 0)], fill=(210, 214, 218, 255), width=2)
    d.line([(0, size - 1), (size, size - 1)], fill=(80, 84, 88, 255), width=2)
    return img


def stone(size=256, seed=41):
    img = Image.new("RGBA", (size, size), (70, 72, 78, 255))
    d = ImageDraw.Draw(img)
    rnd = random.Random(seed)
    rows = [(0, 64), (64, 128), (128, 192), (192, 256)]
    for r, (y0, y1) in enumerate(rows):
        x = rnd.randrange(0, 64) if r % 2 else 0
        widths = []
        total = 0
        while total < size:
            w = rnd.choice((64, 96, 128))
            widths.append(w)
            total += w
        widths[-1] -= total - size
        for w in widths:
            tone = rnd.randrange(150, 185)
            col = (tone, tone + 2, tone + 8, 255)
            for ox in (0, -size):
                d.rectangle([x + ox + 2, y0 + 2, x + ox + w - 3, y1 - 3], fill=col)
                d.line([(x + ox + 2, y0 + 2), (x + ox + w - 3, y0 + 2)], fill=(214, 216, 222, 255), width=2)
            x += w
    apply_noise(img, noise_layer((size, size), seed + 1, 70, blur=1.0), 0.45)
    # A few cracks.
    for _ in range(5):
        x, y = rnd.randrange(size), rnd.randrange(size)
        pts = [(x, y)]
        for _ in range(6):
            x += rnd.randrange(-9, 10)
            y += rnd.randrange(3, 10)
            pts.append((x, y))
        d.line(pts, fill=(60, 60, 66, 255), width=1)
    return img


def wood_boards(size=128, seed=51, cracked=True):
    img = Image.new("RGBA", (size, size), (60, 40, 24, 255))
    d = ImageDraw.Draw(img)
    rnd = random.Random(seed)
    ph = 32
    for row in range(size // ph):
        base = (rnd.randrange(150, 176), rnd.randrange(100, 118), rnd.randrange(56, 70))
        y0 = row * ph
        d.rectangle([0, y0 + 1, size, y0 + ph - 2], fill=base + (255,))
        for _ in range(10):  # grain
            gy = y0 + rnd.randrange(3, ph - 3)
            amp = rnd.uniform(0.5, 2.0)
            phase = rnd.uniform(0, 6.28)
            pts = [(x, gy + amp * math.sin(phase + x * 2 * math.pi / size * rnd.choice((1, 2)))) for x in range(0, size + 1, 4)]
            d.line(pts, fill=(clamp(base[0] * 0.8), clamp(base[1] * 0.78), clamp(base[2] * 0.75), 255))
        for nx in (10, size - 10):  # nails
            d.ellipse([nx - 2, y0 + ph // 2 - 2, nx + 2, y0 + ph // 2 + 2], fill=(64, 64, 70, 255))
    if cracked:
        for _ in range(3):
            x, y = rnd.randrange(20, size - 20), rnd.randrange(size)
            pts = [(x, y)]
            for _ in range(5):
                x += rnd.randrange(4, 12)
                y += rnd.randrange(-6, 7)
                pts.append((x, y))
            d.line(pts, fill=(40, 26, 14, 255), width=2)
    apply_noise(img, noise_layer((size, size), seed + 1, 30, blur=0.6), 0.4)
    return img


def crate(size=128, seed=61):
    img = wood_boards(size, seed, cracked=False)
    d = ImageDraw.Draw(img)
    frame = (120, 82, 44, 255)
    dark = (54, 36, 20, 255)
    b = 14
    d.rectangle([0, 0, size - 1, size - 1], outline=dark, width=2)
    for rect in ([0, 0, size, b], [0, size - b, size, size], [0, 0, b, size], [size - b, 0, size, size]):
        d.rectangle(rect, fill=frame)
    d.line([(b, size - b), (size - b, b)], fill=frame, width=b)
    d.line([(b, size - b - 8), (size - b - 8, b)], fill=dark, width=1)
    d.rectangle([b, b, size - b, size - b], outline=dark, width=1)
    for cx, cy in ((7, 7), (size - 8, 7), (7, size - 8), (size - 8, size - 8)):
        d.ellipse([cx - 3, cy - 3, cx + 3, cy + 3], fill=(90, 90, 96, 255))
    return img


def ladder(width=64, height=256):
    img = Image.new("RGBA", (width, height), MAGENTA)
    d = ImageDraw.Draw(img)
    rail = (170, 150, 60, 255)
    shade = (110, 96, 36, 255)
    for x in (6, width - 14):
        d.rectangle([x, 0, x + 8, height], fill=rail)
        d.line([(x + 7, 0), (x + 7, height)], fill=shade, width=2)
    for y in range(16, height, 32):
        d.rectangle([14, y, width - 14, y + 6], fill=rail)
        d.line([(14, y + 5), (width - 14, y + 5)], fill=shade, width=2)
    return img


def chain_fence(size=128):
    """Chain-link wire on transparent ground: blended, with fully clear holes."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    wire = (196, 200, 206, 235)
    step = 16
    for k in range(-size, 2 * size, step):
        d.line([(k, 0), (k + size, size)], fill=wire, width=2)
        d.line([(k + size, 0), (k, size)], fill=wire, width=2)
    d.rectangle([0, 0, size, 5], fill=(120, 124, 130, 255))  # top rail
    return img


def glass(size=128, seed=71):
    """A window pane: a frame and a bluish, mostly clear glass with streaks."""
    img = Image.new("RGBA", (size, size), (120, 160, 200, 70))
    d = ImageDraw.Draw(img)
    for i, x in enumerate((20, 34, 70)):
        d.line([(x, size), (x + 40, 0)], fill=(220, 235, 255, 90 - 20 * i), width=6 - i)
    frame = (64, 66, 72, 255)
    d.rectangle([0, 0, size - 1, size - 1], outline=frame, width=6)
    d.line([(size // 2, 0), (size // 2, size)], fill=frame, width=5)
    d.line([(0, size // 2), (size, size // 2)], fill=frame, width=5)
    return img


def night_sky(size=256, seed=81):
    """Tiles horizontally: a deep blue gradient, stars and a far skyline at the bottom."""
    img = Image.new("RGBA", (size, size))
    px = img.load()
    for y in range(size):
        t = y / (size - 1)
        col = (clamp(14 + 30 * t), clamp(20 + 40 * t), clamp(48 + 60 * t), 255)
        for x in range(size):
            px[x, y] = col
    rnd = random.Random(seed)
    for _ in range(70):
        x, y = rnd.randrange(size), rnd.randrange(int(size * 0.6))
        v = rnd.randrange(150, 255)
        px[x, y] = (v, v, clamp(v + 20), 255)
    d = ImageDraw.Draw(img)
    x = 0
    while x < size:
        w = rnd.randrange(14, 40)
        h = rnd.randrange(30, 90)
        top = size - h
        d.rectangle([x, top, min(size - 1, x + w), size], fill=(20, 24, 34, 255))
        for wy in range(top + 5, size - 4, 8):
            for wx in range(x + 3, min(size - 3, x + w - 2), 6):
                if rnd.random() < 0.22:
                    d.rectangle([wx, wy, wx + 2, wy + 3], fill=(230, 200, 120, 255))
        x += w + rnd.randrange(0, 6)
    return img


def marker(kind, size=64):
    """Editor markers of the trigger blocks (invisible in play): diagonal stripes and a sign."""
    colours = {"hint": ((250, 210, 40), (60, 50, 10)), "mission": ((60, 210, 90), (10, 50, 20)),
               "once": ((250, 140, 40), (70, 36, 10))}
    light, dark = colours[kind]
    img = Image.new("RGBA", (size, size), dark + (255,))
    d = ImageDraw.Draw(img)
    for k in range(-size, 2 * size, 16):
        d.polygon([(k, 0), (k + 8, 0), (k + 8 - size, size), (k - size, size)], fill=light + (255,))
    c = size // 2
    d.ellipse([c - 14, c - 14, c + 14, c + 14], fill=(250, 250, 250, 255), outline=dark + (255,), width=3)
    if kind == "hint":
        d.rectangle([c - 2, c - 9, c + 2, c + 3], fill=dark + (255,))
        d.rectangle([c - 2, c + 6, c + 2, c + 10], fill=dark + (255,))
    elif kind == "mission":
        d.line([(c - 8, c), (c - 2, c + 7), (c + 9, c - 7)], fill=dark + (255,), width=4)
    else:
        d.polygon([(c - 6, c - 9), (c + 9, c), (c - 6, c + 9)], fill=dark + (255,))
    return img


def steel_beam(size=128, seed=91):
    img = Image.new("RGBA", (size, size), (112, 70, 52, 255))
    apply_noise(img, noise_layer((size, size), seed, 50, blur=1.5), 0.6)
    d = ImageDraw.Draw(img)
    for y in (0, size // 2):
        d.rectangle([0, y, size, y + 8], fill=(150, 96, 70, 255))
        d.line([(0, y + 8), (size, y + 8)], fill=(60, 36, 26, 255), width=2)
        for x in range(8, size, 24):
            d.ellipse([x - 3, y + 14, x + 3, y + 20], fill=(80, 50, 36, 255))
    return img


TEXTURES = {
    "level/tex/concrete.png": concrete,
    "level/tex/bricks.png": bricks,
    "level/tex/metal_floor.png": metal_floor,
    "level/tex/stone.png": stone,
    "level/tex/boards_cracked.png": wood_boards,
    "level/tex/crate.png": crate,
    "level/tex/ladder.png": ladder,
    "level/tex/chain_fence.png": chain_fence,
    "level/tex/glass.png": glass,
    "level/tex/night_sky.png": night_sky,
    "level/tex/steel_beam.png": steel_beam,
    "level/tex/trigger_hint.png": lambda: marker("hint"),
    "level/tex/trigger_mission.png": lambda: marker("mission"),
    "level/tex/trigger_once.png": lambda: marker("once"),
}
