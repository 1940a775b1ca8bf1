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
