#!/usr/bin/env python3
"""Draws the program's pictures as PNG files: the application icon and the badge in its light and dark forms.

Run from anywhere: writes IconApp_128.png, Cardune_Logo_Lm.png and Cardune_Logo_Dm.png beside this script.
Shapes are sampled 4 x 4 times per pixel for smooth edges; the output is deterministic.
"""

import math
import os
import struct
import zlib

SUB = 4


def png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 8 bits each."""
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(width, height, layers):
    """layers: list of (inside(x, y) -> bool, colour(x, y) -> (r, g, b, a)) painted in order."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    r = g = b = a = 0.0
                    for inside, colour in layers:
                        if inside(x, y):
                            cr, cg, cb, ca = colour(x, y)
                            ca /= 255.0
                            r = cr * ca + r * (1 - ca)
                            g = cg * ca + g * (1 - ca)
                            b = cb * ca + b * (1 - ca)
                            a = ca + a * (1 - ca)
                    # premultiplied sums, so that edges blend without dark fringes
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            n = SUB * SUB
            alpha = acc[3] / n
            if alpha > 0:
                pixel = tuple(int(round(min(255.0, c / n / alpha))) for c in acc[:3])
            else:
                pixel = (0, 0, 0)
            row.append(pixel + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2

    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return inside


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out ** 2


def solid(rgba):
    return lambda x, y: rgba


def icon():
    size = 128

    def background(x, y):
        t = y / size
        return (int(40 + 30 * t), int(110 - 40 * t), int(190 - 50 * t), 255)

    page = polygon([(36, 20), (80, 20), (96, 36), (96, 108), (36, 108)])
    fold = polygon([(80, 20), (96, 36), (80, 36)])
    lines = [rounded_rect(46, y, 86, y + 5, 2.5) for y in (46, 60, 74)]
    arrow = polygon([(46, 90), (72, 90), (72, 84), (86, 94), (72, 104), (72, 98), (46, 98)])
    layers = [(rounded_rect(4, 4, 124, 124, 26), background), (page, solid((250, 250, 250, 255))),
              (fold, solid((200, 210, 222, 255)))]
    layers += [(line, solid((120, 132, 150, 255))) for line in lines]
    layers.append((arrow, solid((240, 140, 40, 255))))
    return size, render(size, size, layers)


def badge(ink):
    size = 64
    diamond = polygon([(32, 18), (46, 32), (32, 46), (18, 32)])
    gap = lambda x, y: not (x > 32 and abs(y - 32) < 7)  # the ring opens on the right, like a C
    outer = ring(32, 32, 29, 23)
    layers = [(lambda x, y: outer(x, y) and gap(x, y), solid(ink)), (diamond, solid(ink))]
    return size, render(size, size, layers)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (size, pixels) in {
        "IconApp_128.png": icon(),
        "Cardune_Logo_Lm.png": badge((48, 48, 52, 255)),
        "Cardune_Logo_Dm.png": badge((225, 225, 230, 255)),
    }.items():
        png(os.path.join(here, name), size, size, pixels)
