"""The character atlases: "player/player_default_tex.png" (the player, also the animation editor's
figure) and "player/npc_default_tex.png" (the enemies).

Each atlas is 512 x 512, a 4 x 4 grid of 128-pixel cells. A body part's drawing outline (in metres,
local to the part, y down) is stretched over its rectangle of the grid, corner to corner:

    head        x 0-256,   y 0-256    outline x -0.3..0.3,  y -0.3..0.3
    torso       x 256-384, y 0-256    outline x -0.36..0.36, y -1.04737..0.72
    front foot  x 384-512, y 0-128    outline x -0.15..0.45, y -0.3..0.1
    back foot   x 384-512, y 128-256
    upper arms  back x 0-128, front x 128-256, y 256-384   outline x -0.125..0.125, y -0.35..0.35
    thighs      back x 256-384, front x 384-512, y 256-384  trapezoid, 0.6 wide on top, 0.4 below
    forearms    back x 0-128, front x 128-256, y 384-512   outline x -0.125..0.125, y -0.3..0.3
    shins       back x 256-384, front x 384-512, y 384-512  outline x -0.2..0.2, y -0.4..0.4

Every part faces right (+x) with the top of its rectangle toward its parent joint. The art is drawn
in metres on a canvas of the outline's own proportions and resampled into its rectangle, so it
looks right once the game stretches it back. The thigh's trapezoid reaches its square through two
triangles split on the top-left to bottom-right diagonal; its art is warped through those same two
affine maps. Every rectangle keeps 4 transparent texels along its edges, since filtering and
mipmaps bleed and the front arm is drawn with wrapping addressing.

Limbs end in rounded caps that run past their pivots; a parent limb is drawn over its child, so its
cap hides the joint when it bends. The caps that lie over the torso carry no outline, so a turning
arm or leg joins the body without a seam. Back limbs are drawn a shade darker than front ones."""

from PIL import Image, ImageChops, ImageDraw

from common import SS, save_png

R = 1600  # canvas pixels per metre
CELL = 128
ATLAS = 512
GUTTER = 4
LINE = 0.013  # outline width, m

# Rectangles of the grid (pixels) and outlines (metres: x0, y0, x1, y1).
HEAD_RECT = (0, 0, 256, 256)
TORSO_RECT = (256, 0, 384, 256)
FRONT_FOOT_RECT = (384, 0, 512, 128)
BACK_FOOT_RECT = (384, 128, 512, 256)
BACK_UPPER_ARM_RECT = (0, 256, 128, 384)
FRONT_UPPER_ARM_RECT = (128, 256, 256, 384)
BACK_THIGH_RECT = (256, 256, 384, 384)
FRONT_THIGH_RECT = (384, 256, 512, 384)
BACK_FOREARM_RECT = (0, 384, 128, 512)
FRONT_FOREARM_RECT = (128, 384, 256, 512)
BACK_SHIN_RECT = (256, 384, 384, 512)
FRONT_SHIN_RECT = (384, 384, 512, 512)

HEAD_BOX = (-0.3, -0.3, 0.3, 0.3)
TORSO_BOX = (-0.36, -1.04737, 0.36, 0.72)
FOOT_BOX = (-0.15, -0.3, 0.45, 0.1)
UPPER_ARM_BOX = (-0.125, -0.35, 0.125, 0.35)
FOREARM_BOX = (-0.125, -0.3, 0.125, 0.3)
THIGH_BOX = (-0.3, -0.5, 0.3, 0.5)
THIGH_OUTLINE = [(-0.3, -0.5), (0.3, -0.5), (0.2, 0.5), (-0.2, 0.5)]
SHIN_BOX = (-0.2, -0.4, 0.2, 0.4)

