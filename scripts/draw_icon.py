#!/usr/bin/env python3
"""Draws the program's icon into src/ui/icons/ as PNG files, one per size.

Run once when the drawing changes (python3 scripts/draw_icon.py); the PNG
files are kept in the repository and built into the program as resources.
Plain Python only: shapes are tested per sample point and each pixel averages
a grid of samples, which gives smooth edges without an imaging library.

The picture: a faceted delta-wing ship seen from above on a dark rounded
square, its edges drawn as a bright wireframe with orange corner points and
an engine glow behind it: a 3D model being edited.
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)

# Coordinates are in a unit square, x to the right, y down.
NOSE = (0.50, 0.10)
LEFT_TIP = (0.12, 0.80)
RIGHT_TIP = (0.88, 0.80)
NOTCH = (0.50, 0.64)
LEFT_ROOT = (0.38, 0.70)
RIGHT_ROOT = (0.62, 0.70)
SPINE = (0.50, 0.46)

# Four facets, lit from the upper left.
FACETS = [
    ([NOSE, SPINE, LEFT_TIP], "eef3f8"),
    ([SPINE, NOTCH, LEFT_ROOT, LEFT_TIP], "b9c8d8"),
    ([NOSE, RIGHT_TIP, SPINE], "93a8bf"),
    ([SPINE, RIGHT_TIP, RIGHT_ROOT, NOTCH], "6d8299"),
]
# The outline and the spine first; the facet edges only where there is room.
EDGES = [(NOSE, LEFT_TIP), (LEFT_TIP, LEFT_ROOT), (LEFT_ROOT, NOTCH), (NOTCH, RIGHT_ROOT),
         (RIGHT_ROOT, RIGHT_TIP), (RIGHT_TIP, NOSE), (NOSE, NOTCH), (SPINE, LEFT_TIP), (SPINE, RIGHT_TIP)]
CORNERS = [NOSE, LEFT_TIP, RIGHT_TIP, NOTCH]
STARS = [(0.18, 0.20, 0.012), (0.80, 0.16, 0.010), (0.86, 0.42, 0.008), (0.12, 0.50, 0.008),
         (0.28, 0.90, 0.009), (0.74, 0.90, 0.007)]


def inside_polygon(x, y, points):
    result = False
    n = len(points)
    for i in range(n):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def inside_rounded_square(x, y, lo, hi, radius):
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return math.hypot(x - cx, y - cy) <= radius


def over(dst, src, alpha):
    """src drawn over dst (both straight RGBA, 0..1) with extra opacity alpha."""
    sa = src[3] * alpha
    da = dst[3]
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3)) + (oa,)


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (1.0,)


SPACE_TOP = hex_colour("1d3461")
SPACE_BOTTOM = hex_colour("0a1128")
RIM = hex_colour("3f6ea8")
WIRE = hex_colour("5ee0ff")
CORNER = hex_colour("ffae1a")
GLOW = hex_colour("ff7a1a")
STAR = hex_colour("ffffff")
FACETS = [(points, hex_colour(text)) for points, text in FACETS]


def sample(x, y, size):
    # Lines and points keep at least about one pixel at small sizes.
    pixel = 1.0 / size
    wire_half = max(0.016, 0.55 * pixel)
    corner_radius = max(0.038, 0.9 * pixel)
    colour = (0.0, 0.0, 0.0, 0.0)
    if not inside_rounded_square(x, y, 0.02, 0.98, 0.2):
        return colour
    t = (y - 0.02) / 0.96
    colour = tuple(SPACE_TOP[i] * (1 - t) + SPACE_BOTTOM[i] * t for i in range(3)) + (1.0,)
    if not inside_rounded_square(x, y, 0.02 + max(0.02, pixel), 0.98 - max(0.02, pixel), 0.2 - max(0.02, pixel)):
        colour = over(colour, RIM, 1.0)
    if size >= 48:
        for sx, sy, r in STARS:
            if math.hypot(x - sx, y - sy) <= r:
                colour = over(colour, STAR, 0.9)
    # Engine glow behind the notch: a soft round falloff.
    d = math.hypot((x - 0.50) / 0.16, (y - 0.76) / 0.12)
    if d < 1:
        colour = over(colour, GLOW, (1 - d) ** 1.5)
    for points, facet_colour in FACETS:
        if inside_polygon(x, y, points):
            colour = over(colour, facet_colour, 1.0)
            break
    edges = EDGES if size >= 32 else EDGES[:7]
    if any(segment_distance(x, y, a, b) <= wire_half for a, b in edges):
        colour = over(colour, WIRE, 1.0)
    if any(math.hypot(x - cx, y - cy) <= corner_radius for cx, cy in CORNERS):
        colour = over(colour, CORNER, 1.0)
    return colour


def render(size):
    grid = 4 if size <= 64 else 3
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter type None
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for j in range(grid):
                for i in range(grid):
                    c = sample((px + (i + 0.5) / grid) / size, (py + (j + 0.5) / grid) / size, size)
                    for k in range(3):
                        acc[k] += c[k] * c[3]
                    acc[3] += c[3]
            n = grid * grid
            alpha = acc[3] / n
            rgb = [acc[k] / acc[3] if acc[3] > 0 else 0.0 for k in range(3)]
            row += bytes(round(v * 255) for v in rgb) + bytes([round(alpha * 255)])
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "ui", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        path = os.path.join(out, "mirvak_%d.png" % size)
        with open(path, "wb") as f:
            f.write(render(size))
        print(path, file=sys.stderr)


if __name__ == "__main__":
    main()
