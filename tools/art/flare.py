"""The light falloff "engine/flare.dds": an uncompressed 32-bit DDS of 256 x 256 white texels whose
alpha falls linearly from the centre, alpha = max(0, 1 - d / R), reaching 0 at the inscribed circle
(R = 128). Light maps take only its alpha; characters use the same linear falloff analytically."""

import math
import struct

from common import save_bytes

SIZE = 256

DDSD_CAPS, DDSD_HEIGHT, DDSD_WIDTH, DDSD_PITCH, DDSD_PIXELFORMAT = 0x1, 0x2, 0x4, 0x8, 0x1000
DDPF_ALPHAPIXELS, DDPF_RGB = 0x1, 0x40
DDSCAPS_TEXTURE = 0x1000


def header(width, height):
    pixel_format = struct.pack("<II4sIIIII", 32, DDPF_RGB | DDPF_ALPHAPIXELS, b"\0\0\0\0", 32,
                               0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT
    body = struct.pack("<IIIIII", flags, height, width, width * 4, 0, 0) + b"\0" * 44
    body += pixel_format + struct.pack("<IIIII", DDSCAPS_TEXTURE, 0, 0, 0, 0)
    data = struct.pack("<I", 124) + body
    assert len(data) == 124
    return b"DDS " + data


def texels():
    radius = SIZE / 2
    out = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - radius, y + 0.5 - radius)
            alpha = max(0.0, 1.0 - d / radius)
            out += struct.pack("<I", (round(alpha * 255) << 24) | 0x00FFFFFF)
    return bytes(out)


def make(root):
    return [save_bytes(header(SIZE, SIZE) + texels(), root, "engine/flare.dds")]