# Joints in part coordinates.
NECK_ON_HEAD = (0.0, 0.3)
NECK_ON_TORSO = (0.0, -0.7)
SHOULDER_ON_TORSO = (0.0, -0.52222)
HIP_ON_TORSO = (0.0, 0.5)
SHOULDER_ON_ARM = (0.0, -0.28889)
ELBOW_ON_UPPER_ARM = (0.0, 0.3)
ELBOW_ON_FOREARM = (0.0, -0.25)
HIP_ON_THIGH = (0.0, -0.25)
KNEE_ON_THIGH = (0.0, 0.35)
KNEE_ON_SHIN = (0.0, -0.35)
ANKLE_ON_SHIN = (0.0, 0.25)
ANKLE_ON_FOOT = (0.0, -0.25)

INK = (14, 14, 18)
BACK_SHADE = 0.78  # back limbs are this much darker


class Outfit:
    def __init__(self, **colours):
        self.__dict__.update(colours)


PLAYER = Outfit(
    skin=(226, 176, 140), skin_shadow=(186, 132, 100), hair=(40, 31, 28), hair_light=(74, 60, 52),
    coat=(86, 89, 97), coat_light=(122, 126, 135), coat_dark=(58, 60, 67), shirt=(236, 236, 230),
    tie=(120, 30, 36), trousers=(44, 44, 52), trousers_light=(68, 68, 80), shoe=(22, 22, 25),
    shoe_light=(70, 70, 78), sole=(12, 12, 14), eye=(30, 26, 30), lip=(170, 104, 92))

GUARD = Outfit(
    skin=(208, 154, 116), skin_shadow=(168, 114, 84), hair=(82, 58, 38), hair_light=(110, 80, 54),
    uniform=(104, 112, 58), uniform_light=(134, 142, 78), uniform_dark=(72, 78, 38), cap=(84, 92, 46),
    visor=(24, 26, 18), belt=(62, 42, 26), buckle=(196, 170, 90), boot=(108, 68, 36),
    boot_light=(146, 98, 56), sole=(34, 24, 18), eye=(30, 26, 30), lip=(150, 92, 78), patch=(190, 60, 40))


class Canvas:
    """A drawing surface in part metres. Shapes go to a fill layer; those with an outline also go,
    widened by the outline width, to an ink layer drawn behind the fills."""

    def __init__(self, box):
        self.x0, self.y0, self.x1, self.y1 = box
        self.size = (int(round((self.x1 - self.x0) * R)), int(round((self.y1 - self.y0) * R)))
        self.ink = Image.new("L", self.size, 0)
        self.fill = Image.new("RGBA", self.size, (0, 0, 0, 0))
        self.ink_draw = ImageDraw.Draw(self.ink)
        self.fill_draw = ImageDraw.Draw(self.fill)

    def p(self, x, y):
        return ((x - self.x0) * R, (y - self.y0) * R)

    def pts(self, points):
        return [self.p(x, y) for x, y in points]

    def polygon(self, points, colour, outline=True):
        pts = self.pts(points)
        if outline:
            # The shape widened by the outline width: filled, and stroked along its edge.
            self.ink_draw.polygon(pts, fill=255)
            self.ink_draw.line(pts + [pts[0], pts[1]], fill=255, width=int(round(2 * LINE * R)), joint="curve")
        self.fill_draw.polygon(pts, fill=colour + (255,))

    def ellipse(self, cx, cy, rx, ry, colour, outline=True):
        if outline:
            e = (rx + LINE, ry + LINE)
            self.ink_draw.ellipse(self._box(cx, cy, *e), fill=255)
        self.fill_draw.ellipse(self._box(cx, cy, rx, ry), fill=colour + (255,))

    def line(self, points, colour, width):
        self.fill_draw.line(self.pts(points), fill=colour + (255,), width=max(1, int(width * R)), joint="curve")

    def dot(self, cx, cy, r, colour):
        self.fill_draw.ellipse(self._box(cx, cy, r, r), fill=colour + (255,))

    def _box(self, cx, cy, rx, ry):
        a = self.p(cx - rx, cy - ry)
        b = self.p(cx + rx, cy + ry)
        return (a[0], a[1], b[0], b[1])

    def image(self, shade=1.0, ink_fade=None):
        """The finished part: fills over ink, lit from the front (+x), `shade` for back limbs.
        `ink_fade` is a y (m) above which the outline fades out toward the top edge."""
        w, h = self.size
        # Front light: a horizontal ramp multiplied into the colours, 0.8 at the back, 1 in front.
        ramp = Image.new("L", (256, 1))
        ramp.putdata([int(204 + 51 * i / 255) for i in range(256)])
        ramp = ramp.resize((w, h), Image.BILINEAR)
        rgb = self.fill.convert("RGB")
        rgb = ImageChops.multiply(rgb, Image.merge("RGB", (ramp, ramp, ramp)))
        if shade != 1.0:
            level = int(255 * shade)
            rgb = ImageChops.multiply(rgb, Image.new("RGB", (w, h), (level, level, level)))
        ink = self.ink
        if ink_fade is not None:
            top, full = ink_fade
            fade = Image.new("L", (1, h), 0)
            for y in range(h):
                m = self.y0 + y / R
                t = 0.0 if m <= top else 1.0 if m >= full else (m - top) / (full - top)
                fade.putpixel((0, y), int(255 * t))
            ink = ImageChops.multiply(ink, fade.resize((w, h)))
        out = Image.new("RGBA", (w, h), INK + (0,))
        out.putalpha(ink)
        body = rgb.convert("RGBA")
        body.putalpha(self.fill.getchannel("A"))
        out.alpha_composite(body)
        return out


