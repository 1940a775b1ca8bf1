"""The weapon sprites, 24-bit BMPs on the colour key (exact magenta 255, 0, 255 is transparent):

- "player/weapontex.bmp", the pistol, 96 x 64 over its 0.6 x 0.4 m box;
- "player/weapontex3.bmp", the submachine gun, 96 x 64 over the same box;
- "player/weapon_silenced.bmp", 192 x 64 over 1.2 x 0.4 m: the pistol in the left half and a
  silencer on its bore filling the right half.

Every sprite points right. The hand holds the grip at the left edge, just below the middle (the
body origin); the bore runs a quarter of the height below the top edge (row 16 of 64) out to the
right edge, the muzzle point. Edges are hard: no pixel is blended with the key, and every part has
a one-pixel dark outline so the shape reads when drawn a few pixels tall."""

import math

from PIL import Image, ImageDraw

from common import save_bytes

KEY = (255, 0, 255)
W, H = 96, 64
BORE_Y = 16  # a quarter of the height

OUTLINE = (18, 19, 22)
STEEL = (150, 157, 166)
STEEL_LIGHT = (205, 211, 218)
STEEL_DARK = (92, 98, 108)
POLYMER = (52, 54, 58)
POLYMER_LIGHT = (78, 81, 87)
POLYMER_DARK = (34, 35, 38)
BLUED = (66, 74, 88)
BLUED_LIGHT = (112, 122, 138)
BLUED_DARK = (42, 47, 57)
BORE = (8, 8, 10)


class Sprite:
    """Parts are painted in order onto a keyed canvas; each part is a mask, so the outline can be
    found per part and the silhouette stays exactly as drawn."""

    def __init__(self, width, height):
        self.image = Image.new("RGB", (width, height), KEY)
        self.size = (width, height)

    def part(self, draw_mask, fill, light=None, dark=None):
        mask = Image.new("L", self.size, 0)
        draw_mask(ImageDraw.Draw(mask))
        px = mask.load()
        out = self.image.load()
        w, h = self.size
        for y in range(h):
            for x in range(w):
                if not px[x, y]:
                    continue
                above = y > 0 and px[x, y - 1]
                below = y < h - 1 and px[x, y + 1]
                left = x > 0 and px[x - 1, y]
                right = x == w - 1 or px[x + 1, y]  # the right edge is the muzzle, not an edge
                if not (above and below and left and right):
                    out[x, y] = OUTLINE
                elif light and not (y > 1 and px[x, y - 2]):
                    out[x, y] = light  # the lit top face
                elif dark and not (y < h - 2 and px[x, y + 2]):
                    out[x, y] = dark  # the shaded underside
                else:
                    out[x, y] = fill
        return mask

    def pixels(self, points, colour):
        out = self.image.load()
        for x, y in points:
            out[x, y] = colour

    def rect(self, box, colour):
        ImageDraw.Draw(self.image).rectangle(box, fill=colour)


