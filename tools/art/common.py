"""Shared helpers of the art generators: the palette, supersampled drawing and deterministic output.

Everything is drawn at SS times the final size and reduced with a Lanczos filter, which gives clean
anti-aliased edges without depending on the drawing library's own anti-aliasing."""

import os
import struct

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SANS = os.path.join(FONT_DIR, "DejaVuSans.ttf")
SANS_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
SANS_CONDENSED_BOLD = os.path.join(FONT_DIR, "DejaVuSansCondensed-Bold.ttf")

# The look of the whole interface: pale sage surfaces with dark green-grey lines (text on widgets
# is black), a warm amber accent for hover and focus, and deep green night tones behind them.
SURFACE_TOP = (236, 242, 237)
SURFACE_BOTTOM = (196, 210, 201)
SURFACE_PRESSED_TOP = (170, 187, 177)
SURFACE_PRESSED_BOTTOM = (204, 216, 208)
OUTLINE = (34, 52, 44)
HIGHLIGHT = (255, 255, 255)
ACCENT = (240, 178, 64)
FIELD = (249, 251, 248)
NIGHT_TOP = (6, 16, 13)
NIGHT_HORIZON = (48, 78, 66)


def font(path, size):
    return ImageFont.truetype(path, size)


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def vertical_gradient(size, top, bottom):
    """An RGBA image of `size` running from colour `top` to `bottom` (RGB or RGBA tuples)."""
    w, h = size
    column = Image.new("RGBA", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        c = lerp(top, bottom, t)
        column.putpixel((0, y), c if len(c) == 4 else c + (255,))
    return column.resize((w, h), Image.NEAREST)


def rounded_mask(size, box, radius):
    """An L mask of `size` holding the rounded rectangle `box` (x0, y0, x1, y1, inclusive)."""
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=radius, fill=255)
    return mask


def paste_masked(canvas, layer, mask):
    """Alpha-composites `layer` onto `canvas` where `mask` allows (mask times the layer's alpha)."""
    layer = layer.copy()
    alpha = Image.composite(layer.getchannel("A"), Image.new("L", layer.size, 0), mask)
    layer.putalpha(alpha)
    canvas.alpha_composite(layer)


def reduce(image, size):
    """The supersampled `image` brought down to `size` (premultiplied, so transparent texels do not
    darken the edges)."""
    premultiplied = image.convert("RGBa")
    small = premultiplied.resize(size, Image.LANCZOS)
    return small.convert("RGBA")


def blur(image, radius):
    return image.filter(ImageFilter.GaussianBlur(radius))


def save_png(image, root, relative):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # No metadata and a fixed compression level: the same input gives the same bytes.
    image.save(path, format="PNG", optimize=False, compress_level=9)
    return path


def save_bytes(data, root, relative):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def le_int32(*values):
    return struct.pack("<" + "i" * len(values), *values)