def limb(top, top_hw, top_round, bottom, bottom_hw, bottom_round, front=0.0, back=0.0, steps=24):
    """The outline of a vertical limb from y `top` to `bottom` with elliptic end caps (`*_round`
    tall) and straight sides, optionally bulging by `front` (+x) and `back` (-x) at mid length."""
    import math

    pts = []
    a = top + top_round
    b = bottom - bottom_round
    for i in range(steps + 1):  # top cap, left to right
        t = math.pi + math.pi * i / steps
        pts.append((top_hw * math.cos(t), a + top_round * math.sin(t)))
    for i in range(1, 8):  # right side
        s = i / 8
        bulge = front * math.sin(math.pi * s)
        pts.append((top_hw + (bottom_hw - top_hw) * s + bulge, a + (b - a) * s))
    for i in range(steps + 1):  # bottom cap, right to left
        t = math.pi * i / steps
        pts.append((bottom_hw * math.cos(t), b + bottom_round * math.sin(t)))
    for i in range(1, 8):  # left side, bottom to top
        s = 1 - i / 8
        bulge = back * math.sin(math.pi * s)
        pts.append((-(top_hw + (bottom_hw - top_hw) * s) - bulge, a + (b - a) * s))
    return pts


# ---- the parts -------------------------------------------------------------------------------


