"""The turret's three looks, 32 x 32 PNGs on the colour key (exact magenta 255, 0, 255 is
transparent), drawn over the turret's 1.6 x 1.6 m box:

- "enemy/turret_idle.png": a squat grey-metal gun box on a dark base plate, a low housing on top
  and a short barrel pointing right;
- "enemy/turret_fire.png": the same with a bright muzzle flash at the end of the barrel;
- "enemy/turret_dead.png": scorched and sooty, the barrel snapped off short and bent down.

Pixel art at its final size with hard edges, so no pixel is blended with the key; every part has a
one-pixel dark outline so the box reads against dark and light blocks alike."""

import random

from PIL import Image, ImageDraw

from common import save_png

KEY = (255, 0, 255)
SIZE = 32

OUTLINE = (20, 22, 26)
METAL = (128, 136, 146)
METAL_LIGHT = (176, 184, 194)
METAL_DARK = (84, 90, 100)
PLATE = (58, 62, 70)
PLATE_LIGHT = (84, 90, 100)
BARREL = (70, 76, 86)
BARREL_LIGHT = (120, 128, 140)
BORE = (10, 10, 12)
RIVET = (206, 212, 220)
VENT = (36, 39, 45)
LAMP = (220, 60, 40)
FLASH_CORE = (255, 252, 220)
FLASH_MID = (255, 214, 90)
FLASH_EDGE = (240, 130, 30)
SOOT = (34, 32, 30)
SCORCH = (74, 62, 52)
EMBER = (230, 110, 40)


def rect(draw, box, fill, light=None, dark=None):
    """A filled box with a one-pixel outline, a lit top-left and a shaded bottom-right edge."""
    x0, y0, x1, y1 = box
    draw.rectangle(box, fill=OUTLINE)
    draw.rectangle((x0 + 1, y0 + 1, x1 - 1, y1 - 1), fill=fill)
    if light:
        draw.line((x0 + 1, y0 + 1, x1 - 1, y0 + 1), fill=light)
        draw.line((x0 + 1, y0 + 1, x0 + 1, y1 - 1), fill=light)
    if dark:
        draw.line((x0 + 2, y1 - 1, x1 - 1, y1 - 1), fill=dark)
        draw.line((x1 - 1, y0 + 2, x1 - 1, y1 - 1), fill=dark)


def body(draw):
    # Base plate, the full width of the box.
    rect(draw, (0, 26, 31, 31), PLATE, PLATE_LIGHT, OUTLINE)
    # The gun box.
    rect(draw, (1, 12, 24, 27), METAL, METAL_LIGHT, METAL_DARK)
    # Panel seam and vents.
    draw.line((13, 14, 13, 25), fill=METAL_DARK)
    for y in (17, 20, 23):
        draw.line((4, y, 10, y), fill=VENT)
    # Rivets in the corners of the box and along the plate.
    for x, y in ((3, 14), (22, 14), (3, 25), (22, 25)):
        draw.point((x, y), fill=RIVET)
    for x in (3, 10, 21, 28):
        draw.point((x, 28), fill=PLATE_LIGHT)
    # The low housing the barrel comes out of.
    rect(draw, (5, 6, 19, 13), METAL, METAL_LIGHT, METAL_DARK)
    # A small sight window on the housing.
    draw.rectangle((8, 8, 10, 10), fill=VENT)
    draw.point((9, 9), fill=LAMP)


def barrel(draw):
    """The barrel from the housing to the right, its muzzle at column 27."""
    rect(draw, (18, 8, 27, 12), BARREL, BARREL_LIGHT, OUTLINE)
    # A muzzle collar and the bore at the tip.
    draw.rectangle((25, 7, 27, 13), fill=OUTLINE)
    draw.line((26, 8, 26, 12), fill=BARREL_LIGHT)
    draw.point((27, 10), fill=BORE)


def idle():
    image = Image.new("RGB", (SIZE, SIZE), KEY)
    draw = ImageDraw.Draw(image)
    body(draw)
    barrel(draw)
    return image


def firing():
    image = idle()
    draw = ImageDraw.Draw(image)
    # The flash: a cone of fire opening from the muzzle, a white-hot core in it.
    draw.polygon([(28, 7), (31, 3), (31, 17), (28, 13)], fill=FLASH_EDGE)
    draw.polygon([(28, 8), (31, 6), (31, 14), (28, 12)], fill=FLASH_MID)
    draw.rectangle((28, 9, 31, 11), fill=FLASH_CORE)
    # Light thrown back on the barrel's top edge and the housing's front.
    draw.line((19, 9, 24, 9), fill=FLASH_MID)
    draw.point((18, 7), fill=FLASH_MID)
    return image


def dead():
    image = Image.new("RGB", (SIZE, SIZE), KEY)
    draw = ImageDraw.Draw(image)
    body(draw)
    # The barrel snapped off short: a jagged stub, and its broken end hanging down beside the box.
    draw.polygon([(18, 8), (22, 8), (23, 10), (22, 12), (18, 12)], fill=OUTLINE)
    draw.rectangle((19, 9, 21, 11), fill=BARREL)
    draw.point((22, 10), fill=BORE)
    draw.polygon([(23, 12), (26, 13), (28, 20), (25, 21), (23, 15)], fill=OUTLINE)
    draw.polygon([(24, 13), (25, 14), (27, 19), (26, 20), (24, 15)], fill=BARREL)
    # Scorch blotches spreading from a blast hole, fixed by a seeded generator.
    rng = random.Random(1722)
    pixels = image.load()
    for cx, cy, r in ((15, 19, 6), (9, 11, 3), (6, 22, 3)):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if not (0 <= x < SIZE and 0 <= y < SIZE) or pixels[x, y] in (KEY, OUTLINE):
                    continue
                if d <= r * 0.55 or (d <= r and rng.random() < 0.6):
                    pixels[x, y] = SOOT if d <= r * 0.55 else SCORCH
    # Soot streaks rising from the hole.
    for x0 in (13, 16, 18):
        for y in range(12, 16):
            if pixels[x0, y] not in (KEY, OUTLINE):
                pixels[x0, y] = SOOT
    draw.ellipse((13, 17, 17, 21), fill=BORE)
    for x, y in ((12, 18), (17, 17), (15, 22), (18, 20), (13, 21)):
        pixels[x, y] = EMBER
    # The sight lamp is out.
    pixels[9, 9] = VENT
    return image


def make(root):
    return [
        save_png(idle(), root, "enemy/turret_idle.png"),
        save_png(firing(), root, "enemy/turret_fire.png"),
        save_png(dead(), root, "enemy/turret_dead.png"),
    ]
