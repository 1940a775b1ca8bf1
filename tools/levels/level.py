"""A level as the generator builds it: blocks, entity records and cutscene scripts, the checks
every block must pass before the game's loader sees it, and the writer of the level's files."""

import math
import os

import textures

SOLID, LADDER, ALPHA_TEST, ALPHA_BLEND = 0x001, 0x002, 0x004, 0x008
BREAKABLE, RIGID = 0x010, 0x020
TRIGGER_ONCE, TRIGGER_MISSION, TRIGGER_HINT = 0x040, 0x080, 0x100
TRIGGERS = TRIGGER_ONCE | TRIGGER_MISSION | TRIGGER_HINT

PIXELS_PER_METRE = 20.0

# Weapon types of the entity file.
PISTOL, SMG, SILENCED_PISTOL = 1, 2, 3

# Every texture's size in pixels, filled in by the generator before any level is built.
TEXTURE_SIZES = {}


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


def bounds(block):
    xs = [x for x, _ in block["vertices"]]
    ys = [y for _, y in block["vertices"]]
    return min(xs), min(ys), max(xs), max(ys)


class Level:
    def __init__(self, name, mission="spmap"):
        self.name = name
        self.mission = mission
        self.blocks = []
        self.player_record = None
        self.records = []      # every record after the player's, cutscenes kept apart
        self.cutscenes = []    # (name, script path, script text)
        self.stations = []     # (kind, rule data) checked by stations.check

    # Blocks.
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
        b = dict(vertices=[(float(x), float(y)) for x, y in vertices], texture=texture, flags=flags,
                 props=props, u=offset[0], v=offset[1], sx=scale[0], sy=scale[1], rot=rotation)
        self.blocks.append(b)
        return b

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
        return self.block([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], texture, flags, props, (sx, sy), 0.0, offset)

    # Entity records, in the writer's formats.
    def player(self, x, y):
        self.player_record = f"player {x:f} {y:f}"

    def equip(self, weapon_type, magazines):
        self.records.append(f"player_equip 0.000000 0.000000 {weapon_type} {magazines}")

    def enemy(self, x, y):
        self.records.append(f"enemy_human {x:f} {y:f}")

    def turret(self, x, y):
        self.records.append(f"enemy_turret {x:f} {y:f}")

    def weapon(self, x, y, weapon_type, magazines):
        self.records.append(f"weapon {x:f} {y:f} {weapon_type} {magazines}")

    def light(self, x, y, radius, r, g, b, a=255):
        self.records.append(f"staticpointlight {x:f} {y:f} {radius:f} {r} {g} {b} {a}")

    def cutscene(self, name, script):
        """A cutscene record and its script, which lives beside the level's files."""
        path = f"level/{self.name}/{name}.txt"
        self.cutscenes.append((name, path, script))

    def entity_lines(self):
        # The player first: cutscenes look it up when they are built, so they come after it.
        lines = [self.player_record] + self.records
        lines += [f"cutscene 0.000000 0.000000 {name} {path}" for name, path, _ in self.cutscenes]
        return lines

    def lights(self):
        out = []
        for r in self.records:
            if r.startswith("staticpointlight "):
                x, y, radius = (float(v) for v in r.split()[1:4])
                out.append((x, y, radius))
        return out

    def positions(self, word):
        return [tuple(float(v) for v in r.split()[1:3]) for r in self.records if r.split()[0] == word]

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
        if not self.lights():
            raise LevelError(f"{self.name}: no light")
        if not self.player_record:
            raise LevelError(f"{self.name}: no player")
        for name, _, script in self.cutscenes:
            check_script(script, f"{self.name} cutscene {name}")
            targets = [b for b in self.blocks if b["flags"] & TRIGGER_ONCE and f"target#{name}#" in b["props"] + "#"]
            if not targets:
                raise LevelError(f"{self.name}: no trigger starts cutscene {name}")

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
        lines = self.entity_lines()
        with open(os.path.join(data, base + ".ent"), "w", newline="\n") as f:
            f.write(f"{len(lines)}\n")
            for e in lines:
                f.write(e + "\n")
        for _, path, script in self.cutscenes:
            with open(os.path.join(data, path), "w", newline="\n") as f:
                f.write(script)


