"""The places where the player does one thing (vault, hang from a ledge, climb a ladder, grab or
punch a guard, dive, walk into a trigger), built together with the movement rules that make them
work, and the check of those rules over the whole level.

Heights are in level pixels, 20 to the metre; the player's body origin is held 32 px above the
floor it stands on, its head about 64 px."""

from level import (ALPHA_TEST, BREAKABLE, LADDER, RIGID, SOLID, TRIGGER_HINT, TRIGGER_MISSION, TRIGGER_ONCE,
                   TRIGGERS, LevelError, bounds)

STANDING_ORIGIN = 32     # body origin above the floor (the ground probe's 1.6 m)
VAULT_LOW, VAULT_HIGH = 32, 76
LEDGE_LOW, LEDGE_HIGH = 86, 118
LEDGE_ROOM = 80          # free height above a ledge top: the player stands up there
LADDER_LOW, LADDER_HIGH = 100, 160
CLEAR_AHEAD = 40         # 2 m in front of a grab or punch
LEAP_ROOM = 250          # free run behind a ladder for the leap off it
DIVE_RUNWAY = 600
PATROL_RADIUS = 100      # a guard walks this far either side of its spawn
MIN_WALL = 16            # bullets at 5 m/s cross anything thinner between two physics steps
BODY_HEIGHT = 80         # the space a standing player takes above the floor

LADDER_TEX = "level/tex/ladder.png"
HINT_TEX = "level/tex/trigger_hint.png"
ONCE_TEX = "level/tex/trigger_once.png"
MISSION_TEX = "level/tex/trigger_mission.png"


def obstacles(level, flags=SOLID | RIGID | LADDER | TRIGGERS):
    return [b for b in level.blocks if b["flags"] & flags]


def overlaps(b, x0, y0, x1, y1):
    bx0, by0, bx1, by1 = bounds(b)
    return bx0 < x1 and x0 < bx1 and by0 < y1 and y0 < by1


def floor_below(level, x, y):
    """The top of the nearest solid block at or below y under x (only upright edges counted)."""
    tops = []
    for b in obstacles(level, SOLID):
        bx0, by0, bx1, by1 = bounds(b)
        if bx0 <= x <= bx1 and by0 >= y - 0.5:
            tops.append(by0)
    if not tops:
        raise LevelError(f"{level.name}: no floor under ({x}, {y})")
    return min(tops)


def ceiling_above(level, x, y):
    bottoms = [bounds(b)[3] for b in obstacles(level, SOLID)
               if bounds(b)[0] <= x <= bounds(b)[2] and bounds(b)[3] <= y + 0.5]
    if not bottoms:
        raise LevelError(f"{level.name}: no ceiling over ({x}, {y})")
    return max(bottoms)


# Builders. Each adds its blocks and the rule the check applies later.

def trigger(level, x0, x1, ceiling, floor, flags, props, texture):
    """A trigger zone from the floor up to the ceiling, so that no corner of it hangs in the air
    for a ledge probe to find."""
    block = level.rect(x0, ceiling, x1, floor, texture, flags, props)
    level.stations.append(("trigger", block))
    return block


def hint(level, x0, x1, ceiling, floor, text):
    return trigger(level, x0, x1, ceiling, floor, TRIGGER_HINT, "hint#" + text, HINT_TEX)


def starts_cutscene(level, x0, x1, ceiling, floor, name):
    return trigger(level, x0, x1, ceiling, floor, TRIGGER_ONCE, f"name#{name}_trigger#target#{name}#", ONCE_TEX)


def mission_exit(level, x0, x1, ceiling, floor, name):
    return trigger(level, x0, x1, ceiling, floor, TRIGGER_MISSION, f"name#{name}#", MISSION_TEX)


def vault(level, x0, x1, floor, height, texture, fit=None):
    """A static obstacle between knee and chest height: a jump at it climbs over."""
    block = level.rect(x0, floor - height, x1, floor, texture, SOLID, fit=fit)
    level.stations.append(("vault", block, floor))
    return block


def ledge(level, x0, x1, floor, height, texture, bottom=None):
    """A wall whose top the player catches from a jump and pulls itself onto."""
    block = level.rect(x0, floor - height, x1, bottom if bottom is not None else floor, texture, SOLID)
    level.stations.append(("ledge", block, floor))
    return block


def ladder(level, x, top, floor, leap_side=None):
    """An upright ladder from the top-left corner; leap_side -1 or +1 asks for the leap room on
    that side."""
    block = level.rect(x, top, x + 48, floor, LADDER_TEX, LADDER | ALPHA_TEST, fit="x")
    level.stations.append(("ladder", block, floor, leap_side))
    return block


def guard_to_reach(level, x, floor, what):
    """A guard the player walks up to from the left for a grab or a punch."""
    level.enemy(x, floor - STANDING_ORIGIN)
    level.stations.append(("reach", x, floor, what))


def dive_runway(level, x0, x1, floor):
    """Level floor with nothing in the way: a run-up and a whole dive's slide fit on it."""
    level.stations.append(("runway", x0, x1, floor))


def station_light(level, x0, x1, floor, what):
    """Marks a stretch that must lie inside a light's reach."""
    level.stations.append(("lit", x0, x1, floor, what))


# The check.

