"""The full-size panel pictures: the main menu background "gui/logo_menu.png" (designed for the
640 x 480 screen, stored 1024 x 1024) and the hint window "gui/hint.png" (designed for 440 x 200,
stored 512 x 256). Textures need power-of-two sides; both are drawn stretched over their panels, so
each picture is laid out in screen units and resampled to its stored size.

The menu's buttons lie at x 245..395, y 150..410; that column is kept calm behind a soft dark
panel. Noise for dithering and the skyline come from fixed seeds, so every run gives the same
bytes."""

import random

from PIL import Image, ImageChops, ImageDraw

from common import (ACCENT, NIGHT_HORIZON, NIGHT_TOP, OUTLINE, SANS_BOLD, blur, font, lerp,
                    paste_masked, reduce, rounded_mask, save_png, vertical_gradient)

SCREEN = (640, 480)
K = 2  # drawing units per screen unit


def k(v):
    return int(round(v * K))


def dither(image, seed, amount=3):
    """Adds a little fixed noise so the long gradients do not band once stretched."""
    rng = random.Random(seed)
    noise = Image.frombytes("L", image.size, rng.randbytes(image.width * image.height))
    noise = noise.point(lambda v: 128 + (v * (2 * amount + 1)) // 256 - amount)
    rgb = image.convert("RGB")
    grey = Image.merge("RGB", (noise, noise, noise))
    return ImageChops.add(rgb, grey, scale=1.0, offset=-128)


def skyline(draw, rng, base, low, high, colour, windows=None, window_rng=None):
    x = -k(10)
    while x < k(660):
        w = k(rng.randint(22, 58))
        h = k(rng.randint(low, high))
        top = base - h
        draw.rectangle((x, top, x + w, k(480)), fill=colour)
        roll = rng.random()
        if roll < 0.18:
            # An antenna.
            ax = x + w // 2
            draw.rectangle((ax - K // 2, top - k(rng.randint(10, 24)), ax + K // 2, top), fill=colour)
        elif roll < 0.30:
            # A water tank on legs.
            tx = x + w // 4
            draw.rectangle((tx, top - k(12), tx + k(12), top - k(5)), fill=colour)
            draw.rectangle((tx + k(2), top - k(5), tx + k(3), top), fill=colour)
            draw.rectangle((tx + k(9), top - k(5), tx + k(10), top), fill=colour)
        if windows is not None:
            for wy in range(top + k(8), k(470), k(9)):
                for wx in range(x + k(5), x + w - k(5), k(8)):
                    if window_rng.random() < 0.09:
                        warm = window_rng.randint(0, 40)
                        windows.rectangle((wx, wy, wx + k(3), wy + k(4)),
                                          fill=(230, 170 + warm, 90 + warm, window_rng.randint(120, 220)))
        x += w + k(rng.randint(0, 6))


def beam(size, origin, angle_deg, spread_deg, length, alpha):
    import math
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    ox, oy = origin
    a0 = math.radians(angle_deg - spread_deg / 2)
    a1 = math.radians(angle_deg + spread_deg / 2)
    points = [(ox, oy), (ox + length * math.cos(a0), oy - length * math.sin(a0)),
              (ox + length * math.cos(a1), oy - length * math.sin(a1))]
    ImageDraw.Draw(layer).polygon(points, fill=(210, 230, 215, alpha))
    # Fade along the beam: strongest at its foot.
    fade = Image.radial_gradient("L").resize((int(length * 2), int(length * 2)))
    mask = Image.new("L", size, 255)
    mask.paste(fade, (int(ox - length), int(oy - length)))
    mask = Image.eval(mask, lambda v: 255 - v)
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    return blur(layer, k(6))


def logo_menu(root):
    size = (k(SCREEN[0]), k(SCREEN[1]))
    horizon = k(360)
    sky = vertical_gradient((size[0], horizon), NIGHT_TOP, NIGHT_HORIZON)
    image = Image.new("RGBA", size, NIGHT_HORIZON + (255,))
    image.paste(sky, (0, 0))
    low_sky = vertical_gradient((size[0], size[1] - horizon), NIGHT_HORIZON, (64, 84, 66))
    image.paste(low_sky, (0, horizon))

    # The moon with its halo, high on the right.
    glow = Image.new("RGBA", size, (0, 0, 0, 0))
    mx, my = k(560), k(196)
    ImageDraw.Draw(glow).ellipse((mx - k(70), my - k(70), mx + k(70), my + k(70)), fill=(190, 214, 196, 70))
    image.alpha_composite(blur(glow, k(28)))
    moon = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(moon).ellipse((mx - k(22), my - k(22), mx + k(22), my + k(22)), fill=(230, 236, 222, 255))
    ImageDraw.Draw(moon).ellipse((mx - k(10), my - k(26), mx + k(30), my + k(14)), fill=(0, 0, 0, 0))
    image.alpha_composite(blur(moon, K * 0.6))

    # Two searchlights sweeping the sky from behind the city, away from the button column.
    image.alpha_composite(beam(size, (k(70), k(470)), 64, 7, k(460), 34))
    image.alpha_composite(beam(size, (k(600), k(470)), 118, 6, k(420), 28))

    # The city: a pale far row, then the dark near row with its lit windows.
    rng = random.Random(1729)
    far = Image.new("RGBA", size, (0, 0, 0, 0))
    far_lights = Image.new("RGBA", size, (0, 0, 0, 0))
    skyline(ImageDraw.Draw(far), rng, k(392), 30, 92, (30, 50, 42, 255), ImageDraw.Draw(far_lights),
            random.Random(42))
    far_lights.putalpha(ImageChops.multiply(far_lights.getchannel("A"), far.getchannel("A")).point(lambda v: v // 3))
    image.alpha_composite(blur(far, K * 0.8))
    image.alpha_composite(far_lights)
    near = Image.new("RGBA", size, (0, 0, 0, 0))
    lights = Image.new("RGBA", size, (0, 0, 0, 0))
    skyline(ImageDraw.Draw(near), rng, k(440), 20, 70, (9, 17, 14, 255), ImageDraw.Draw(lights), random.Random(99))
    image.alpha_composite(near)
    lights.putalpha(ImageChops.multiply(lights.getchannel("A"), near.getchannel("A")))
    image.alpha_composite(blur(lights, K * 1.5))
    image.alpha_composite(lights)
    ground = vertical_gradient((size[0], k(40)), (8, 14, 12, 255), (3, 6, 5, 255))
    image.alpha_composite(ground, (0, k(440)))

    # The calm column behind the Game, Options and Quit buttons.
    column = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(column).rounded_rectangle((k(222), k(132), k(418), k(428)), radius=k(14),
                                             fill=(4, 12, 9, 150))
    image.alpha_composite(blur(column, k(5)))
    frame = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(frame).rounded_rectangle((k(224), k(134), k(416), k(426)), radius=k(12),
                                            outline=(150, 176, 160, 60), width=K)
    image.alpha_composite(frame)

    # A gentle vignette.
    vignette = Image.radial_gradient("L").resize(size)
    vignette = vignette.point(lambda v: max(0, v - 170) * 120 // 85)
    dark = Image.new("RGBA", size, (0, 0, 0, 255))
    dark.putalpha(vignette)
    image.alpha_composite(dark)

    # The title, with a shadow and a thin amber rule under it.
    title_font = font(SANS_BOLD, k(50))
    text = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(text)
    first, second = "SHADOW", "ACTION"
    gap = k(16)
    w1 = draw.textlength(first, font=title_font)
    w2 = draw.textlength(second, font=title_font)
    left = (size[0] - (w1 + gap + w2)) / 2
    baseline = k(100)
    shadow = Image.new("RGBA", size, (0, 0, 0, 0))
    sd = ImageDraw.Draw(shadow)
    sd.text((left + k(2), baseline + k(3)), first, font=title_font, fill=(0, 0, 0, 200), anchor="ls")
    sd.text((left + w1 + gap + k(2), baseline + k(3)), second, font=title_font, fill=(0, 0, 0, 200), anchor="ls")
    image.alpha_composite(blur(shadow, k(3)))
    draw.text((left, baseline), first, font=title_font, fill=(234, 240, 232, 255), anchor="ls")
    draw.text((left + w1 + gap, baseline), second, font=title_font, fill=ACCENT + (255,), anchor="ls")
    image.alpha_composite(text)
    rule = Image.new("RGBA", size, (0, 0, 0, 0))
    rd = ImageDraw.Draw(rule)
    rd.rectangle((left, baseline + k(12), left + w1 + gap + w2, baseline + k(13.5)), fill=ACCENT + (200,))
    image.alpha_composite(rule)

    out = dither(image, 7).resize((1024, 1024), Image.LANCZOS)
    return [save_png(out, root, "gui/logo_menu.png")]


def hint(root):
    size = (k(440) * 2, k(200) * 2)  # drawn finer than the other pictures: it is small
    u = 2 * K  # drawing units per screen unit here
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(image).rounded_rectangle((0, 0, size[0] - 1, size[1] - 1), radius=14 * u,
                                            fill=OUTLINE + (255,))
    face = rounded_mask(size, (2 * u, 2 * u, size[0] - 1 - 2 * u, size[1] - 1 - 2 * u), 12 * u)
    paste_masked(image, vertical_gradient(size, (244, 241, 228), (222, 226, 212)), face)
    # A thin amber inner line and small corner studs.
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((7 * u, 7 * u, size[0] - 1 - 7 * u, size[1] - 1 - 7 * u), radius=8 * u,
                           outline=ACCENT + (210,), width=int(1.2 * u))
    for cx, cy in ((7, 7), (433, 7), (7, 193), (433, 193)):
        r = 2.6 * u
        draw.ellipse((cx * u - r, cy * u - r, cx * u + r, cy * u + r), fill=OUTLINE + (255,))
    return [save_png(reduce(image, (512, 256)), root, "gui/hint.png")]


def make(root):
    return logo_menu(root) + hint(root)
