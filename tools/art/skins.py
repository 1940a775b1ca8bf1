"""The widget skins under "gui/", in the layouts the widgets read them with.

- button/1.png (normal), 2.png (hover, translucent, drawn over 1), 3.png (pressed): 32 x 32 nine-slices
  whose border is the outer quarter (drawn 4 pixels wide).
- checkbox/1.png (empty), 2.png (hover overlay), 3.png (checked): 32 x 32, stretched over the box.
- editbox/1.png, 2.png (focused): 16 x 16 nine-slices, border the outer quarter (drawn 2 pixels wide).
- slider/1.png, 64 x 64: top half the track (left cap u 0-0.25, middle 0.25-0.75, right cap
  0.75-1), bottom-left quarter the knob, bottom-right quarter the knob while dragged.
- window/window.png, 128 x 128: top-left quadrant the title bar's left end, bottom-left its middle,
  top-right its right end; the bottom-right quadrant holds the left and right borders, the two
  bottom corners and the bottom border (see FRAME below for their places)."""

from PIL import Image, ImageDraw

from common import (ACCENT, FIELD, HIGHLIGHT, OUTLINE, SS, SURFACE_BOTTOM, SURFACE_PRESSED_BOTTOM,
                    SURFACE_PRESSED_TOP, SURFACE_TOP, paste_masked, reduce, rounded_mask, save_png,
                    vertical_gradient)


def canvas(size):
    return Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))


def s(value):
    return int(round(value * SS))


def panel(size, top, bottom, radius, outline, outline_width, highlight=True, inset_shadow=False):
    """A rounded, outlined, gradient-filled square of `size` texels (supersampled)."""
    image = canvas(size)
    full = (0, 0, s(size) - 1, s(size) - 1)
    ImageDraw.Draw(image).rounded_rectangle(full, radius=s(radius), fill=outline + (255,))
    inner = (s(outline_width), s(outline_width), s(size - outline_width) - 1, s(size - outline_width) - 1)
    mask = rounded_mask(image.size, inner, s(max(0.5, radius - outline_width)))
    paste_masked(image, vertical_gradient(image.size, top, bottom), mask)
    draw = ImageDraw.Draw(image)
    if highlight:
        # A light line just inside the top edge.
        y = s(outline_width + 0.5)
        draw.line([(s(radius), y), (s(size - radius) - 1, y)], fill=HIGHLIGHT + (170,), width=s(1))
    if inset_shadow:
        # A soft shade under the top edge: the face looks pushed in.
        depth = s(size * 0.3)
        shadow = vertical_gradient((image.width, depth), (0, 0, 0, 80), (0, 0, 0, 0))
        layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
        layer.paste(shadow, (0, s(outline_width)))
        paste_masked(image, layer, mask)
    return image


