"""The default bitmap font: "other/hudface.png" (16 x 16 cells of 16 x 16 pixels, white glyphs on
black) and "other/hudface.dat" (little-endian metrics: texture width, height, cell width, height,
one unused byte, 256 signed advance widths).

Character code c sits in column c % 16, row c // 16; codes 32..126 and 160..255 are drawn as their
Latin-1 characters, every control code is an empty cell with advance 0."""

from PIL import Image, ImageDraw

from common import SANS_BOLD, font, le_int32, save_bytes, save_png

TEXTURE = 256
CELL = 16
SIZE = 13        # pixel size of the typeface: capitals, accents and descenders fit the cell
BASELINE = 12    # baseline row inside a cell
LEFT = 1         # glyphs start one pixel into their cell, so nothing bleeds from the left neighbour


def printable(code):
    return 32 <= code <= 126 or 160 <= code <= 255


def make(root):
    face = font(SANS_BOLD, SIZE)
    image = Image.new("RGB", (TEXTURE, TEXTURE), (0, 0, 0))
    draw = ImageDraw.Draw(image)
    advances = []
    for code in range(256):
        if not printable(code):
            advances.append(0)
            continue
        ch = bytes([code]).decode("latin-1")
        x = (code % 16) * CELL + LEFT
        y = (code // 16) * CELL + BASELINE
        # A cell of its own: the glyph is clipped to it.
        cell = Image.new("L", (CELL, CELL), 0)
        ImageDraw.Draw(cell).text((LEFT, BASELINE), ch, fill=255, font=face, anchor="ls")
        image.paste((255, 255, 255), (x - LEFT, y - BASELINE), cell)
        advance = round(face.getlength(ch))
        advances.append(max(1, min(127, advance)))
    del draw
    metrics = le_int32(TEXTURE, TEXTURE, CELL, CELL) + b"\0" + bytes(a & 0xFF for a in advances)
    assert len(metrics) == 273
    return [save_png(image, root, "other/hudface.png"), save_bytes(metrics, root, "other/hudface.dat")]
