#!/usr/bin/env python3
"""Writes data/engine/cursor.png: a 32 x 32 arrow pointer (white, black outline) whose tip, the hot
spot, is pixel (4, 4); everything else is transparent. Needs only Python's standard library."""

import os
import struct
import sys
import zlib

SIZE = 32
# The arrow's outline, tip first, in pixel coordinates.
ARROW = [(4, 4), (4, 24), (9, 19.5), (13, 28), (16, 26.5), (12, 18.5), (18.5, 18.5)]


def inside(x, y):
    """Even-odd test of the pixel centre against the arrow polygon."""
    px, py = x + 0.5, y + 0.5
    result = False
    n = len(ARROW)
    for i in range(n):
        (x1, y1), (x2, y2) = ARROW[i], ARROW[(i + 1) % n]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def pixels():
    fill = [[inside(x, y) for x in range(SIZE)] for y in range(SIZE)]
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            if fill[y][x]:
                edge = any(not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and fill[y + dy][x + dx])
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                row += bytes((0, 0, 0, 255)) if edge else bytes((255, 255, 255, 255))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    # The tip itself is always part of the outline.
    tip = bytearray(rows[4])
    tip[16:20] = bytes((0, 0, 0, 255))
    rows[4] = bytes(tip)
    return rows


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(rows):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + row for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "engine", "cursor.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(png(pixels()))


if __name__ == "__main__":
    main()