def head(o, guard):
    c = Canvas(HEAD_BOX)
    # Neck down to the pivot at the bottom centre; the collar hides where it meets the body.
    c.polygon([(-0.075, 0.02), (0.06, 0.02), (0.065, 0.272), (-0.08, 0.272)], o.skin_shadow)
    # Skull and face in profile, looking to +x.
    c.ellipse(-0.015, -0.065, 0.185, 0.2, o.skin)
    c.polygon([(0.06, -0.12), (0.175, -0.06), (0.205, -0.005), (0.17, 0.01), (0.175, 0.055),
               (0.163, 0.095), (0.15, 0.128), (0.118, 0.15), (0.07, 0.158), (0.02, 0.158), (-0.03, 0.138),
               (-0.06, 0.1), (-0.02, -0.1)], o.skin)
    c.polygon([(0.15, -0.06), (0.215, 0.0), (0.168, 0.012)], o.skin)  # the nose
    # Ear, eye, brow, mouth.
    c.ellipse(-0.04, -0.02, 0.035, 0.05, o.skin_shadow, outline=False)
    c.line([(-0.045, -0.045), (-0.03, -0.02), (-0.045, 0.0)], o.skin, 0.01)
    c.dot(0.11, -0.055, 0.019, o.eye)
    c.line([(0.07, -0.1), (0.14, -0.095)], o.hair if not guard else o.hair, 0.016)
    c.line([(0.12, 0.085), (0.165, 0.08)], o.lip, 0.012)
    if guard:
        # Short hair at the back under the cap, then the cap with its visor to the front.
        c.polygon([(-0.2, -0.1), (-0.12, -0.16), (-0.06, -0.12), (-0.1, 0.02), (-0.19, 0.03)], o.hair)
        c.polygon([(-0.2, -0.12), (-0.19, -0.22), (-0.1, -0.265), (0.05, -0.272), (0.15, -0.235), (0.18, -0.14),
                   (-0.2, -0.12)], o.cap)
        c.polygon([(-0.205, -0.15), (0.19, -0.15), (0.19, -0.115), (-0.205, -0.11)], o.uniform_dark)
        c.polygon([(0.12, -0.15), (0.27, -0.125), (0.265, -0.1), (0.12, -0.11)], o.visor)
        c.ellipse(0.09, -0.2, 0.025, 0.025, o.buckle, outline=False)  # cap badge
    else:
        # Dark hair over the top and back, cut above the ear; a short sideburn.
        c.polygon([(-0.215, -0.05), (-0.2, -0.18), (-0.12, -0.255), (0.0, -0.272), (0.1, -0.25), (0.17, -0.2),
                   (0.19, -0.13), (0.12, -0.15), (0.04, -0.14), (-0.02, -0.08), (-0.03, -0.05), (-0.09, -0.06),
                   (-0.12, 0.04), (-0.19, 0.06)], o.hair)
        c.line([(-0.12, -0.232), (0.06, -0.255)], o.hair_light, 0.014)
        c.polygon([(-0.01, -0.09), (0.02, -0.1), (0.015, -0.02), (-0.005, -0.02)], o.hair, outline=False)
    return c.image()


