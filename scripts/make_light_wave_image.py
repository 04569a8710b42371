#!/usr/bin/env python3
"""Writes prog/shared/mm/images/whiteStripOnTransparent.png, the stripe of
the light-wave strip model: 32x32 RGBA, white everywhere; alpha runs across
the rows only: opaque over the middle half (rows 8..23), falling linearly
to transparent over the outer quarters. Along a row nothing changes, so the
stripe can be stretched to any length. Standard library only; run from
anywhere."""
import os

from nyra_png import png

SIZE = 32


def alpha(y):
    centre = (SIZE - 1) / 2
    d = abs(y - centre) / (SIZE / 2)  # 0 at the middle, about 1 at the edges
    if d <= 0.5:
        return 255
    return max(0, round(255 * (1 - d) / 0.5))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "prog", "shared", "mm", "images", "whiteStripOnTransparent.png")
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, lambda x, y: (255, 255, 255, alpha(y))))
    print(out)


if __name__ == "__main__":
    main()
