#!/usr/bin/env python3
"""Writes prog/shared/mm/images/particle.bmp, the sprite of the point-billboard
models: a 64x64 white disc whose alpha falls smoothly from opaque at the centre
to transparent at the rim (colour and alpha both follow (1 - r^2)^2).

Stored as an uncompressed 32-bit BMP with a version-4 header whose bit masks
name the alpha channel (bottom row first), which both SDL_image and stb_image
decode. Run from anywhere; needs only the standard library."""
import os
import struct

SIZE = 64


def texel(x, y):
    """(r, g, b, a) of the pixel in column x, row y."""
    c = (SIZE - 1) / 2.0
    r2 = ((x - c) ** 2 + (y - c) ** 2) / (SIZE / 2.0) ** 2
    w = max(0.0, 1.0 - r2) ** 2
    v = int(round(255 * w))
    return v, v, v, v


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "prog", "shared", "mm", "images", "particle.bmp")
    os.makedirs(os.path.dirname(out), exist_ok=True)

    rows = bytearray()
    for y in range(SIZE - 1, -1, -1):  # BMP rows run bottom to top
        for x in range(SIZE):
            r, g, b, a = texel(x, y)
            rows += struct.pack("<BBBB", b, g, r, a)

    header_size = 108  # BITMAPV4HEADER
    offset = 14 + header_size
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", header_size, SIZE, SIZE, 1, 32, 3, len(rows),
                              2835, 2835, 0, 0)
    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    colour_space = struct.pack("<I", 0x73524742) + bytes(36) + bytes(12)  # sRGB, no endpoints or gamma
    with open(out, "wb") as f:
        f.write(file_header + info_header + masks + colour_space + rows)
    print(out)


if __name__ == "__main__":
    main()