def torso(o, guard):
    c = Canvas(TORSO_BOX)
    # Profile of the chest toward +x, back toward -x; the top ends in a collar around the neck.
    if guard:
        jacket = [(-0.11, -0.76), (0.09, -0.76), (0.16, -0.66), (0.23, -0.5), (0.25, -0.3), (0.22, -0.05),
                  (0.21, 0.2), (0.2, 0.3), (-0.22, 0.3), (-0.21, 0.1), (-0.24, -0.2), (-0.25, -0.52),
                  (-0.21, -0.66)]
        # Trousers at the hips, under the belt; the thighs' tops continue them.
        c.polygon([(-0.215, 0.22), (0.2, 0.22), (0.205, 0.6), (-0.215, 0.6)], o.uniform_dark)
        c.polygon(jacket, o.uniform)
        c.polygon([(-0.225, 0.2), (0.215, 0.2), (0.215, 0.3), (-0.225, 0.3)], o.belt)
        c.polygon([(0.12, 0.205), (0.2, 0.205), (0.2, 0.295), (0.12, 0.295)], o.buckle, outline=False)
        # Collar, breast pocket and a seam down the front.
        c.polygon([(-0.1, -0.76), (0.09, -0.76), (0.13, -0.68), (0.02, -0.64), (-0.12, -0.68)], o.uniform_dark)
        c.polygon([(0.05, -0.42), (0.2, -0.42), (0.2, -0.3), (0.05, -0.3)], o.uniform_light, outline=False)
        c.line([(0.05, -0.42), (0.2, -0.42)], o.uniform_dark, 0.02)
        c.line([(0.16, -0.62), (0.19, 0.19)], o.uniform_dark, 0.014)
        for y in (-0.5, -0.2, 0.05):
            c.dot(0.17, y, 0.017, o.buckle)
        c.line([(-0.2, -0.6), (-0.05, -0.63)], o.uniform_light, 0.02)  # shoulder strap
    else:
        coat = [(-0.12, -0.77), (0.08, -0.78), (0.17, -0.66), (0.235, -0.48), (0.235, -0.25), (0.205, 0.0),
                (0.22, 0.3), (0.245, 0.62), (-0.255, 0.64), (-0.225, 0.3), (-0.23, -0.1), (-0.26, -0.5),
                (-0.22, -0.68)]
        c.polygon(coat, o.coat)
        # Shirt and tie at the open front of the collar.
        c.polygon([(0.02, -0.74), (0.1, -0.75), (0.16, -0.62), (0.1, -0.5)], o.shirt, outline=False)
        c.polygon([(0.09, -0.69), (0.12, -0.69), (0.145, -0.52), (0.115, -0.47)], o.tie, outline=False)
        # Lapel and turned-up collar.
        c.polygon([(-0.13, -0.79), (0.02, -0.8), (0.05, -0.72), (0.11, -0.45), (0.06, -0.44), (-0.06, -0.68),
                   (-0.15, -0.7)], o.coat_light)
        c.line([(0.11, -0.45), (0.2, -0.02)], o.coat_dark, 0.014)
        for y in (-0.3, -0.12, 0.06):
            c.dot(0.17, y, 0.016, o.coat_dark)
        # Belt of the coat, a pocket flap and the back seam.
        c.polygon([(-0.23, 0.1), (0.21, 0.1), (0.215, 0.17), (-0.228, 0.17)], o.coat_dark, outline=False)
        c.line([(-0.02, 0.33), (0.17, 0.33)], o.coat_dark, 0.016)
        c.line([(-0.2, 0.2), (-0.22, 0.6)], o.coat_dark, 0.012)
    return c.image()


def upper_arm(o, guard, shade):
    c = Canvas(UPPER_ARM_BOX)
    sleeve = o.uniform if guard else o.coat
    light = o.uniform_light if guard else o.coat_light
    # The cap over the shoulder reaches the top gutter; the elbow end runs past the elbow pivot.
    c.polygon(limb(-0.318, 0.1, 0.085, 0.305, 0.086, 0.05, front=0.004, back=0.002), sleeve)
    c.line([(0.06, -0.2), (0.07, 0.22)], light, 0.018)
    if guard:
        c.polygon([(-0.06, -0.2), (0.06, -0.2), (0.06, -0.09), (-0.06, -0.09)], o.patch, outline=False)
    return c.image(shade, ink_fade=(-0.33, -0.2))


def forearm(o, guard, shade):
    c = Canvas(FOREARM_BOX)
    sleeve = o.uniform if guard else o.coat
    light = o.uniform_light if guard else o.coat_light
    # Sleeve from past the elbow down to the cuff, then the fist at the bottom.
    c.ellipse(0.005, 0.188, 0.086, 0.066, o.skin)
    c.ellipse(0.062, 0.175, 0.032, 0.038, o.skin_shadow, outline=False)  # the thumb
    c.polygon(limb(-0.266, 0.088, 0.03, 0.13, 0.085, 0.012), sleeve)
    c.line([(0.055, -0.2), (0.055, 0.1)], light, 0.016)
    if not guard:
        c.polygon([(-0.085, 0.105), (0.085, 0.105), (0.085, 0.13), (-0.085, 0.13)], o.shirt, outline=False)
    c.line([(-0.05, 0.235), (0.03, 0.245)], o.skin_shadow, 0.01)
    return c.image(shade, ink_fade=(-0.285, -0.24))


