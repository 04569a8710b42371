#!/usr/bin/env python3
"""Writes prog/shared/mm/images/promo/markdown_example.png, the image of the
markdown demo document: 640x320 (aspect 2), a dusk-coloured sky gradient over
a dark ground line of hills with a pale disc, framed by a 4-pixel border.

Exact sizes keep tests simple: at the demo's width of 650 pixels the image is
drawn 325 pixels high. An RGBA PNG made with the standard library only; run
from anywhere."""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 640, 320
FRAME = 4
FRAME_COLOR = (74, 195, 255, 255)
GROUND = (20, 28, 46, 255)
DISC = (255, 236, 190, 255)


def png(width, height, pixel):
    """PNG bytes of an RGBA image; pixel(x, y) gives (r, g, b, a), row 0 at the top."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter type None
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3)) + (255,)


def pixel(x, y):
    if x < FRAME or y < FRAME or x >= WIDTH - FRAME or y >= HEIGHT - FRAME:
        return FRAME_COLOR
    hills = HEIGHT * 0.72 + 18 * math.sin(x / 53.0) + 9 * math.sin(x / 17.0 + 1.3)
    if y >= hills:
        return GROUND
    if (x - WIDTH * 0.7) ** 2 + (y - HEIGHT * 0.38) ** 2 <= 34 ** 2:
        return DISC
    t = y / hills
    return mix((38, 52, 120), (250, 150, 90), t * t)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "prog", "shared", "mm", "images", "promo")
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, "markdown_example.png")
    with open(out, "wb") as f:
        f.write(png(WIDTH, HEIGHT, pixel))
    print(out)


if __name__ == "__main__":
    main()
