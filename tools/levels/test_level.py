"""The test level: a short course for the scripted run (spawn in the intro's trigger, the
submachine gun on the floor, an unarmed guard, a static crate to vault, a turret on a shelf, the
exit), then an annex with the remaining block kinds past the exit."""

import stations as st
from level import (ALPHA_BLEND, ALPHA_TEST, BEAM, BOARDS, BREAKABLE, BRICKS, CONCRETE, CRATE, FENCE, GLASS, METAL,
                   PISTOL, SMG, SOLID, STONE, DEPTH, EDGE, Level, ground,
                   loose_crate)

G = 500          # the floor
CEILING = 140    # the ceiling's underside
SPAWN_X = 80

INTRO = f"""3
-1 p_set_dir dir#1#
-1 p_set_anim anim_name#run#
0 p_move pos_x#{SPAWN_X}#pos_y#{G - 32}#angle#0#
1.2 p_move pos_x#{SPAWN_X + 100}#
// the walk ends at 1.2 s; the player then stands and talks to the end
0.2 p_speak text#The test course: weapon, guard, crate, exit.#time#2.6#
1.2 p_set_anim anim_name#stand#
"""


def build():
    lv = Level("test_level")
    right = 1700
    # Back walls (drawn only), a window high in the wall.
    lv.rect(0, CEILING, 800, G, CONCRETE)
    lv.rect(800, CEILING, right, G, BRICKS)
    lv.rect(380, 180, 508, 308, GLASS, ALPHA_BLEND, fit="xy")
    lv.rect(1300, G, 1400, 600, CONCRETE)                         # the pit's walls
    lv.rect(1480, 400, 1640, G, FENCE, ALPHA_BLEND | ALPHA_TEST)
    # Shell: floor with a pit under cracked boards, end walls, ceiling.
    ground(lv, -EDGE, 1300, G, METAL)
    lv.rect(1300, 600, 1400, DEPTH, STONE, SOLID)
    ground(lv, 1400, right + EDGE, G, METAL)
    lv.rect(1300, G, 1400, G + 16, BOARDS, SOLID | BREAKABLE)
    lv.rect(-EDGE, CEILING, 0, G, STONE, SOLID)
    lv.rect(right, CEILING, right + EDGE, G, STONE, SOLID)
    lv.rect(-EDGE, CEILING - 40, right + EDGE, CEILING, BEAM, SOLID)
    lv.rect(-EDGE, CEILING - EDGE, right + EDGE, CEILING - 40, CONCRETE, SOLID)

    # The course.
    lv.player(SPAWN_X, G - 32)
    lv.equip(PISTOL, 3)
    st.starts_cutscene(lv, 20, 140, CEILING, G, "intro")
    lv.cutscene("intro", INTRO)
    lv.weapon(300, G - 10, SMG, 2)
    st.guard_to_reach(lv, 560, G, "shoot")
    st.vault(lv, 800, 840, G, 40, CRATE, fit="xy")
    lv.rect(900, 330, 1000, 346, METAL, SOLID)                   # the turret's shelf
    lv.turret(950, 314)
    st.mission_exit(lv, 1060, 1120, CEILING, G, "exit")
    lv.light(380, 250, 440, 255, 210, 150)
    lv.light(930, 250, 460, 150, 180, 255)

    # Past the exit: a hint, a ladder up to a catwalk over the pit, a loose crate.
    st.hint(lv, 1140, 1190, CEILING, G, "Past the exit: a ladder, a catwalk, cracked boards over a pit and a loose "
                                        "crate.")
    st.ladder(lv, 1216, 340, G)
    lv.rect(1264, 340, 1460, 356, METAL, SOLID)
    loose_crate(lv, 1520, G)
    return lv