def overlay(size, radius, ring_width, glow):
    """A translucent hover layer: an amber ring with a soft light wash inside it."""
    image = canvas(size)
    full = (0, 0, s(size) - 1, s(size) - 1)
    ImageDraw.Draw(image).rounded_rectangle(full, radius=s(radius), fill=ACCENT + (255,))
    inner = (s(ring_width), s(ring_width), s(size - ring_width) - 1, s(size - ring_width) - 1)
    hole = rounded_mask(image.size, inner, s(max(0.5, radius - ring_width)))
    wash = vertical_gradient(image.size, (255, 250, 235, glow), (255, 236, 200, glow // 2))
    # Replace the ring's inside with the wash.
    ring = image.copy()
    image = Image.new("RGBA", image.size, (0, 0, 0, 0))
    image.paste(ring, (0, 0), Image.eval(hole, lambda v: 255 - v))
    paste_masked(image, wash, hole)
    return image


def buttons(root):
    size = 32
    normal = panel(size, SURFACE_TOP, SURFACE_BOTTOM, radius=7, outline=OUTLINE, outline_width=2.2)
    hover = overlay(size, radius=7, ring_width=2.2, glow=70)
    pressed = panel(size, SURFACE_PRESSED_TOP, SURFACE_PRESSED_BOTTOM, radius=7, outline=OUTLINE,
                    outline_width=2.2, highlight=False, inset_shadow=True)
    # The pressed face keeps the amber ring of the hover state.
    ring = overlay(size, radius=7, ring_width=2.2, glow=0)
    pressed.alpha_composite(ring)
    return [save_png(reduce(normal, (size, size)), root, "gui/button/1.png"),
            save_png(reduce(hover, (size, size)), root, "gui/button/2.png"),
            save_png(reduce(pressed, (size, size)), root, "gui/button/3.png")]


def checkboxes(root):
    size = 32
    margin = 3

    def box():
        inner = panel(size - 2 * margin, FIELD, SURFACE_TOP, radius=5, outline=OUTLINE, outline_width=2.4,
                      highlight=False, inset_shadow=True)
        image = canvas(size)
        image.alpha_composite(inner, (s(margin), s(margin)))
        return image

    empty = box()
    checked = box()
    draw = ImageDraw.Draw(checked)
    tick = [(s(9.5), s(16.5)), (s(14), s(21.5)), (s(23), s(10.5))]
    draw.line(tick, fill=OUTLINE + (255,), width=s(4.2), joint="curve")
    for point in (tick[0], tick[2]):
        r = s(2.1)
        draw.ellipse((point[0] - r, point[1] - r, point[0] + r, point[1] + r), fill=OUTLINE + (255,))
    hover = canvas(size)
    ring = overlay(size - 2 * (margin - 1), radius=6, ring_width=2.4, glow=60)
    hover.alpha_composite(ring, (s(margin - 1), s(margin - 1)))
    return [save_png(reduce(empty, (size, size)), root, "gui/checkbox/1.png"),
            save_png(reduce(hover, (size, size)), root, "gui/checkbox/2.png"),
            save_png(reduce(checked, (size, size)), root, "gui/checkbox/3.png")]


def editboxes(root):
    size = 16
    normal = panel(size, (226, 232, 227), FIELD, radius=2.5, outline=(70, 88, 80), outline_width=2,
                   highlight=False)
    focused = panel(size, (240, 236, 224), (255, 255, 252), radius=2.5, outline=ACCENT, outline_width=2,
                    highlight=False)
    return [save_png(reduce(normal, (size, size)), root, "gui/editbox/1.png"),
            save_png(reduce(focused, (size, size)), root, "gui/editbox/2.png")]


def knob(size, ring):
    image = canvas(size)
    draw = ImageDraw.Draw(image)
    c = s(size / 2)
    r = s(size / 2 - 2.5)
    # Shadow, outline, gradient face, highlight.
    draw.ellipse((c - r + s(0.8), c - r + s(1.6), c + r + s(0.8), c + r + s(1.6)), fill=(0, 0, 0, 70))
    draw.ellipse((c - r, c - r, c + r, c + r), fill=(ACCENT if ring else OUTLINE) + (255,))
    inner = r - s(2.6)
    mask = Image.new("L", image.size, 0)
    ImageDraw.Draw(mask).ellipse((c - inner, c - inner, c + inner, c + inner), fill=255)
    top, bottom = (SURFACE_TOP, SURFACE_BOTTOM) if not ring else ((255, 248, 232), (232, 214, 176))
    paste_masked(image, vertical_gradient(image.size, top, bottom), mask)
    dot = s(2.6)
    draw.ellipse((c - dot, c - dot, c + dot, c + dot), fill=OUTLINE + (150,))
    return image


def slider(root):
    size = 64
    image = canvas(size)
    # The track: a rounded groove across the top half, its ends inside the caps.
    groove_top, groove_bottom = 11.0, 21.0
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((s(4), s(groove_top), s(60) - 1, s(groove_bottom) - 1), radius=s(5),
                           fill=OUTLINE + (255,))
    inner = rounded_mask(image.size, (s(6.2), s(groove_top + 2.2), s(57.8) - 1, s(groove_bottom - 2.2) - 1), s(3))
    paste_masked(image, vertical_gradient(image.size, (92, 110, 101), (150, 166, 157)), inner)
    image.alpha_composite(knob(32, ring=False), (0, s(32)))
    image.alpha_composite(knob(32, ring=True), (s(32), s(32)))
    return [save_png(reduce(image, (size, size)), root, "gui/slider/1.png")]


# Where the frame pieces are read from the 128 x 128 window skin, in texels (x0, x1, y0, y1), with
# the texture coordinates the window uses for them.
FRAME = {
    "left": (64, 80, 64, 96),         # u 0.51-0.625, v 0.51-0.74
    "right": (80, 96, 64, 96),        # u 0.626-0.75, v 0.51-0.74
    "bottom_left": (64, 80, 96, 112),   # u 0.51-0.625, v 0.76-0.875
    "bottom_right": (80, 96, 96, 112),  # u 0.626-0.75, v 0.76-0.875
    "bottom": (64, 96, 112, 128),     # u 0.51-0.74, v 0.876-1.0
}


def window(root):
    size = 128
    half = 64
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    frame_colour = SURFACE_BOTTOM + (255,)
    dark = OUTLINE + (255,)

    # The title bar, 64 texels high (drawn 32 pixels high): rounded outer corners, a gradient face
    # and a dark line under it where the client area begins.
    def bar(left_round, right_round):
        big = Image.new("RGBA", (half * SS, half * SS), (0, 0, 0, 0))
        r = s(14)
        w = half * SS
        extend_l = 0 if left_round else r * 2
        extend_r = 0 if right_round else r * 2
        box = (-extend_l, s(1), w - 1 + extend_r, w + r * 2)
        ImageDraw.Draw(big).rounded_rectangle(box, radius=r, fill=dark)
        inner = (-extend_l + s(4 if left_round else 0), s(4.5), w - 1 + extend_r - s(4 if right_round else 0),
                 w + r * 2)
        paste_masked(big, vertical_gradient(big.size, SURFACE_TOP, (178, 194, 184)),
                     rounded_mask(big.size, inner, r - s(3)))
        draw = ImageDraw.Draw(big)
        draw.line([(0, s(6)), (w, s(6))], fill=HIGHLIGHT + (120,), width=s(1.2))
        draw.rectangle((0, s(60), w, w), fill=dark)
        if left_round:
            draw.rectangle((0, s(40), s(4) - 1, w), fill=dark)
        if right_round:
            draw.rectangle((w - s(4), s(40), w, w), fill=dark)
        return reduce(big, (half, half))

    image.alpha_composite(bar(True, False), (0, 0))
    image.alpha_composite(bar(False, False), (0, half))
    image.alpha_composite(bar(False, True), (half, 0))

    # The frame pieces: a dark outer line (about one screen pixel: the pieces are drawn 4 pixels
    # wide from 16 texels) around the frame colour.
    draw = ImageDraw.Draw(image)
    x0, x1, y0, y1 = FRAME["left"]
    draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=frame_colour)
    draw.rectangle((x0, y0, x0 + 4, y1 - 1), fill=dark)
    x0, x1, y0, y1 = FRAME["right"]
    draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=frame_colour)
    draw.rectangle((x1 - 4, y0, x1 - 1, y1 - 1), fill=dark)
    x0, x1, y0, y1 = FRAME["bottom_left"]
    draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=frame_colour)
    draw.rectangle((x0, y0, x0 + 4, y1 - 1), fill=dark)
    draw.rectangle((x0, y1 - 4, x1 - 1, y1 - 1), fill=dark)
    x0, x1, y0, y1 = FRAME["bottom_right"]
    draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=frame_colour)
    draw.rectangle((x1 - 4, y0, x1 - 1, y1 - 1), fill=dark)
    draw.rectangle((x0, y1 - 4, x1 - 1, y1 - 1), fill=dark)
    x0, x1, y0, y1 = FRAME["bottom"]
    draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=frame_colour)
    draw.rectangle((x0, y1 - 4, x1 - 1, y1 - 1), fill=dark)
    return [save_png(image, root, "gui/window/window.png")]


def make(root):
    return buttons(root) + checkboxes(root) + editboxes(root) + slider(root) + window(root)