def thigh(o, guard, shade):
    c = Canvas(THIGH_BOX)
    cloth = o.uniform_dark if guard else o.trousers
    light = o.uniform if guard else o.trousers_light
    # A round cap around the hip pivot, tapering to the knee, whose end covers the bent knee.
    c.polygon(limb(-0.455, 0.18, 0.2, 0.44, 0.13, 0.12, front=0.015), cloth)
    c.line([(0.1, -0.2), (0.085, 0.3)], light, 0.022)
    if not guard:
        # The coat's skirt swings with the leg; its hem meets the body's coat.
        # The coat's skirt wraps the top of the leg, a little wider than the trousers, so it
        # swings with the leg without a corner standing off it.
        c.polygon(limb(-0.455, 0.215, 0.2, -0.1, 0.2, 0.05), o.coat)
        c.line([(-0.17, -0.3), (-0.175, -0.13)], o.coat_dark, 0.012)
    return c.image(shade, ink_fade=(-0.46, -0.3))


def shin(o, guard, shade):
    c = Canvas(SHIN_BOX)
    if guard:
        # Trousers tucked into a tall boot shaft.
        c.polygon(limb(-0.37, 0.12, 0.03, 0.1, 0.1, 0.02, front=0.01), o.uniform_dark)
        c.polygon(limb(0.0, 0.125, 0.02, 0.35, 0.11, 0.05), o.boot)
        c.line([(0.07, 0.04), (0.075, 0.31)], o.boot_light, 0.018)
        c.line([(-0.12, 0.03), (0.125, 0.03)], o.sole, 0.012)
    else:
        c.polygon(limb(-0.37, 0.125, 0.03, 0.34, 0.105, 0.03, back=0.012), o.trousers)
        c.line([(0.065, -0.3), (0.06, 0.3)], o.trousers_light, 0.018)
    return c.image(shade, ink_fade=(-0.375, -0.3))


def foot(o, guard, shade):
    c = Canvas(FOOT_BOX)
    upper = o.boot if guard else o.shoe
    light = o.boot_light if guard else o.shoe_light
    # Heel at the back, toes to +x, the sole on the collision box's bottom edge.
    top = -0.25 if guard else -0.16
    c.polygon([(-0.11, top), (0.06, top), (0.13, -0.09), (0.31, -0.07), (0.38, -0.045), (0.405, -0.005),
               (0.405, 0.04), (-0.11, 0.04)], upper)
    c.polygon([(-0.112, 0.03), (0.405, 0.03), (0.4, 0.068), (-0.112, 0.068)], o.sole)
    c.line([(0.16, -0.07), (0.32, -0.05)], light, 0.016)
    c.line([(-0.1, 0.03), (0.4, 0.03)], light, 0.008)
    if not guard:
        c.line([(0.07, -0.12), (0.13, -0.085)], light, 0.01)  # laces
    return c.image(shade)


# ---- layout ----------------------------------------------------------------------------------


def _solve_affine(src, dst):
    """The affine map (a, b, c, d, e, f) taking the three points `src` onto `dst`:
    x' = a x + b y + c, y' = d x + e y + f."""
    (x0, y0), (x1, y1), (x2, y2) = src
    det = x0 * (y1 - y2) - y0 * (x1 - x2) + (x1 * y2 - x2 * y1)
    out = []
    for k in range(2):
        v0, v1, v2 = dst[0][k], dst[1][k], dst[2][k]
        a = (v0 * (y1 - y2) - y0 * (v1 - v2) + (v1 * y2 - v2 * y1)) / det
        b = (x0 * (v1 - v2) - v0 * (x1 - x2) + (x1 * v2 - x2 * v1)) / det
        c = (x0 * (y1 * v2 - y2 * v1) - y0 * (x1 * v2 - x2 * v1) + v0 * (x1 * y2 - x2 * y1)) / det
        out += [a, b, c]
    return tuple(out)


def _reduce(image, size):
    return image.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")


def place(atlas, image, rect):
    """Stretches a part drawn over its outline's bounding box onto its rectangle."""
    w, h = rect[2] - rect[0], rect[3] - rect[1]
    atlas.alpha_composite(_reduce(image, (w, h)), (rect[0], rect[1]))


