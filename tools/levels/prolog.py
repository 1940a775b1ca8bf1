"""The prolog: night, a street along a walled yard. The player walks in through the gate past a
turret, two guards patrol the yard (one picks up the pistol at its feet), a submachine gun lies on
a crate, a ladder leads to a catwalk, and a boarded-up door opens on the way out."""

import stations as st
from level import (ALPHA_BLEND, ALPHA_TEST, BEAM, BOARDS, BREAKABLE, BRICKS, CONCRETE, CRATE, FENCE, GLASS, METAL,
                   PISTOL, SILENCED_PISTOL, SMG, SOLID, STONE, EDGE, Level, ground,
                   loose_crate)

G = 500
TOP = -400        # the underside of the level's top edge: the open sky reaches up to it
ROOF = 200        # the underside of the exit building's roof
SPAWN_X = 60
WALK_TO = 300

INTRO = f"""6
-1 p_set_dir dir#1#
-1 p_set_anim anim_name#slow_walk#
0 p_move pos_x#{SPAWN_X}#pos_y#{G - 32}#angle#0#
3 p_move pos_x#{WALK_TO}#
0.5 p_speak text#The address from the note. A yard, a wall, guards.#time#2.5#
3 p_set_anim anim_name#stand#
3.2 p_speak text#Whatever they are keeping in there, I am taking it back.#time#2.8#
"""

EXIT = """2.5
-1 p_set_anim anim_name#stand#
0 p_speak text#The back door. Out of here.#time#2.5#
"""


def build():
    lv = Level("prolog")
    right = 2700
    # What is seen behind the street and the yard: the house across the street, the yard's wall,
    # the gate posts and the open gate; the sky is the night background.
    lv.rect(0, 260, 460, G, BRICKS)
    lv.rect(460, 300, 2200, G, CONCRETE)
    lv.rect(460, 240, 480, G, STONE)
    lv.rect(560, 240, 580, G, STONE)
    lv.rect(480, 300, 560, G, FENCE, ALPHA_BLEND | ALPHA_TEST)
    lv.rect(2200, 400, 2240, G, CONCRETE)                         # the doorway
    lv.rect(2240, ROOF, right, G, BRICKS)                         # inside the exit building
    lv.rect(2400, 260, 2528, 388, GLASS, ALPHA_BLEND, fit="xy")
    # Shell: ground, the level's edges, the exit building.
    ground(lv, -EDGE, right + EDGE, G, STONE)
    lv.rect(-EDGE, TOP, 0, G, STONE, SOLID)
    lv.rect(right, TOP, right + EDGE, G, BRICKS, SOLID)
    lv.rect(-EDGE, TOP - 40, right + EDGE, TOP, BEAM, SOLID)
    lv.rect(2200, ROOF - 40, right, ROOF, BEAM, SOLID)            # roof
    lv.rect(2200, ROOF, 2240, 400, BRICKS, SOLID)                 # the wall over the door
    lv.rect(2212, 400, 2228, G, BOARDS, SOLID | BREAKABLE)        # the boarded-up door

    lv.player(SPAWN_X, G - 32)
    lv.equip(SILENCED_PISTOL, 3)
    # Arrival: the intro, then the first hint.
    st.starts_cutscene(lv, 20, 120, TOP, G, "intro")
    lv.cutscene("intro", INTRO)
    st.hint(lv, 340, 400, TOP, G, "Walk with A and D, jump with Space. Your silenced pistol is quiet: left mouse "
                                  "button to shoot, R to reload. Guards patrol the yard.")
    lv.light(160, 160, 380, 255, 170, 80)                        # the street lamp
    st.station_light(lv, SPAWN_X, WALK_TO, G, "the arrival")
    # The gate and its turret.
    lv.rect(600, 330, 680, 346, METAL, SOLID)
    lv.turret(640, 314)
    lv.light(600, 220, 340, 200, 220, 255)
    st.station_light(lv, 560, 680, G, "the gate")
    loose_crate(lv, 720, G)
    # The first guard: a pistol at its feet, which it picks up.
    lv.enemy(920, G - 32)
    lv.weapon(935, G - 10, PISTOL, 2)
    lv.light(920, 240, 380, 255, 190, 120)
    st.station_light(lv, 820, 1020, G, "the first guard")
    # A submachine gun on a crate too high to walk over.
    st.vault(lv, 1200, 1240, G, 40, CRATE, fit="xy")
    lv.weapon(1220, G - 50, SMG, 2)
    lv.light(1220, 260, 320, 170, 200, 255)
    st.station_light(lv, 1180, 1260, G, "the crate")
    # The second guard, unarmed.
    st.guard_to_reach(lv, 1550, G, "grab")
    lv.light(1550, 240, 380, 255, 190, 120)
    st.station_light(lv, 1450, 1650, G, "the second guard")
    # A ladder up to a catwalk along the yard's back.
    st.ladder(lv, 1800, 350, G)
    lv.rect(1848, 350, 2100, 366, METAL, SOLID)
    lv.light(1900, 240, 380, 200, 220, 255)
    st.station_light(lv, 1800, 1900, G, "the ladder")
    # The way out: a hint, the boarded door, the exit line, the mission's end.
    st.hint(lv, 2110, 2170, TOP, G, "Old boards block the back door. Run or dive into them to break through.")
    lv.light(2180, 300, 300, 255, 170, 80)
    st.station_light(lv, 2110, 2230, G, "the door")
    st.starts_cutscene(lv, 2300, 2360, ROOF, G, "exit")
    lv.cutscene("exit", EXIT)
    st.mission_exit(lv, 2600, right, ROOF, G, "warehouse_exit")
    lv.light(2500, 300, 360, 255, 120, 90)
    st.station_light(lv, 2300, 2700, G, "the exit")
    return lv