# The animations the shipped characters have (anim/default_char.anc).
ANIMATIONS = {"stand", "run", "slow_walk", "crouch", "crouchrun", "stealthwalk", "stealthcrouch", "fly",
              "hangon", "ldr_up", "ldr_dn", "ldr_st", "lie", "crawl", "grb_wk", "grb_st", "gbd_wk", "gbd_st",
              "jump", "airroll", "roll", "climb", "punch1", "grb_k1", "surprised", "surprised_see",
              "weaponchange"}
PLAYER_OPCODES = {"time_set_speedup", "p_move", "p_set_anim", "p_set_dir", "p_set_god", "p_set_health", "p_speak"}


def check_script(text, where):
    """What the game's script reader would refuse or report: the duration alone on the first line,
    then command lines of a time, a player opcode and key#value parameters; comments only right
    after a command line; animations the characters have; times -1, -2 or within the duration."""
    lines = text.split("\n")
    if not text.endswith("\n"):
        raise LevelError(f"{where}: no line end at the end")
    duration = float(lines[0])
    if not math.isfinite(duration) or duration <= 0:
        raise LevelError(f"{where}: duration")
    previous_was_command = False
    for number, line in enumerate(lines[1:-1], start=2):
        if line.startswith("/"):
            if not previous_was_command:
                raise LevelError(f"{where} line {number}: a comment only follows a command line")
            continue
        if not line.strip() or line != line.strip() or "\r" in line:
            raise LevelError(f"{where} line {number}: blank or padded line")
        time, opcode, params = (line.split(" ", 2) + [""])[:3]
        t = float(time)
        if opcode not in PLAYER_OPCODES:
            raise LevelError(f"{where} line {number}: {opcode} (the shipped characters have no names)")
        if not (t in (-1.0, -2.0) or 0 <= t <= duration):
            raise LevelError(f"{where} line {number}: time {time}")
        pieces = params.split("#")
        if params and not params.endswith("#"):
            raise LevelError(f"{where} line {number}: parameters end with '#'")
        pairs = dict(zip(pieces[0::2], pieces[1::2]))
        if opcode == "p_set_anim" and pairs.get("anim_name") not in ANIMATIONS:
            raise LevelError(f"{where} line {number}: no animation {pairs.get('anim_name')}")
        if opcode == "p_speak" and not pairs.get("text"):
            raise LevelError(f"{where} line {number}: nothing to say")
        previous_was_command = True


# The block textures (tools/levels/textures.py).
CONCRETE = "level/tex/concrete.png"
BRICKS = "level/tex/bricks.png"
METAL = "level/tex/metal_floor.png"
STONE = "level/tex/stone.png"
BOARDS = "level/tex/boards_cracked.png"
CRATE = "level/tex/crate.png"
FENCE = "level/tex/chain_fence.png"
GLASS = "level/tex/glass.png"
SKY = "level/tex/night_sky.png"
BEAM = "level/tex/steel_beam.png"


DEPTH = 1000   # the ground and the level's edges reach this far down, out of any view
EDGE = 400     # the end walls' thickness: no view looks past them


def ground(level, x0, x1, top, texture):
    """The floor from x0 to x1: a surface strip of `texture` over earth down to DEPTH."""
    level.rect(x0, top, x1, top + 40, texture, SOLID)
    level.rect(x0, top + 40, x1, DEPTH, STONE, SOLID)


def loose_crate(level, x, floor, size=40):
    """A crate the physics world moves: pushed, shot or dived into."""
    level.rect(x, floor - size, x + size, floor, CRATE, RIGID, fit="xy")
