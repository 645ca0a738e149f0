#!/usr/bin/env python3
"""Draws the shipped skins' pictures as 24-bit Windows bitmaps.

Every picture is made here from periodic value noise, so each one tiles
without a seam. Standard library only; the same seed gives the same files.
Usage: art/skins/render_skins.py [DATA_DIR]   (default: data/ beside art/)
"""
import math
import pathlib
import random
import struct
import sys


def write_bmp(path: pathlib.Path, width: int, height: int, pixel) -> None:
    """pixel(x, y) -> (r, g, b); rows are stored bottom-up, padded to 4 bytes."""
    row_bytes = (width * 3 + 3) & ~3
    image = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        image += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + info + image)


class PeriodicNoise:
    """Value noise on a grid that wraps, summed over octaves."""

    def __init__(self, seed: int, cells: int):
        rng = random.Random(seed)
        self.cells = cells
        self.octaves = []
        for octave in range(4):
            size = cells << octave
            self.octaves.append((size, [[rng.random() for _ in range(size)] for _ in range(size)]))

    @staticmethod
    def _smooth(t: float) -> float:
        return t * t * (3 - 2 * t)

    def __call__(self, u: float, v: float) -> float:
        total, weight, amplitude = 0.0, 0.0, 1.0
        for size, grid in self.octaves:
            x, y = u * size, v * size
            x0, y0 = int(x) % size, int(y) % size
            x1, y1 = (x0 + 1) % size, (y0 + 1) % size
            fx, fy = self._smooth(x - math.floor(x)), self._smooth(y - math.floor(y))
            top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
            bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
            total += amplitude * (top * (1 - fy) + bottom * fy)
            weight += amplitude
            amplitude *= 0.5
        return total / weight


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def marble(seed, base, vein, size, strength, lighten=0.0):
    noise = PeriodicNoise(seed, 4)

    def pixel(x, y):
        u, v = x / size[0], y / size[1]
        # Veins run diagonally; whole periods across the tile keep it seamless.
        phase = 2 * math.pi * (u + v) * 2 + strength * noise(u, v)
        t = (1 - abs(math.sin(phase))) ** 6
        colour = mix(base, vein, t)
        return mix(colour, (255, 255, 255), lighten)

    return pixel


def slate(seed, light, dark, size, lighten=0.0):
    noise = PeriodicNoise(seed, 3)
    grain = PeriodicNoise(seed + 1, 16)

    def pixel(x, y):
        u, v = x / size[0], y / size[1]
        strata = 0.5 + 0.5 * math.sin(2 * math.pi * (v * 3 + 0.6 * noise(u, v)))
        t = 0.55 * strata + 0.45 * grain(u, v)
        return mix(mix(dark, light, t), (255, 255, 255), lighten)

    return pixel


def band(top, bottom, size, seed):
    noise = PeriodicNoise(seed, 8)

    def pixel(x, y):
        t = y / (size[1] - 1)
        colour = mix(top, bottom, t)
        return mix(colour, (255, 255, 255), 0.15 * noise(x / size[0], y / size[1]))

    return pixel


def main() -> int:
    data = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "data"
    skins = data / "Skins"
    tile = (128, 128)
    strip = (256, 64)

    cream, grey_vein = (236, 230, 216), (120, 112, 104)
    write_bmp(skins / "marble" / "main.bmp", *tile, marble(11, cream, grey_vein, tile, 3.0))
    write_bmp(skins / "marble" / "list.bmp", *tile, marble(12, cream, grey_vein, tile, 3.0, lighten=0.7))
    write_bmp(skins / "marble" / "toolbar.bmp", *strip, marble(13, (226, 220, 204), grey_vein, strip, 2.0, 0.35))
    write_bmp(skins / "marble" / "tree.bmp", *tile, marble(14, cream, grey_vein, tile, 3.0, lighten=0.6))

    light, dark = (150, 162, 176), (70, 80, 94)
    write_bmp(skins / "slate" / "main.bmp", *tile, slate(21, light, dark, tile))
    write_bmp(skins / "slate" / "list.bmp", *tile, slate(22, light, dark, tile, lighten=0.8))
    write_bmp(skins / "slate" / "toolbar.bmp", *strip, slate(23, light, dark, strip, lighten=0.45))
    write_bmp(skins / "slate" / "tree.bmp", *tile, slate(24, light, dark, tile, lighten=0.75))

    write_bmp(skins / "ToolbarDefault.bmp", *strip, band((246, 248, 252), (214, 222, 234), strip, 31))
    return 0


if __name__ == "__main__":
    sys.exit(main())
