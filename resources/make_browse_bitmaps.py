#!/usr/bin/env python3
"""Draws the pictures of the folder settings dialog's two browse buttons and writes
resources/browse.bmp (normal) and resources/browse_disabled.bmp (disabled).

16x16, 8 bits per pixel. The background is the classic button face grey (192,192,192) so
that the dialog can treat it as transparent; the disabled image is the usual embossed look in
shadow grey with a white highlight one pixel down and right.

Run it from anywhere: python3 resources/make_browse_bitmaps.py
"""

import pathlib
import struct

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
FOLDER = (255, 255, 0)
FOLDER_DARK = (128, 128, 0)
SHADOW = (128, 128, 128)
WHITE = (255, 255, 255)
PALETTE = [FACE, BLACK, FOLDER, FOLDER_DARK, SHADOW, WHITE]

# An open folder with three dots beside it: "choose ...".
PICTURE = [
    "................",
    "................",
    "................",
    "..KKKK..........",
    ".KYYYYK.........",
    ".KYYYYKKKKKK....",
    ".KYYYYYYYYYK....",
    ".KYYKKKKKKKKKK..",
    ".KYKOOOOOOOOOK..",
    ".KYKOOOOOOOOK...",
    ".KKOOOOOOOOOK...",
    ".KKOOOOOOOOK....",
    ".KKKKKKKKKKK....",
    "................",
    "..........K.K.K.",
    "................",
]
NORMAL = {".": FACE, "K": BLACK, "Y": FOLDER, "O": FOLDER_DARK}


def disabled(picture):
    size = len(picture)
    out = [[FACE] * size for _ in range(size)]
    for y, row in enumerate(picture):
        for x, ch in enumerate(row):
            if ch == "K" and x + 1 < size and y + 1 < size:
                out[y + 1][x + 1] = WHITE
    for y, row in enumerate(picture):
        for x, ch in enumerate(row):
            if ch == "K":
                out[y][x] = SHADOW
    return out


def write_bmp(path, rows):
    height = len(rows)
    width = len(rows[0])
    stride = (width + 3) & ~3
    pixels = b"".join(
        bytes(PALETTE.index(p) for p in row) + b"\0" * (stride - width) for row in reversed(rows))
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835,
                       len(PALETTE), 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    path.write_bytes(header + info + palette + pixels)


if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    write_bmp(here / "browse.bmp", [[NORMAL[ch] for ch in row] for row in PICTURE])
    write_bmp(here / "browse_disabled.bmp", disabled(PICTURE))
    print(here / "browse.bmp", here / "browse_disabled.bmp")
