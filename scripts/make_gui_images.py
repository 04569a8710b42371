#!/usr/bin/env python3
"""Writes the widget images under prog/shared/mm/images/gui/:

  panel.png           64x64, flat opaque blue (40, 80, 200): the default
                      widget panel
  hasFocusBorder.png  64x64, an opaque orange (255, 160, 0) frame 8 pixels
                      wide around a fully transparent inside: drawn over a
                      widget while it has the keyboard focus
  textBox.png         128x32, a text-entry field: opaque dark grey (32, 32,
                      32) inside a light grey (200, 200, 200) frame 2 pixels
                      wide

Flat colours keep read-back tests simple. RGBA PNGs, made with the standard
library only; run from anywhere."""
import os

from nyra_png import png

SIZE = 64
FRAME = 8
PANEL = (40, 80, 200, 255)
BORDER = (255, 160, 0, 255)
CLEAR = (0, 0, 0, 0)
FIELD_SIZE = (128, 32)
FIELD_FRAME = 2
FIELD = (32, 32, 32, 255)
FIELD_BORDER = (200, 200, 200, 255)



def border(x, y):
    inside = FRAME <= x < SIZE - FRAME and FRAME <= y < SIZE - FRAME
    return CLEAR if inside else BORDER


def text_field(x, y):
    w, h = FIELD_SIZE
    inside = FIELD_FRAME <= x < w - FIELD_FRAME and FIELD_FRAME <= y < h - FIELD_FRAME
    return FIELD if inside else FIELD_BORDER


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "prog", "shared", "mm", "images", "gui")
    os.makedirs(folder, exist_ok=True)
    for name, pixel in (("panel.png", lambda x, y: PANEL), ("hasFocusBorder.png", border)):
        out = os.path.join(folder, name)
        with open(out, "wb") as f:
            f.write(png(SIZE, SIZE, pixel))
        print(out)
    out = os.path.join(folder, "textBox.png")
    with open(out, "wb") as f:
        f.write(png(FIELD_SIZE[0], FIELD_SIZE[1], text_field))
    print(out)


if __name__ == "__main__":
    main()