def paint_pistol(s, ox=0):
    """The pistol with its left edge at column ox."""
    # Grip, raked back, with a flared magazine base at the bottom.
    s.part(lambda d: d.polygon([(ox + 7, 27), (ox + 33, 27), (ox + 28, 60), (ox + 1, 60)], fill=255),
           POLYMER, POLYMER_LIGHT, POLYMER_DARK)
    s.part(lambda d: d.rectangle((ox + 0, 58, ox + 29, 63), fill=255), POLYMER_DARK)
    # Stippled grip panel.
    s.pixels([(ox + x, y) for y in range(32, 56, 3) for x in range(9 + (y - 32) // 8 - (y - 32) // 5,
                                                                   28 - (y - 32) // 6, 3)], POLYMER_DARK)
    # Trigger guard: a ring below the frame, open inside.
    s.part(lambda d: d.rounded_rectangle((ox + 31, 28, ox + 58, 45), radius=7, fill=255), POLYMER,
           None, POLYMER_DARK)
    s.rect((ox + 35, 31, ox + 54, 41), KEY)
    s.part(lambda d: d.polygon([(ox + 39, 30), (ox + 43, 30), (ox + 42, 39), (ox + 40, 39)], fill=255),
           STEEL_DARK)
    # Frame with its dust cover under the slide.
    s.part(lambda d: d.polygon([(ox + 8, 25), (ox + 84, 25), (ox + 84, 31), (ox + 58, 33), (ox + 30, 33),
                                (ox + 8, 31)], fill=255), POLYMER, POLYMER_LIGHT, POLYMER_DARK)
    # Slide, its front top corner chamfered, sights on top.
    s.part(lambda d: d.polygon([(ox + 6, 6), (ox + 91, 6), (ox + 95, 10), (ox + 95, 26), (ox + 6, 26)], fill=255),
           STEEL, STEEL_LIGHT, STEEL_DARK)
    s.part(lambda d: d.rectangle((ox + 9, 3, ox + 16, 6), fill=255), POLYMER_DARK)
    s.part(lambda d: d.rectangle((ox + 85, 3, ox + 89, 6), fill=255), POLYMER_DARK)
    # Rear serrations and the ejection port.
    for x in range(10, 24, 3):
        s.rect((ox + x, 10, ox + x, 22), STEEL_DARK)
    s.rect((ox + 46, 9, ox + 62, 13), OUTLINE)
    s.rect((ox + 47, 10, ox + 61, 12), (170, 140, 70))  # the brass of the chambered round
    # Takedown pin and slide stop.
    s.rect((ox + 66, 27, ox + 69, 29), STEEL_DARK)


def pistol():
    s = Sprite(W, H)
    paint_pistol(s)
    s.rect((W - 2, BORE_Y - 3, W - 1, BORE_Y + 3), BORE)
    return s.image


def smg():
    s = Sprite(W, H)
    # Long straight magazine in front of the trigger guard.
    s.part(lambda d: d.rectangle((44, 24, 55, 63), fill=255), POLYMER, POLYMER_LIGHT, POLYMER_DARK)
    for y in range(30, 60, 5):
        s.rect((47, y, 52, y), POLYMER_DARK)
    # Pistol grip at the left edge.
    s.part(lambda d: d.polygon([(6, 25), (28, 25), (24, 58), (1, 58)], fill=255), POLYMER, POLYMER_LIGHT,
           POLYMER_DARK)
    s.pixels([(x, y) for y in range(30, 54, 3) for x in range(6 + (54 - y) // 12, 24 - (y - 30) // 8, 3)],
             POLYMER_DARK)
    # Trigger guard between grip and magazine.
    s.part(lambda d: d.rounded_rectangle((26, 24, 46, 40), radius=6, fill=255), BLUED, None, BLUED_DARK)
    s.rect((30, 27, 42, 36), KEY)
    s.part(lambda d: d.polygon([(33, 26), (37, 26), (36, 34), (34, 34)], fill=255), STEEL_DARK)
    # Perforated barrel shroud out to the muzzle.
    s.part(lambda d: d.rectangle((66, 9, 95, 23), fill=255), BLUED, BLUED_LIGHT, BLUED_DARK)
    for x in range(70, 92, 6):
        s.part(lambda d, x=x: d.ellipse((x, 13, x + 3, 18), fill=255), BORE)
    # Long boxy receiver with the cocking knob on top.
    s.part(lambda d: d.polygon([(3, 5), (68, 5), (68, 26), (3, 26)], fill=255), BLUED, BLUED_LIGHT, BLUED_DARK)
    s.part(lambda d: d.rectangle((18, 1, 25, 5), fill=255), STEEL)
    s.rect((8, 10, 60, 11), BLUED_DARK)
    s.rect((34, 16, 50, 20), OUTLINE)  # ejection port
    s.rect((W - 2, BORE_Y - 3, W - 1, BORE_Y + 3), BORE)
    return s.image


def silenced():
    s = Sprite(2 * W, H)
    paint_pistol(s)
    # The silencer: a matt cylinder on the bore, its rear just behind the join, filling the right
    # half.
    s.part(lambda d: d.rectangle((W - 4, 7, 2 * W - 1, 25), fill=255), POLYMER, POLYMER_LIGHT, POLYMER_DARK)
    out = s.image.load()
    for x in range(W - 3, 2 * W - 1):
        for y in range(8, 25):
            if out[x, y] == POLYMER:
                # A round body lit from above: the highlight a third of the way down, dark below.
                t = abs(y - 12) / (12 if y > 12 else 5)
                shade = round(42 + 78 * max(0.0, math.cos(min(1.0, t) * math.pi / 2)) ** 1.5)
                out[x, y] = (shade - 4, shade - 2, shade + 2)
    for x in (W + 4, 2 * W - 10):
        s.rect((x, 8, x + 1, 24), POLYMER_DARK)  # seams of the end caps
    s.rect((2 * W - 2, BORE_Y - 2, 2 * W - 1, BORE_Y + 2), BORE)
    return s.image


def bmp_bytes(image):
    """A bottom-up 24-bit BMP with a 40-byte info header and no colour table."""
    import io
    buffer = io.BytesIO()
    image.save(buffer, format="BMP")
    return buffer.getvalue()


def make(root):
    return [
        save_bytes(bmp_bytes(pistol()), root, "player/weapontex.bmp"),
        save_bytes(bmp_bytes(smg()), root, "player/weapontex3.bmp"),
        save_bytes(bmp_bytes(silenced()), root, "player/weapon_silenced.bmp"),
    ]
