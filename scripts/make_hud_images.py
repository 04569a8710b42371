#!/usr/bin/env python3
"""Writes the head-up display images under prog/shared/mm/images/HUD/:

  HUDAltStripNumLineTransparentBackground.png
      64x128, the scale of the altitude strip's number line: one tile is one
      100-unit step and tiles seamlessly in y. Transparent background; an
      opaque white spine 2 pixels wide down the left edge, a long tick (40
      pixels, 2 high) at the top of the tile and short ticks (20 pixels, 2
      high) every fifth of the tile below it.

RGBA PNG, made with the standard library only; run from anywhere."""
import os

from nyra_png import png

WIDTH, HEIGHT = 64, 128
SPINE = 2
TICK_H = 2
LONG, SHORT = 40, 20
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def scale(x, y):
    if x < SPINE:
        return WHITE
    step = HEIGHT // 5
    if y % step < TICK_H:
        length = LONG if y < TICK_H else SHORT
        return WHITE if x < length else CLEAR
    return CLEAR


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "prog", "shared", "mm", "images", "HUD")
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, "HUDAltStripNumLineTransparentBackground.png")
    with open(out, "wb") as f:
        f.write(png(WIDTH, HEIGHT, scale))
    print(out)


if __name__ == "__main__":
    main()