def check(level):
    where = level.name
    for b in obstacles(level, SOLID):
        x0, y0, x1, y1 = bounds(b)
        if min(x1 - x0, y1 - y0) < MIN_WALL:
            raise LevelError(f"{where}: solid block at ({x0}, {y0}) thinner than {MIN_WALL} px")
    lights = level.lights()
    weapons = level.positions("weapon")
    for b in level.blocks:
        if b["flags"] & LADDER and b["flags"] & (SOLID | RIGID | BREAKABLE | TRIGGERS):
            raise LevelError(f"{where}: a ladder that is also something else")
    for station in level.stations:
        kind = station[0]
        if kind == "trigger":
            x0, top, x1, floor = bounds(station[1])
            for x in (x0 + 1, (x0 + x1) / 2, x1 - 1):
                if floor_below(level, x, floor) != floor or ceiling_above(level, x, floor - 1) != top:
                    raise LevelError(f"{where}: trigger at {x0} does not reach from floor to ceiling")
        elif kind == "vault":
            _, block, floor = station
            x0, y0, x1, y1 = bounds(block)
            if block["flags"] != SOLID or not VAULT_LOW <= floor - y0 <= VAULT_HIGH:
                raise LevelError(f"{where}: vault block at {x0} not static or {floor - y0} px high")
            free(level, x0, y0 - BODY_HEIGHT, x1, y0, f"room over the vault block at {x0}", weapons=False)
        elif kind == "ledge":
            _, block, floor = station
            x0, y0, x1, y1 = bounds(block)
            if not LEDGE_LOW <= floor - y0 <= LEDGE_HIGH:
                raise LevelError(f"{where}: ledge at {x0} is {floor - y0} px above the floor")
            free(level, x0, y0 - LEDGE_ROOM, x1, y0, f"room over the ledge at {x0}", weapons=False)
            # Cracked boards over a pit may lie in front of the climb out of it: they are gone then.
            free(level, x0 - CLEAR_AHEAD, floor - BODY_HEIGHT - 60, x0, floor, f"the run-up to the ledge at {x0}",
                 skip=BREAKABLE)
        elif kind == "ladder":
            _, block, floor, leap_side = station
            x0, y0, x1, y1 = bounds(block)
            if block["vertices"][0] != (x0, y0) or block["vertices"][1] != (x1, y0):
                raise LevelError(f"{where}: ladder at {x0} not listed from its top-left corner")
            if not LADDER_LOW <= y1 - y0 <= LADDER_HIGH or y1 != floor:
                raise LevelError(f"{where}: ladder at {x0} is {y1 - y0} px high or off the floor")
            for b in obstacles(level, SOLID | RIGID):
                if overlaps(b, x0, y0, x1, y1):
                    raise LevelError(f"{where}: a walkway through the ladder at {x0}")
            if leap_side:
                lx0, lx1 = (x0 - LEAP_ROOM, x0) if leap_side < 0 else (x1, x1 + LEAP_ROOM)
                free(level, lx0, y0 - BODY_HEIGHT, lx1, floor, f"the leap room beside the ladder at {x0}",
                     flags=SOLID | RIGID | LADDER)
        elif kind == "reach":
            _, x, floor, what = station
            # Wherever the guard walks on its patrol, 2 m before it are free.
            free(level, x - PATROL_RADIUS - CLEAR_AHEAD - 20, floor - BODY_HEIGHT, x + PATROL_RADIUS + 20, floor,
                 f"the space around the guard to {what} at {x}")
        elif kind == "runway":
            _, x0, x1, floor = station
            if x1 - x0 < DIVE_RUNWAY:
                raise LevelError(f"{where}: the dive runway at {x0} is shorter than {DIVE_RUNWAY} px")
            free(level, x0, floor - BODY_HEIGHT, x1, floor, f"the dive runway at {x0}", flags=SOLID | RIGID | LADDER)
            if any(floor_below(level, x, floor) != floor for x in range(int(x0), int(x1), 20)):
                raise LevelError(f"{where}: the dive runway at {x0} has no level floor")
        elif kind == "lit":
            _, x0, x1, floor, what = station
            cx, cy = (x0 + x1) / 2, floor - 40
            if not any((lx - cx) ** 2 + (ly - cy) ** 2 < (0.8 * r) ** 2 for lx, ly, r in lights):
                raise LevelError(f"{where}: no light over {what} at {x0}")
    for name, _, script in level.cutscenes:
        # Key frames carry the values a command leaves out, as the compiler does.
        x = y = 0.0
        for line in script.split("\n")[1:]:
            if " p_move " not in line:
                continue
            pieces = line.split(" ", 2)[2].split("#")
            values = dict(zip(pieces[0::2], pieces[1::2]))
            x, y = float(values.get("pos_x", x)), float(values.get("pos_y", y))
            if floor_below(level, x, y) - y != STANDING_ORIGIN:
                raise LevelError(f"{where} {name}: key frame at ({x}, {y}) not {STANDING_ORIGIN} px above the floor")


def free(level, x0, y0, x1, y1, what, flags=SOLID | RIGID | LADDER | TRIGGERS, weapons=True, skip=0):
    for b in obstacles(level, flags):
        if not b["flags"] & skip and overlaps(b, x0, y0, x1, y1):
            raise LevelError(f"{level.name}: {what} is not free (block at {bounds(b)[:2]})")
    if weapons:
        for x, y in level.positions("weapon"):
            if x0 < x < x1 and y0 < y < y1:
                raise LevelError(f"{level.name}: {what} holds a weapon at {x}")
