#!/usr/bin/env python3
"""Writes prog/shared/mm/images/final.png, the ocean's skin: 64x64, opaque,
light blue-white ripples (red 190..230, green 220..250, blue 255) that tile
seamlessly. The ocean draws without texture coordinates, so its colours are
the water's own vertex colours modulated by this light texture. RGBA PNG,
made with the standard library only; run from anywhere."""
import math
import os

from nyra_png import png

SIZE = 64


def ripple(x, y):
    v = 0.5 + 0.25 * (math.sin(2 * math.pi * x / 32) + math.sin(2 * math.pi * (y / 16 + x / SIZE)))
    return (round(190 + 40 * v), round(220 + 30 * v), 255, 255)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "prog", "shared", "mm", "images", "final.png")
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, ripple))
    print(out)


if __name__ == "__main__":
    main()
