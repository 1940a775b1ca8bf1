"""The tutorial: a hall of stations from left to right, each with its hint and its light: walk,
vault, ledge and climb, ladder and leap, the dive runway with crates at its end, picking up a
pistol and a submachine gun, targets to shoot, cracked boards over a pit, a guard to sneak up on
and grab, one to punch, and the exit."""

import stations as st
from level import (ALPHA_BLEND, ALPHA_TEST, BEAM, BOARDS, BREAKABLE, BRICKS, CONCRETE, FENCE, GLASS, METAL, PISTOL,
                   SMG, SOLID, STONE, DEPTH, EDGE, Level, ground,
                   loose_crate)

G = 500
CEILING = 0
PIT_FLOOR = 600
RIGHT = 5400

WELCOME = """4
-1 p_set_dir dir#1#
-1 p_set_anim anim_name#stand#
0 p_speak text#Welcome to the training hall.#time#2#
2 p_speak text#Walk into each sign along the way to learn the next move.#time#2#
"""


def lamp(lv, x0, x1, what, colour=(255, 226, 180)):
    lv.light((x0 + x1) / 2, 180, 380, *colour)
    st.station_light(lv, x0, x1, G, what)


def build():
    lv = Level("tutorial")
    # Back walls, windows high up, a fence behind the range.
    for x in range(0, RIGHT, 600):
        lv.rect(x, CEILING, min(RIGHT, x + 600), G, CONCRETE if (x // 600) % 2 == 0 else BRICKS)
    for x in (160, 2200, 4600):
        lv.rect(x, 120, x + 128, 248, GLASS, ALPHA_BLEND, fit="xy")
    lv.rect(3540, 244, 3860, G, FENCE, ALPHA_BLEND | ALPHA_TEST)
    lv.rect(3900, G, 4050, PIT_FLOOR, CONCRETE)                   # the pit's walls
    # Shell: floor with the pit, ceiling, end walls.
    ground(lv, -EDGE, 3900, G, METAL)
    lv.rect(3900, PIT_FLOOR, 4050, DEPTH, STONE, SOLID)
    st.ledge(lv, 4050, 4150, PIT_FLOOR, PIT_FLOOR - G, METAL, bottom=DEPTH)  # the climb out of the pit
    ground(lv, 4150, RIGHT + EDGE, G, METAL)
    lv.rect(3900, G, 4050, G + 16, BOARDS, SOLID | BREAKABLE)
    lv.rect(-EDGE, CEILING - 40, RIGHT + EDGE, CEILING, BEAM, SOLID)
    lv.rect(-EDGE, CEILING - EDGE, RIGHT + EDGE, CEILING - 40, CONCRETE, SOLID)
    lv.rect(-EDGE, CEILING, 0, G, STONE, SOLID)
    lv.rect(RIGHT, CEILING, RIGHT + EDGE, G, STONE, SOLID)

    # Arrival.
    lv.player(60, G - 32)
    st.starts_cutscene(lv, 20, 120, CEILING, G, "welcome")
    lv.cutscene("welcome", WELCOME)
    st.hint(lv, 180, 240, CEILING, G, "Welcome to the tutorial. Walk with A and D, jump with Space. Hints like this one "
                                      "appear along the way, each explaining the next step.")
    lamp(lv, 20, 240, "the arrival")
    # Vault.
    st.hint(lv, 400, 460, CEILING, G, "A low wall ahead: run at it and press Space to vault over it.")
    st.vault(lv, 600, 680, G, 56, STONE)
    lamp(lv, 400, 680, "the vault")
    # Ledge and climb.
    st.hint(lv, 800, 860, CEILING, G, "The next wall is too high to vault. Jump at its top edge with empty hands to "
                                      "catch it, then press W to pull yourself up. S lets go.")
    st.ledge(lv, 1000, 1300, G, 100, STONE)
    lamp(lv, 900, 1300, "the ledge")
    # Ladder and leap.
    st.hint(lv, 1360, 1400, CEILING, G, "Walk into the ladder to grab it. W climbs, S slides down and Space leaps off "
                                        "backward.")
    st.ladder(lv, 1700, 350, G, leap_side=-1)
    lv.rect(1748, 350, 1900, 366, METAL, SOLID)                   # the landing at its top
    lamp(lv, 1400, 1900, "the ladder")
    # The dive runway and crates to dive into.
    st.hint(lv, 1940, 2000, CEILING, G, "Run and press Left Shift to dive in slow motion: the shoot dodge. Press it "
                                        "again to get up. Crates move when pushed, hit or dived into.")
    st.dive_runway(lv, 2000, 2900, G)
    loose_crate(lv, 2940, G)
    loose_crate(lv, 2980, G)
    loose_crate(lv, 2960, G - 40)
    lamp(lv, 2000, 2300, "the start of the runway")
    lamp(lv, 2300, 3020, "the end of the runway")
    # Weapons to pick up.
    st.hint(lv, 3060, 3120, CEILING, G, "Weapons lie ahead. Walk up to one and tap E to pick it up; hold E to choose "
                                        "from the action menu with W and S. The mouse wheel picks the weapon in hand.")
    lv.weapon(3200, G - 10, PISTOL, 3)
    lv.weapon(3300, G - 10, SMG, 3)
    lamp(lv, 3060, 3340, "the weapons")
    # Targets on a shelf.
    st.hint(lv, 3380, 3440, CEILING, G, "Targets on the shelf ahead. Aim with the mouse, the left button shoots, R "
                                        "reloads, G drops the weapon in hand.")
    lv.rect(3660, 360, 3800, 376, METAL, SOLID)
    loose_crate(lv, 3680, 360)
    loose_crate(lv, 3740, 360)
    lamp(lv, 3440, 3800, "the targets")
    # Cracked boards over a pit.
    st.hint(lv, 3820, 3860, CEILING, G, "Cracked boards give way under a hard landing: dive onto them with Left Shift, "
                                        "then climb out of the pit on the far side.")
    lamp(lv, 3820, 4150, "the pit")
    # A guard to sneak up on and grab, one to punch.
    st.hint(lv, 4200, 4260, CEILING, G, "Hold Left Ctrl and the right mouse button together to sneak: slow and quiet. "
                                        "Come up behind the guard, hold E and choose Grab.")
    st.guard_to_reach(lv, 4500, G, "grab")
    lamp(lv, 4360, 4620, "the guard to grab")
    st.hint(lv, 4700, 4760, CEILING, G, "Holster your weapon with the middle mouse button. With empty hands the left "
                                        "button punches.")
    st.guard_to_reach(lv, 5000, G, "punch")
    lamp(lv, 4860, 5120, "the guard to punch")
    # The exit.
    st.mission_exit(lv, 5280, RIGHT, CEILING, G, "tutorial_exit")
    lamp(lv, 5200, RIGHT, "the exit", (140, 255, 170))
    return lv
