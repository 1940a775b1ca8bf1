"""The two mouse pointers, 32 x 32 with real transparency.

"engine/cursor.png": the menu arrow, tip (the hot spot) on image pixel (4, 4); the menu draws it
shifted so that pixel lies under the mouse. "other/cursor.png": the crosshair of play, centred on
pixel (16, 16)."""

from PIL import Image, ImageDraw

from common import OUTLINE, SS, blur, reduce, save_png

SIZE = 32

# The arrow's outline in image pixels, tip first.
ARROW = [(4.0, 4.0), (4.0, 24.5), (9.2, 19.6), (12.6, 27.6), (16.2, 26.0), (12.8, 18.3), (19.6, 18.3)]


def scaled(points, shift=(0.0, 0.0)):
    return [((x + shift[0]) * SS, (y + shift[1]) * SS) for x, y in points]


def arrow():
    big = SIZE * SS
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    # A soft shadow down and to the right.
    shadow = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).polygon(scaled(ARROW, (1.3, 1.6)), fill=(0, 0, 0, 120))
    image.alpha_composite(blur(shadow, SS * 0.9))
    draw = ImageDraw.Draw(image)
    # Dark outline first, then the pale body inset by it.
    draw.polygon(scaled(ARROW), fill=OUTLINE + (255,))
    draw.line(scaled(ARROW + ARROW[:1]), fill=OUTLINE + (255,), width=int(SS * 1.6), joint="curve")
    body = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    ImageDraw.Draw(body).polygon(scaled(ARROW), fill=(250, 252, 248, 255))
    mask = body.getchannel("A")
    # Shrink the body so a line of the outline stays visible all round.
    from PIL import ImageFilter
    mask = mask.filter(ImageFilter.MinFilter(2 * int(SS * 0.55) + 1))
    # A faint gradient along the arrow gives it some depth.
    for y in range(big):
        shade = 250 - int(34 * y / big)
        ImageDraw.Draw(body).line([(0, y), (big, y)], fill=(shade, shade + 2, shade - 2, 255))
    body.putalpha(mask)
    image.alpha_composite(body)
    return reduce(image, (SIZE, SIZE))


def crosshair():
    big = SIZE * SS
    c = 16 * SS  # the centre: pixel (16, 16)'s top-left corner is the mouse point
    layers = []
    for colour, width in ((OUTLINE + (230,), 3.4), ((250, 252, 248, 255), 1.4)):
        layer = Image.new("RGBA", (big, big), (0, 0, 0, 0))
        draw = ImageDraw.Draw(layer)
        r = 8.5 * SS
        draw.ellipse((c - r, c - r, c + r, c + r), outline=colour, width=int(width * SS))
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            inner, outer = 4.0 * SS, 14.5 * SS
            draw.line([(c + dx * inner, c + dy * inner), (c + dx * outer, c + dy * outer)], fill=colour,
                      width=int(width * SS))
        layers.append(layer)
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    for layer in layers:
        image.alpha_composite(layer)
    # The centre dot.
    draw = ImageDraw.Draw(image)
    draw.ellipse((c - 1.6 * SS, c - 1.6 * SS, c + 1.6 * SS, c + 1.6 * SS), fill=OUTLINE + (230,))
    draw.ellipse((c - 0.8 * SS, c - 0.8 * SS, c + 0.8 * SS, c + 0.8 * SS), fill=(250, 252, 248, 255))
    return reduce(image, (SIZE, SIZE))


def make(root):
    return [save_png(arrow(), root, "engine/cursor.png"), save_png(crosshair(), root, "other/cursor.png")]
