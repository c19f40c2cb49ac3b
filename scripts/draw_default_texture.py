#!/usr/bin/env python3
"""Draws default.bmp, the texture "import .OBJ" and "import .DXF" give every
new face, into src/tools/default.bmp.

Run once when the drawing changes (python3 scripts/draw_default_texture.py);
the file is kept in the repository, and scripts/run.sh copies it into the
start folder when that folder has no default.bmp of its own.

The file is a texture bitmap as the program writes them: 128 x 128 pixels
(sides that are powers of two, as the games need), 8 bits per pixel, the
54-byte header, a 256-entry palette (blue, green, red, 0) right before the
pixels, rows bottom-up without padding. Every palette colour keeps the bits
of RGB565 only (red and blue multiples of 8, green of 4), so an OPT written
with it gives the same colours back.

The picture: a grey checkerboard of 8 x 8 squares with darker lines between
them, the top left square orange and the top right one blue, so that the
way a face's texture coordinates run can be seen in the view.
"""
import os
import struct
import sys

SIZE = 128
SQUARE = SIZE // 8

# Palette entries as (red, green, blue).
LINE, LIGHT, DARK, ORANGE, BLUE = range(5)
COLOURS = [
    (104, 104, 104),  # lines between the squares
    (200, 200, 200),  # light squares
    (144, 144, 144),  # dark squares
    (248, 152, 0),    # the top left square
    (0, 104, 248),    # the top right square
]


def pixel(x, y):
    """The palette index at column x, row y (row 0 at the top)."""
    if x % SQUARE == 0 or y % SQUARE == 0:
        return LINE
    column, row = x // SQUARE, y // SQUARE
    if row == 0 and column == 0:
        return ORANGE
    if row == 0 and column == 7:
        return BLUE
    return LIGHT if (column + row) % 2 == 0 else DARK


def bitmap():
    palette = bytearray(1024)
    for i, (red, green, blue) in enumerate(COLOURS):
        assert red % 8 == 0 and green % 4 == 0 and blue % 8 == 0, "not an RGB565 colour"
        palette[4 * i:4 * i + 4] = bytes([blue, green, red, 0])
    pixels = bytearray()
    for y in reversed(range(SIZE)):  # rows bottom-up
        pixels += bytes(pixel(x, y) for x in range(SIZE))
    size = 1078 + len(pixels)
    header = struct.pack("<2sihhiiiihhiiiiii", b"BM", size, 0, 0, 1078, 40, SIZE, SIZE, 1, 8, 0, 0, 0, 0, 0, 0)
    return header + bytes(palette) + bytes(pixels)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "tools", "default.bmp")
    data = bitmap()
    temporary = path + ".new"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)
    print(os.path.normpath(path), file=sys.stderr)


if __name__ == "__main__":
    main()
