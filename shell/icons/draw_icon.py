#!/usr/bin/env python3
"""Draws the Zembrola icon (a red rounded tile with a gold ball and a white "Z") and writes the
packaging icons and the raw 256x256 RGBA pixels the program compiles in. Standard library only."""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
SS = 4  # samples per pixel edge


def inside_round_rect(x, y, size, radius):
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_polygon(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def sample(u, v):
    """Colour (r, g, b, a) at unit coordinates u, v in [0, 1)."""
    if not inside_round_rect(u, v, 1.0, 0.18):
        return (0, 0, 0, 0)
    # Tile: deep red to crimson, top to bottom.
    t = v
    r, g, b = 200 - 60 * t, 30 + 10 * t, 45 + 15 * t
    # Gold ball, upper right, with a soft highlight.
    bx, by, br = 0.70, 0.30, 0.17
    d = math.hypot(u - bx, v - by)
    if d <= br:
        hl = max(0.0, 1 - math.hypot(u - (bx - 0.06), v - (by - 0.06)) / (br * 1.1))
        r, g, b = 235 + 20 * hl, 175 + 60 * hl, 30 + 120 * hl
    # White "Z": top bar, diagonal, bottom bar.
    z = [
        (0.18, 0.42), (0.58, 0.42), (0.58, 0.52), (0.34, 0.76), (0.60, 0.76), (0.60, 0.86),
        (0.16, 0.86), (0.16, 0.77), (0.40, 0.52), (0.18, 0.52),
    ]
    if inside_polygon(u, v, z):
        r, g, b = 255, 250, 240
    return (r, g, b, 255)


def render(size):
    px = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = sample((x + (sx + 0.5) / SS) / size, (y + (sy + 0.5) / SS) / size)
                    a = c[3] / 255
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += c[3]
            n = SS * SS
            alpha = acc[3] / n
            k = (y * size + x) * 4
            if alpha > 0:
                cover = alpha / 255
                px[k] = min(255, round(acc[0] / n / cover))
                px[k + 1] = min(255, round(acc[1] / n / cover))
                px[k + 2] = min(255, round(acc[2] / n / cover))
            px[k + 3] = round(alpha)
    return bytes(px)


def png(size, rgba):
    raw = b"".join(b"\x00" + rgba[y * size * 4:(y + 1) * size * 4] for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(png256):
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(png256), 6 + 16)
    return header + entry + png256


def main():
    big = render(256)
    (HERE / "icon.rgba").write_bytes(big)
    (HERE / "icon.ico").write_bytes(ico(png(256, big)))
    for size, name in ((32, "32x32.png"), (128, "128x128.png"), (256, "128x128@2x.png")):
        (HERE / name).write_bytes(png(size, big if size == 256 else render(size)))


if __name__ == "__main__":
    main()
