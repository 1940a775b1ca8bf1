"""A quick look at a level without the game: every block drawn with its texture mapping, in file
order, fully lit, scaled down. Trigger blocks show their editor markers."""

import math

from PIL import Image, ImageDraw


def texcoord(b, x, y, mx, my, w, h):
    dx = (x - mx) / (b["sx"] * w)
    dy = (y - my) / (b["sy"] * h)
    a = math.atan2(dy, dx) - b["rot"] * 0.017453292
    r = math.hypot(dx, dy)
    return b["u"] + r * math.cos(a), b["v"] + r * math.sin(a)


def draw(level, images, out, scale=0.5):
    xs = [x for b in level.blocks for x, _ in b["vertices"]]
    ys = [y for b in level.blocks for _, y in b["vertices"]]
    x0, y0 = min(xs), min(ys)
    W, H = int((max(xs) - x0) * scale) + 1, int((max(ys) - y0) * scale) + 1
    canvas = Image.new("RGBA", (W, H), (0, 63, 191, 255))
    for b in level.blocks:
        tex = images[b["texture"]].convert("RGBA")
        tw, th = tex.size
        tpx = tex.load()
        n = len(b["vertices"])
        mx = sum(v[0] for v in b["vertices"]) / n
        my = sum(v[1] for v in b["vertices"]) / n
        mask = Image.new("L", (W, H), 0)
        ImageDraw.Draw(mask).polygon([((x - x0) * scale, (y - y0) * scale) for x, y in b["vertices"]], fill=255)
        box = mask.getbbox()
        if not box:
            continue
        layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        lpx, mpx = layer.load(), mask.load()
        for py in range(box[1], box[3]):
            for px in range(box[0], box[2]):
                if not mpx[px, py]:
                    continue
                u, v = texcoord(b, px / scale + x0, py / scale + y0, mx, my, tw, th)
                c = tpx[int(u * tw) % tw, int(v * th) % th]
                if c[:3] == (255, 0, 255):
                    continue
                lpx[px, py] = c
        canvas = Image.alpha_composite(canvas, layer)
    canvas.save(out)


MARKERS = {"player": (80, 220, 255), "enemy_human": (255, 80, 80), "enemy_turret": (255, 150, 40),
           "weapon": (255, 255, 90), "staticpointlight": (255, 255, 255)}


def draw_entities(level, out, scale=0.5):
    """Marks the entity records on a drawn level: figures for characters, a box for the turret,
    a bar for each weapon, a ring for each light's reach."""
    xs = [x for b in level.blocks for x, _ in b["vertices"]]
    ys = [y for b in level.blocks for _, y in b["vertices"]]
    x0, y0 = min(xs), min(ys)
    img = Image.open(out).convert("RGBA")
    overlay = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(overlay)
    for line in level.entity_lines():
        word, *values = line.split()
        if word not in MARKERS:
            continue
        x, y = (float(values[0]) - x0) * scale, (float(values[1]) - y0) * scale
        c = MARKERS[word] + (255,)
        if word in ("player", "enemy_human"):
            d.rectangle([x - 6, y - 16, x + 6, y + 16], outline=c, width=2)
        elif word == "enemy_turret":
            d.rectangle([x - 8, y - 8, x + 8, y + 8], fill=c)
        elif word == "weapon":
            d.rectangle([x - 8, y - 3, x + 8, y + 3], fill=c)
        else:
            r = float(values[2]) * scale
            d.ellipse([x - r, y - r, x + r, y + r], outline=c[:3] + (90,), width=1)
            d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=c)
    Image.alpha_composite(img, overlay).save(out)