def place_thigh(atlas, image, rect):
    """Warps the thigh drawing so that the game's two triangles (outline corners 0-1-2 and 0-2-3 on
    cell corners 0-1-2 and 0-2-3) show it undistorted."""
    size = CELL * SS
    corners = [(0, 0), (size, 0), (size, size), (0, size)]
    x0, y0 = THIGH_BOX[0], THIGH_BOX[1]
    canvas_pts = [((x - x0) * R, (y - y0) * R) for x, y in THIGH_OUTLINE]
    premultiplied = image.convert("RGBa")
    warped = Image.new("RGBa", (size, size), (0, 0, 0, 0))
    for tri in ((0, 1, 2), (0, 2, 3)):
        coeffs = _solve_affine([corners[i] for i in tri], [canvas_pts[i] for i in tri])
        piece = premultiplied.transform((size, size), Image.AFFINE, coeffs, resample=Image.BICUBIC)
        mask = Image.new("L", (size, size), 0)
        ImageDraw.Draw(mask).polygon([corners[i] for i in tri], fill=255)
        mask = mask.point(lambda v: 255 if v else 0)
        warped.paste(piece, (0, 0), mask)
    small = warped.resize((CELL, CELL), Image.LANCZOS).convert("RGBA")
    atlas.alpha_composite(small, (rect[0], rect[1]))


RECTS = [HEAD_RECT, TORSO_RECT, FRONT_FOOT_RECT, BACK_FOOT_RECT, BACK_UPPER_ARM_RECT, FRONT_UPPER_ARM_RECT,
         BACK_THIGH_RECT, FRONT_THIGH_RECT, BACK_FOREARM_RECT, FRONT_FOREARM_RECT, BACK_SHIN_RECT, FRONT_SHIN_RECT]


def clear_gutters(atlas):
    """Clears the 4 texels along every rectangle's edges; reports how much art that cut."""
    cut = 0
    for x0, y0, x1, y1 in RECTS:
        before = cut
        for y in range(y0, y1):
            for x in range(x0, x1):
                if x - x0 < GUTTER or x1 - 1 - x < GUTTER or y - y0 < GUTTER or y1 - 1 - y < GUTTER:
                    r, g, b, a = atlas.getpixel((x, y))
                    if a > 8:
                        cut += 1
                    atlas.putpixel((x, y), (0, 0, 0, 0))
        if cut > before:
            print("warning: the gutter of the rectangle at %d, %d cut %d texels of art" % (x0, y0, cut - before))
    return cut


def atlas(o, guard):
    out = Image.new("RGBA", (ATLAS, ATLAS), (0, 0, 0, 0))
    place(out, head(o, guard), HEAD_RECT)
    place(out, torso(o, guard), TORSO_RECT)
    place(out, foot(o, guard, 1.0), FRONT_FOOT_RECT)
    place(out, foot(o, guard, BACK_SHADE), BACK_FOOT_RECT)
    place(out, upper_arm(o, guard, BACK_SHADE), BACK_UPPER_ARM_RECT)
    place(out, upper_arm(o, guard, 1.0), FRONT_UPPER_ARM_RECT)
    place_thigh(out, thigh(o, guard, BACK_SHADE), BACK_THIGH_RECT)
    place_thigh(out, thigh(o, guard, 1.0), FRONT_THIGH_RECT)
    place(out, forearm(o, guard, BACK_SHADE), BACK_FOREARM_RECT)
    place(out, forearm(o, guard, 1.0), FRONT_FOREARM_RECT)
    place(out, shin(o, guard, BACK_SHADE), BACK_SHIN_RECT)
    place(out, shin(o, guard, 1.0), FRONT_SHIN_RECT)
    clear_gutters(out)
    return out


def make(root):
    return [save_png(atlas(PLAYER, False), root, "player/player_default_tex.png"),
            save_png(atlas(GUARD, True), root, "player/npc_default_tex.png")]
