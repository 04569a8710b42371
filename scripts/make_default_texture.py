#!/usr/bin/env python3
"""Writes prog/shared/mm/images/DefaultTexture512.bmp, the engine's placeholder
texture: a 512x512 magenta and charcoal checker (8x8 cells) inside a white
border, with a green square in the top-left cell so that orientation mistakes
(flipped or mirrored uploads) show at a glance.

Stored as an uncompressed 8-bit palettised BMP (bottom row first), which both
SDL_image and stb_image decode. Run from anywhere; needs only the standard
library."""
import os
import struct

SIZE = 512
CELL = 64
BORDER = 8
MARK = (BORDER + 8, BORDER + 40)  # top-left marker square, pixel range

# palette index -> (r, g, b)
PALETTE = [
    (40, 40, 40),     # 0 charcoal
    (255, 0, 255),    # 1 magenta
    (255, 255, 255),  # 2 white border
    (0, 200, 0),      # 3 green orientation mark
]


def pixel(x, y):
    """Palette index of the pixel in column x, row y (row 0 at the top)."""
    if x < BORDER or y < BORDER or x >= SIZE - BORDER or y >= SIZE - BORDER:
        return 2
    if MARK[0] <= x < MARK[1] and MARK[0] <= y < MARK[1]:
        return 3
    return 1 if ((x // CELL) + (y // CELL)) % 2 == 0 else 0


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "prog", "shared", "mm", "images", "DefaultTexture512.bmp")
    os.makedirs(os.path.dirname(out), exist_ok=True)

    colours = 256
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for r, g, b in PALETTE + [(0, 0, 0)] * (colours - len(PALETTE)))
    rows = bytearray()
    for y in range(SIZE - 1, -1, -1):  # BMP rows run bottom to top
        rows += bytes(pixel(x, y) for x in range(SIZE))  # 512 bytes: no row padding

    offset = 14 + 40 + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(rows),
                              2835, 2835, colours, 0)
    with open(out, "wb") as f:
        f.write(file_header + info_header + palette + rows)
    print(out)


if __name__ == "__main__":
    main()
