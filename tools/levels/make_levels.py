#!/usr/bin/env python3
"""Makes the game's three levels: for each its manifest (".lev"), blocks file (".blk"), entity file
(".ent") and cutscene scripts, and the block textures they name, under the data tree.
Deterministic: the same sources give the same bytes. Nothing is written unless every level passes
the loader's block rules (level.py) and the movement rules of its stations (stations.py).

    python3 tools/levels/make_levels.py [--data DIR] [--preview DIR]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import level  # noqa: E402
import prolog  # noqa: E402
import stations  # noqa: E402
import test_level  # noqa: E402
import textures  # noqa: E402
import tutorial  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    parser.add_argument("--preview", help="also draw each level, fully lit, into this folder")
    args = parser.parse_args()

    images = {path: painter() for path, painter in textures.TEXTURES.items()}
    for path, img in images.items():
        level.TEXTURE_SIZES[path] = img.size
    levels = [test_level.build(), prolog.build(), tutorial.build()]
    for lv in levels:
        lv.check()
        stations.check(lv)
    kinds = {line.split()[0] for lv in levels for line in lv.entity_lines()}
    missing = {"player", "enemy_human", "enemy_turret", "weapon", "staticpointlight", "cutscene", "player_equip"} - kinds
    if missing:
        raise level.LevelError(f"no level has a record of {sorted(missing)}")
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
            out = os.path.join(args.preview, lv.name + ".png")
            preview.draw(lv, images, out)
            preview.draw_entities(lv, out)


if __name__ == "__main__":
    main()
