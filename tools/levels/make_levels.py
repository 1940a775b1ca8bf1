#!/usr/bin/env python3
"""Makes the game's first levels: for each level its manifest (".lev"), blocks file (".blk"),
entity file (".ent") and the block textures they name, under the data tree. Deterministic: the
same sources give the same bytes. Every block is checked against the rules the game's loader
applies (convex, 3 to 8 vertices, clockwise on screen, the physics polygon checks, one trigger
flag per block, no trigger on a rigid block, text limits) before anything is written.

    python3 tools/levels/make_levels.py [--data DIR] [--preview DIR]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import textures  # noqa: E402

SOLID, LADDER, ALPHA_TEST, ALPHA_BLEND = 0x001, 0x002, 0x004, 0x008
BREAKABLE, RIGID = 0x010, 0x020
TRIGGER_ONCE, TRIGGER_MISSION, TRIGGER_HINT = 0x040, 0x080, 0x100
TRIGGERS = TRIGGER_ONCE | TRIGGER_MISSION | TRIGGER_HINT

PIXELS_PER_METRE = 20.0


class LevelError(Exception):
    pass


def check_polygon(vertices, where):
    """The checks the physics adapter applies to a block's outline (vertices minus their mean, in
    metres), plus clockwise order on screen."""
    n = len(vertices)
    if not 3 <= n <= 8:
        raise LevelError(f"{where}: {n} vertices")
    mx = sum(v[0] for v in vertices) / n
    my = sum(v[1] for v in vertices) / n
    p = [((x - mx) / PIXELS_PER_METRE, (y - my) / PIXELS_PER_METRE) for x, y in vertices]
    area2 = sum(p[i][0] * p[(i + 1) % n][1] - p[(i + 1) % n][0] * p[i][1] for i in range(n))
    if area2 <= 0:
        raise LevelError(f"{where}: not clockwise on screen")
    normals = []
    for i in range(n):
        ex, ey = p[(i + 1) % n][0] - p[i][0], p[(i + 1) % n][1] - p[i][1]
        if ex * ex + ey * ey <= 1.4210855e-14:
            raise LevelError(f"{where}: edge {i} too short")
        length = math.hypot(ex, ey)
        normals.append((ey / length, -ex / length))
    for i in range(n):
        for j in range(n):
            if j in (i, (i + 1) % n):
                continue
            d = normals[i][0] * (p[j][0] - p[i][0]) + normals[i][1] * (p[j][1] - p[i][1])
            if not d < -0.005:
                raise LevelError(f"{where}: not convex at edge {i}")
    for i in range(1, n):
        c = normals[i - 1][0] * normals[i][1] - normals[i - 1][1] * normals[i][0]
        if not math.asin(max(-1.0, min(1.0, c))) > 0.0349066:
            raise LevelError(f"{where}: edges {i - 1} and {i} nearly parallel")
    # Area-weighted centroid, as the physics library computes it.
    cx = cy = area = 0.0
    for i in range(n):
        a, b = p[i], p[(i + 1) % n]
        tri = 0.5 * (a[0] * b[1] - a[1] * b[0])
        area += tri
        cx += tri * (a[0] + b[0]) / 3.0
        cy += tri * (a[1] + b[1]) / 3.0
    cx, cy = cx / area, cy / area
    for i in range(n):
        for nx, ny in (normals[i - 1], normals[i]):
            if nx * (p[i][0] - cx) + ny * (p[i][1] - cy) - 0.04 < 0:
                raise LevelError(f"{where}: too thin for the physics core")


class Level:
    def __init__(self, name, mission="spmap"):
        self.name = name
        self.mission = mission
        self.blocks = []
        self.entities = []

    def block(self, vertices, texture, flags=0, props="", scale=(1.0, 1.0), rotation=0.0, offset=None):
        """A block whose texture is laid out in world space (seamless across blocks) unless an
        offset is given."""
        if texture not in textures.TEXTURES:
            raise LevelError(f"{self.name}: unknown texture {texture}")
        w, h = TEXTURE_SIZES[texture]
        n = len(vertices)
        mx = sum(v[0] for v in vertices) / n
        my = sum(v[1] for v in vertices) / n
        if offset is None:
            offset = (mx / (scale[0] * w), my / (scale[1] * h))
        self.blocks.append(dict(vertices=[(float(x), float(y)) for x, y in vertices], texture=texture, flags=flags,
                                props=props, u=offset[0], v=offset[1], sx=scale[0], sy=scale[1], rot=rotation))

    def rect(self, x0, y0, x1, y1, texture, flags=0, props="", scale=(1.0, 1.0), fit=None):
        """An upright rectangle, clockwise on screen from its top-left corner. fit "x", "y" or "xy"
        stretches the texture once over that side instead of tiling it."""
        w, h = TEXTURE_SIZES[texture]
        sx, sy = scale
        u = v = None
        if fit and "x" in fit:
            sx, u = (x1 - x0) / w, 0.5
        if fit and "y" in fit:
            sy, v = (y1 - y0) / h, 0.5
        offset = None
        if u is not None or v is not None:
            mx, my = (x0 + x1) / 2, (y0 + y1) / 2
            offset = (u if u is not None else mx / (sx * w), v if v is not None else my / (sy * h))
        self.block([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], texture, flags, props, (sx, sy), 0.0, offset)

    def hint(self, x0, x1, ground, text):
        self.rect(x0, ground - 100, x1, ground, "level/tex/trigger_hint.png", TRIGGER_HINT, "hint#" + text)

    def light(self, x, y, radius, r, g, b, a=255):
        self.entities.append(f"staticpointlight {x:f} {y:f} {radius:f} {r} {g} {b} {a}")

    def player(self, x, y):
        self.entities.insert(0, f"player {x:f} {y:f}")

    def check(self):
        for i, b in enumerate(self.blocks):
            where = f"{self.name} block {i + 1}"
            check_polygon(b["vertices"], where)
            triggers = bin(b["flags"] & TRIGGERS).count("1")
            if triggers > 1:
                raise LevelError(f"{where}: more than one trigger flag")
            if triggers and b["flags"] & RIGID:
                raise LevelError(f"{where}: trigger on a rigid block")
            if "#" in b["props"].replace("hint#", "", 1).replace("name#", "", 1) and b["flags"] & TRIGGER_HINT:
                raise LevelError(f"{where}: '#' inside a hint text")
            if len(b["props"]) > 1023 or "\n" in b["props"]:
                raise LevelError(f"{where}: property text")
            if b["flags"] & BREAKABLE and not b["flags"] & SOLID:
                raise LevelError(f"{where}: breakable without Solid is broken from the start")
        kinds = [b["flags"] for b in self.blocks]
        for need, label in ((SOLID, "solid"), (BREAKABLE, "breakable"), (RIGID, "rigid"), (LADDER, "ladder"),
                            (TRIGGER_HINT, "hint"), (TRIGGER_MISSION, "mission"), (ALPHA_BLEND, "blended")):
            if not any(f & need for f in kinds):
                raise LevelError(f"{self.name}: no {label} block")
        if not any(f == 0 for f in kinds):
            raise LevelError(f"{self.name}: no plain background block")
        if not any(e.startswith("staticpointlight") for e in self.entities):
            raise LevelError(f"{self.name}: no light")
        if not self.entities or not self.entities[0].startswith("player "):
            raise LevelError(f"{self.name}: the player record comes first")

    def write(self, data):
        folder = os.path.join(data, "level", self.name)
        os.makedirs(folder, exist_ok=True)
        base = f"level/{self.name}/{self.name}"
        with open(os.path.join(data, base + ".lev"), "w", newline="\n") as f:
            f.write(f"{base}.blk {base}.ent {self.mission}\n")
        with open(os.path.join(data, base + ".blk"), "w", newline="\n") as f:
            f.write(f"{len(self.blocks)}\n")
            for b in self.blocks:
                f.write(f"{b['texture']} {len(b['vertices'])}\n")
                f.write(f"{b['flags']} {b['props'] or '#'}\n")
                for x, y in b["vertices"]:
                    f.write(f"{x:f} {y:f}\n")
                f.write(f"{b['u']:f} {b['v']:f} {b['sx']:f} {b['sy']:f} {b['rot']:f}\n")
        with open(os.path.join(data, base + ".ent"), "w", newline="\n") as f:
            f.write(f"{len(self.entities)}\n")
            for e in self.entities:
                f.write(e + "\n")


TEXTURE_SIZES = {}

CONCRETE = "level/tex/concrete.png"
BRICKS = "level/tex/bricks.png"
METAL = "level/tex/metal_floor.png"
STONE = "level/tex/stone.png"
BOARDS = "level/tex/boards_cracked.png"
CRATE = "level/tex/crate.png"
LADDER_TEX = "level/tex/ladder.png"
FENCE = "level/tex/chain_fence.png"
GLASS = "level/tex/glass.png"
SKY = "level/tex/night_sky.png"
BEAM = "level/tex/steel_beam.png"
MISSION_TEX = "level/tex/trigger_mission.png"


def crate_block(level, x, y, size=40):
    level.rect(x, y - size, x + size, y, CRATE, RIGID, fit="xy")


def ladder_block(level, x, top, bottom):
    level.rect(x, top, x + 48, bottom, LADDER_TEX, LADDER | ALPHA_TEST, fit="x")


def test_level():
    """One room with every kind of block close together."""
    lv = Level("test_level")
    g = 500
    lv.rect(0, -100, 800, g, CONCRETE)
    lv.rect(800, -100, 1600, g, BRICKS)
    lv.rect(1300, g, 1400, 580, CONCRETE)                        # the pit's back wall
    lv.rect(300, 140, 428, 268, GLASS, ALPHA_BLEND, fit="xy")
    lv.rect(880, 372, 1136, g, FENCE, ALPHA_BLEND | ALPHA_TEST)
    ladder_block(lv, 1176, 200, g)
    lv.rect(-40, g, 1300, 640, METAL, SOLID)
    lv.rect(1400, g, 1640, 640, METAL, SOLID)
    lv.rect(1300, 580, 1400, 640, STONE, SOLID)
    lv.rect(1300, g, 1400, g + 12, BOARDS, SOLID | BREAKABLE)
    lv.rect(-40, -140, 0, g, STONE, SOLID)
    lv.rect(1600, -140, 1640, g, STONE, SOLID)
    lv.rect(-40, -140, 1640, -100, BEAM, SOLID)
    lv.rect(300, 420, 460, 436, METAL, SOLID)                    # a ledge within a jump's reach
    lv.block([(600, g), (700, 440), (780, 440), (880, g)], STONE, SOLID)
    lv.rect(1224, 200, 1420, 220, METAL, SOLID)
    crate_block(lv, 520, g)
    lv.hint(40, 140, g, "The test level: floors, a ledge, a ladder, a crate, cracked boards over a pit and the exit "
                        "at the far right.")
    lv.rect(1520, 400, 1600, g, MISSION_TEX, TRIGGER_MISSION, "name#exit")
    lv.player(90, 460)
    lv.light(200, 100, 320, 255, 200, 140)
    lv.light(700, 150, 380, 140, 170, 255)
    lv.light(1300, 150, 320, 255, 160, 90)
    return lv


def tutorial():
    """A corridor of stations, each teaching one thing through a hint block."""
    lv = Level("tutorial")
    g = 500
    right = 4200
    for x in range(0, right, 600):
        lv.rect(x, 0, min(right, x + 600), g, CONCRETE if (x // 600) % 2 == 0 else BRICKS)
    for x in (160, 420):
        lv.rect(x, 120, x + 128, 248, GLASS, ALPHA_BLEND, fit="xy")
    lv.rect(2900, g, 3050, 580, CONCRETE)                        # the pit's back wall
    lv.rect(3240, 244, 3624, g, FENCE, ALPHA_BLEND | ALPHA_TEST)
    ladder_block(lv, 2300, 380, g)
    # Shell: floor, ceiling, end walls.
    lv.rect(-40, g, 2900, 640, METAL, SOLID)
    lv.rect(3050, g, right + 40, 640, METAL, SOLID)
    lv.rect(2900, 580, 3050, 640, STONE, SOLID)
    lv.rect(-40, -40, right + 40, 0, BEAM, SOLID)
    lv.rect(-40, 0, 0, g, STONE, SOLID)
    lv.rect(right, 0, right + 40, g, STONE, SOLID)
    # Stations.
    lv.rect(600, 476, 680, g, STONE, SOLID)                       # a low wall to jump
    lv.rect(1200, 420, 1500, g, STONE, SOLID)                     # a wall to climb
    lv.rect(1700, 0, 2000, 300, STONE, SOLID)                     # an overhang, out of reach
    lv.rect(2348, 380, 2640, 396, METAL, SOLID)                   # the ladder's landing
    lv.rect(2440, 396, 2480, g, STONE, SOLID)                     # the wall the ladder leads over
    lv.rect(2640, 440, 2720, g, STONE, SOLID)                     # a step down from the landing
    lv.rect(2900, g, 3050, g + 12, BOARDS, SOLID | BREAKABLE)     # cracked boards over a pit
    crate_block(lv, 3350, g)
    crate_block(lv, 3400, g)
    crate_block(lv, 3375, g - 40)
    lv.rect(4000, 380, right, g, MISSION_TEX, TRIGGER_MISSION, "name#tutorial_exit")
    lv.hint(120, 220, g, "Welcome to the tutorial. Walk with A and D. Hints like this one appear along the way, "
                         "each explaining the next step.")
    lv.hint(440, 520, g, "Press Space to jump over the low wall ahead.")
    lv.hint(960, 1060, g, "The next wall is too high to jump. Jump at its top edge to catch it, then press W to "
                          "pull yourself up.")
    lv.hint(1560, 1640, g, "Hold Left Ctrl to crouch, or the right mouse button to walk slowly. Hold both to sneak: "
                           "slow and quiet, for getting behind guards unheard.")
    lv.hint(2120, 2200, g, "Walk into the ladder to grab it. W climbs, S slides down and Space leaps off.")
    lv.hint(2760, 2840, g, "Cracked boards give way under a hard landing. Jump onto them, then climb out of the pit "
                           "on the far side.")
    lv.hint(3140, 3220, g, "Crates move when pushed or hit. Press Left Shift while running to dive in slow motion: "
                           "the shoot dodge. Press it again to get up.")
    lv.hint(3660, 3740, g, "The left mouse button attacks. R reloads, the mouse wheel chooses a weapon, G drops it "
                           "and the middle button holsters it. Hold E to open the action menu, pick with W and S, "
                           "release E to act. The exit is at the far end of the corridor: walk into it to finish.")
    lv.player(60, 460)
    for x in (250, 850, 1450, 2050, 2650, 3250, 3850):
        lv.light(x, 120, 340, 255, 226, 180)
    return lv


def prolog():
    """Night: a street, then a warehouse with a catwalk and a boarded-up way out."""
    lv = Level("prolog")
    g = 500
    lv.rect(-40, -400, 2640, 300, SKY, fit="y")
    lv.rect(-40, 300, 1240, g, BRICKS)                            # the far side of the street
    lv.rect(1240, 0, 2600, g, CONCRETE)                           # warehouse inside
    for x in (1400, 1800):
        lv.rect(x, 120, x + 128, 248, GLASS, ALPHA_BLEND, fit="xy")
    lv.rect(420, 244, 804, g, FENCE, ALPHA_BLEND | ALPHA_TEST)
    ladder_block(lv, 2000, 200, g)
    lv.rect(-80, g, 2640, 640, STONE, SOLID)                      # street and warehouse floor
    lv.rect(-80, -400, -40, g, STONE, SOLID)
    lv.rect(1200, -40, 2640, 0, BEAM, SOLID)                      # roof
    lv.rect(1200, 0, 1240, 400, BRICKS, SOLID)                    # front wall above the door
    lv.rect(2600, 0, 2640, g, BRICKS, SOLID)                      # back wall
    lv.rect(2048, 200, 2420, 216, METAL, SOLID)                   # catwalk
    lv.block([(880, g), (960, 470), (1040, 470), (1120, g)], STONE, SOLID)  # a heap of rubble
    lv.rect(2440, 0, 2480, 300, BRICKS, SOLID)
    lv.rect(2452, 300, 2468, g, BOARDS, SOLID | BREAKABLE)        # the boarded-up passage
    crate_block(lv, 300, g)
    crate_block(lv, 1600, g)
    crate_block(lv, 1640, g)
    lv.hint(60, 160, g, "Night. The warehouse at the end of the street is where the trail leads. Walk with A and D, "
                        "jump with Space.")
    lv.hint(2280, 2360, g, "Old boards block the way out. Run or dive into them to break through. The catwalk above "
                           "is reached by the ladder.")
    lv.rect(2520, 400, 2600, g, MISSION_TEX, TRIGGER_MISSION, "name#warehouse_exit")
    lv.player(80, 460)
    lv.light(300, 200, 360, 255, 170, 80)
    lv.light(900, 220, 320, 255, 170, 80)
    lv.light(1500, 100, 420, 170, 200, 255)
    lv.light(2100, 100, 420, 170, 200, 255)
    lv.light(2530, 300, 240, 255, 60, 40)
    return lv


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    parser.add_argument("--preview", help="also draw each level, fully lit, into this folder")
    args = parser.parse_args()

    images = {path: painter() for path, painter in textures.TEXTURES.items()}
    for path, img in images.items():
        TEXTURE_SIZES[path] = img.size
    levels = [test_level(), prolog(), tutorial()]
    for lv in levels:
        lv.check()
    for path, img in images.items():
        out = os.path.join(args.data, path)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        img.save(out, optimize=True)
    for lv in levels:
        lv.write(args.data)
    if args.preview:
        import preview
        os.makedirs(args.preview, exist_ok=True)
        for lv in levels:
            preview.draw(lv, images, os.path.join(args.preview, lv.name + ".png"))


if __name__ == "__main__":
    main()
