#!/usr/bin/env python3
"""Writes prog/shared/mm/images/promo/markdown_example.png, the image of the
markdown demo document: 640x320 (aspect 2), a dusk-coloured sky gradient over
a dark ground line of hills with a pale disc, framed by a 4-pixel border.

Exact sizes keep tests simple: at the demo's width of 650 pixels the image is
drawn 325 pixels high. An RGBA PNG made with the standard library only; run
from anywhere."""
import math
import os

from nyra_png import png

WIDTH, HEIGHT = 640, 320
FRAME = 4
FRAME_COLOR = (74, 195, 255, 255)
GROUND = (20, 28, 46, 255)
DISC = (255, 236, 190, 255)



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
