#!/usr/bin/env python3
"""Draws Stashkit's icon group "A1" and writes resources/stashkit.ico.

Two images: 32x32 in 256 colours (8 bits per pixel) and 16x16 in 16 colours (4 bits per
pixel), both with the sixteen standard colours, so that the icon looks the same on every
display depth. The picture: a list sheet tucked into a storage box with a green check mark,
i.e. thread lists kept safe.

Run it from anywhere: python3 resources/make_icon.py
"""

import pathlib
import struct

# The sixteen standard colours, as the 16-colour image's palette and the start of the 256.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)
CLEAR = None  # transparent


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def fill(self, left, top, right, bottom, colour):
        """Fills the rectangle with inclusive corners."""
        for y in range(max(top, 0), min(bottom, self.size - 1) + 1):
            for x in range(max(left, 0), min(right, self.size - 1) + 1):
                self.pixels[y][x] = colour

    def box(self, left, top, right, bottom, face, edge=BLACK):
        self.fill(left, top, right, bottom, edge)
        self.fill(left + 1, top + 1, right - 1, bottom - 1, face)

    def plot(self, points, colour):
        for x, y in points:
            self.pixels[y][x] = colour


def draw_large():
    c = Canvas(32)
    # The list sheet, standing up out of the box.
    c.box(7, 1, 24, 18, WHITE)
    for row, y in enumerate(range(4, 16, 3)):
        c.fill(9, y, 11, y + 1, RED if row == 0 else GREY)
        c.fill(13, y, 22, y + 1, NAVY)
    # The box: its back rim, then its front covering the sheet's lower part.
    c.box(2, 13, 29, 16, OLIVE)
    c.box(3, 16, 28, 30, YELLOW)
    c.fill(4, 17, 27, 18, WHITE)
    c.fill(4, 28, 27, 29, OLIVE)
    # The green check mark on the box front.
    tick = [(9, 22), (10, 23), (11, 24), (12, 25), (13, 24), (14, 23), (15, 22),
            (16, 21), (17, 20), (18, 19), (19, 18), (20, 17)]
    for x, y in tick:
        c.fill(x, y, x + 1, y + 2, GREEN)
    return c


def draw_small():
    c = Canvas(16)
    c.box(3, 0, 12, 9, WHITE)
    for y in (2, 4, 6):
        c.fill(5, y, 10, y, NAVY)
    c.box(1, 7, 14, 8, OLIVE)
    c.box(1, 8, 14, 15, YELLOW)
    c.plot([(4, 11), (5, 12), (6, 13), (7, 12), (8, 11), (9, 10), (10, 9),
            (4, 10), (5, 11), (6, 12), (7, 11), (8, 10), (9, 9), (10, 10)], GREEN)
    return c


def packed_rows(rows, bits):
    """Bottom-up rows, each padded to a multiple of four bytes."""
    out = bytearray()
    for row in reversed(rows):
        bitstream = 0
        count = 0
        data = bytearray()
        for value in row:
            bitstream = (bitstream << bits) | value
            count += bits
            if count == 8:
                data.append(bitstream)
                bitstream = count = 0
        if count:
            data.append(bitstream << (8 - count))
        data.extend(b"\0" * (-len(data) % 4))
        out += data
    return bytes(out)


def icon_image(canvas, bits):
    colours = 1 << bits
    palette = VGA + [(0, 0, 0)] * (colours - len(VGA))
    header = struct.pack("<IiiHHIIiiII", 40, canvas.size, canvas.size * 2, 1, bits, 0, 0, 0, 0,
                         colours, 0)
    table = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    colour_rows = [[BLACK if p is CLEAR else p for p in row] for row in canvas.pixels]
    mask_rows = [[1 if p is CLEAR else 0 for p in row] for row in canvas.pixels]
    return header + table + packed_rows(colour_rows, bits) + packed_rows(mask_rows, 1)


def write_icon(path, images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    blobs = b""
    for canvas, bits in images:
        blob = icon_image(canvas, bits)
        colour_count = 0 if bits >= 8 else 1 << bits
        entries += struct.pack("<BBBBHHII", canvas.size, canvas.size, colour_count, 0, 1, bits,
                               len(blob), offset + len(blobs))
        blobs += blob
    path.write_bytes(directory + entries + blobs)


if __name__ == "__main__":
    target = pathlib.Path(__file__).resolve().parent / "stashkit.ico"
    write_icon(target, [(draw_large(), 8), (draw_small(), 4)])
    print(target)
