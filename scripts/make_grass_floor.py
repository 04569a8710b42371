#!/usr/bin/env python3
"""Writes the demo's grass floor under prog/shared/mm/models/:

  grassFloor400x400_pp.wrl  VRML 1.0: a 400 x 400 square in the plane z = 0,
                            centred on the origin, facing up (+Z), two
                            triangles, textured with the image below once
                            across (the demo repeats it 5 times)
  grassFloor400x400.png     64x64 opaque grass: greens with a fixed speckle,
                            so a frame that shows it is not one flat colour

Run from anywhere; the standard library only."""
import os

from nyra_png import png

SIZE = 64
HALF = 200

WRL = """#VRML V1.0 ascii

# The demo's grass floor: a {size} x {size} square in the plane z = 0, centred on
# the origin, facing up. One texture point per triangle corner.
Separator {{
\tSeparator {{
\t\tMaterial {{
\t\t\tdiffuseColor [ 1 1 1 ]
\t\t\tspecularColor [ 0.4 0.4 0.4 ]
\t\t\tshininess 0.1
\t\t}}
\t\tTexture2 {{
\t\t\tfilename ./grassFloor400x400.png
\t\t}}
\t\tCoordinate3 {{
\t\t\tpoint [
\t\t\t\t-{h} -{h} 0,
\t\t\t\t{h} -{h} 0,
\t\t\t\t{h} {h} 0,
\t\t\t\t-{h} {h} 0,
\t\t\t]
\t\t}}
\t\tTextureCoordinate2 {{
\t\t\tpoint [
\t\t\t\t0 0,
\t\t\t\t1 0,
\t\t\t\t1 1,
\t\t\t\t0 0,
\t\t\t\t1 1,
\t\t\t\t0 1,
\t\t\t]
\t\t}}
\t\tIndexedFaceSet {{
\t\t\tcoordIndex [
\t\t\t\t0, 1, 2, -1,
\t\t\t\t0, 2, 3, -1,
\t\t\t]
\t\t\ttextureCoordIndex [
\t\t\t\t0, 1, 2, -1,
\t\t\t\t3, 4, 5, -1,
\t\t\t]
\t\t}}
\t}}
}}
"""


def grass(x, y):
    # A fixed hash of the pixel picks one of a few greens.
    h = (x * 73856093 ^ y * 19349663) & 0xFFFF
    shade = h % 5
    return (30 + 8 * shade, 90 + 18 * shade, 20 + 4 * shade, 255)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "prog", "shared", "mm", "models")
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "grassFloor400x400.png"), "wb") as f:
        f.write(png(SIZE, SIZE, grass))
    with open(os.path.join(root, "grassFloor400x400_pp.wrl"), "w") as f:
        f.write(WRL.format(size=2 * HALF, h=HALF))


if __name__ == "__main__":
    main()
