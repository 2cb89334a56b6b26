#!/usr/bin/env python3
"""Draws the bundled promoted-game pictures (assets/promo/*.png): a sky, a sun, dunes or
hills, a road and a truck silhouette, in one palette per picture. Pure Python, no packages."""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def scene(w, h, sky_top, sky_low, sun, ground, ground_far, truck, hills):
    horizon = h * 0.58
    sun_x, sun_y, sun_r = w * 0.72, h * 0.34, h * 0.14

    def in_truck(x, y):
        # Cab and box of a truck on the road, wheels below; sizes relative to the height.
        s = h / 360.0
        bx, by = w * 0.18, h * 0.80
        if bx <= x <= bx + 210 * s and by - 70 * s <= y <= by:
            return True
        if bx + 210 * s <= x <= bx + 285 * s and by - 52 * s <= y <= by and not (
                x > bx + 250 * s and y < by - 30 * s and x - (bx + 250 * s) > (y - (by - 52 * s)) * 1.4):
            return True
        for wx in (bx + 40 * s, bx + 110 * s, bx + 245 * s):
            if (x - wx) ** 2 + (y - by) ** 2 <= (17 * s) ** 2:
                return True
        return False

    def pixel(x, y):
        if y < horizon:
            d = math.hypot(x - sun_x, y - sun_y)
            if d < sun_r:
                return sun
            c = mix(sky_top, sky_low, y / horizon)
            return mix(c, sun, max(0.0, 1 - (d - sun_r) / (sun_r * 2.5)) * 0.45)
        far = horizon + hills * h * (0.5 + 0.5 * math.sin(x / w * 7.0 + 1.3)) * 0.6
        if y < far:
            return ground_far
        if in_truck(x, y):
            return truck
        road_top, road_bottom = h * 0.82, h * 0.92
        if road_top <= y <= road_bottom:
            if abs(y - (road_top + road_bottom) / 2) < h * 0.006 and (x // (w / 14)) % 2 == 0:
                return (236, 222, 190)
            return (58, 54, 52)
        return mix(ground, ground_far, (h - y) / (h - horizon) * 0.6)

    return pixel


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "promo")
    out.mkdir(parents=True, exist_ok=True)
    png(out / "menu_ad.png", 800, 450, scene(800, 450, (40, 70, 140), (246, 170, 96), (255, 226, 140),
                                             (214, 150, 84), (178, 112, 70), (30, 30, 38), 0.10))
    png(out / "mg_canyon.png", 640, 360, scene(640, 360, (90, 40, 60), (240, 120, 70), (255, 200, 120),
                                               (170, 80, 50), (120, 50, 40), (25, 20, 25), 0.16))
    png(out / "mg_snow.png", 640, 360, scene(640, 360, (70, 110, 170), (200, 220, 240), (255, 255, 235),
                                             (235, 240, 248), (170, 185, 205), (40, 50, 70), 0.12))
    png(out / "mg_night.png", 640, 360, scene(640, 360, (10, 14, 40), (60, 50, 110), (230, 230, 255),
                                              (60, 60, 90), (35, 35, 60), (240, 163, 58), 0.08))


if __name__ == "__main__":
    main()
