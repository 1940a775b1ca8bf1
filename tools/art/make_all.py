"""Writes every generated image of the game into the data tree given as the first argument."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import characters  # noqa: E402
import cursors  # noqa: E402
import effects  # noqa: E402
import flare  # noqa: E402
import font  # noqa: E402
import panels  # noqa: E402
import skins  # noqa: E402
import turrets  # noqa: E402
import weapons  # noqa: E402


def main():
    root = sys.argv[1]
    only = set(sys.argv[2:])
    for module in (font, cursors, flare, skins, panels, weapons, effects, characters, turrets, backgrounds):
        if only and module.__name__ not in only:
            continue
        for path in module.make(root):
            print(os.path.relpath(path, root))


if __name__ == "__main__":
    main()
