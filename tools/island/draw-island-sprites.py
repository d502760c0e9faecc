#!/usr/bin/env python3
"""Writes the island HUD's round pictures (a filled disc, a ring and the settings button's gear, white,
anti-aliased) as PNG files into resources/Sprites/Island; the UI tints them."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Sprites", "Island")
SIZE = 128  # pixels per side


def png(path, alpha):
    rows = b"".join(b"\x00" + b"".join(struct.pack("BBBB", 255, 255, 255, a) for a in row) for row in alpha)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def coverage(inside):
    """Alpha per pixel from 4 x 4 samples of inside(x, y) over the unit square."""
    grid = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            hits = sum(inside((i + (a + 0.5) / 4) / SIZE * 2 - 1, (j + (b + 0.5) / 4) / SIZE * 2 - 1)
                       for a in range(4) for b in range(4))
            row.append(round(255 * hits / 16))
        grid.append(row)
    return grid


png(os.path.join(OUT, "Disc.png"), coverage(lambda x, y: x * x + y * y <= 0.98))
png(os.path.join(OUT, "Ring.png"), coverage(lambda x, y: 0.72 <= math.hypot(x, y) <= 0.98))


def gear(x, y):
    """Eight teeth round a wheel with a hole, the sign for settings."""
    r, a = math.hypot(x, y), math.atan2(y, x)
    tooth = math.cos(a * 8) > 0.25
    return 0.3 <= r <= (0.92 if tooth else 0.7)


png(os.path.join(OUT, "Gear.png"), coverage(gear))
print("wrote", sorted(os.listdir(OUT)))
