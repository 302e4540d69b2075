#!/usr/bin/env python3
"""The program's icon: a text screen, a dark title bar row over a shaded
blue desktop, with a light framed window on it that casts a shadow and
holds a few lines of text.

    make_icon.py --ico OUT.ico              16, 32, 48 and 256 pixels
    make_icon.py --png SIZE OUT.png [...]   one square PNG per pair

The three small sizes are drawn on their own pixel grids, so that every
line of them falls on whole pixels; larger sizes are one drawing scaled to
whole pixels. The .ico holds the small sizes as 32-bit bitmaps, which every
Windows reads, and 256 as a PNG, as Windows itself does. The output is the
same bytes on every run: nothing in it comes from the clock or the machine.
Python 3 standard library only.
"""

import argparse
import struct
import sys
import zlib

ICO_SIZES = (16, 32, 48, 256)

TITLE_BAR = (0x1B, 0x1F, 0x2B)
TITLE_TEXT = (0xC8, 0xCF, 0xDC)
DESKTOP_TOP = (0x2F, 0x66, 0xE0)
DESKTOP_BOTTOM = (0x15, 0x31, 0x96)
WINDOW = (0xE4, 0xE7, 0xEE)
FRAME = (0x22, 0x36, 0x8C)
TEXT = (0x4A, 0x52, 0x66)
SHADOW_PERCENT = 35  # what the shadow leaves of the desktop under it

# The drawings, in pixels of their own size. Rectangles are (left, top,
# right, bottom), the right and bottom edges excluded; frame lines are
# (inset from the window's edge, thickness). 256 is the drawing that larger
# and other sizes scale.
DRAWINGS = {
    16: dict(radius=1.5, title=3, title_text=[(5, 1, 11, 2)], window=(2, 4, 12, 13),
             shadow=(1, 1), frame=[(1, 1)], text=[(5, 7, 9, 8), (5, 9, 8, 10)]),
    32: dict(radius=3, title=5, title_text=[(10, 2, 22, 3)], window=(5, 9, 26, 26),
             shadow=(2, 2), frame=[(2, 1)],
             text=[(9, 14, 21, 15), (9, 17, 18, 18), (9, 20, 20, 21)]),
    48: dict(radius=5, title=7, title_text=[(15, 3, 33, 4)], window=(7, 14, 39, 39),
             shadow=(3, 3), frame=[(2, 1), (4, 1)],
             text=[(13, 21, 32, 23), (13, 25, 28, 27), (13, 29, 30, 31)]),
    256: dict(radius=28, title=36, title_text=[(84, 14, 172, 22)], window=(40, 80, 200, 200),
              shadow=(14, 14), frame=[(10, 5), (19, 5)],
              text=[(76, 116, 168, 126), (76, 136, 148, 146), (76, 156, 160, 166)]),
}


def drawing(size):
    """The drawing for size: its own where there is one, else 256's scaled."""
    if size in DRAWINGS:
        return DRAWINGS[size]

    def px(v):
        return int(v * size / 256 + 0.5)

    def thick(v):
        return max(1, px(v))

    base = DRAWINGS[256]
    return dict(
        radius=base["radius"] * size / 256,
        title=px(base["title"]),
        title_text=[tuple(px(v) for v in r) for r in base["title_text"]],
        window=tuple(px(v) for v in base["window"]),
        shadow=tuple(thick(v) for v in base["shadow"]),
        frame=[(px(inset), thick(width)) for inset, width in base["frame"]],
        text=[tuple(px(v) for v in r) for r in base["text"]],
    )


def coverage(size, radius, x, y):
    """How much of pixel (x, y), out of 16 samples, lies on the rounded square."""
    if radius <= x and x + 1 <= size - radius or radius <= y and y + 1 <= size - radius:
        return 16
    inside = 0
    for j in range(4):
        for i in range(4):
            sx, sy = x + (i + 0.5) / 4, y + (j + 0.5) / 4
            cx = min(max(sx, radius), size - radius)
            cy = min(max(sy, radius), size - radius)
            if (sx - cx) ** 2 + (sy - cy) ** 2 <= radius * radius:
                inside += 1
    return inside


def render(size):
    """The icon at size as rows of (r, g, b, a) tuples."""
    d = drawing(size)
    rows = []
    for y in range(size):
        if y < d["title"]:
            colour = TITLE_BAR
        else:
            # The desktop's shade, darker toward the bottom, at each row's middle.
            t = (y + 0.5 - d["title"]) / (size - d["title"])
            colour = tuple(int(a + (b - a) * t + 0.5) for a, b in zip(DESKTOP_TOP, DESKTOP_BOTTOM))
        rows.append([colour] * size)

    def fill(rect, colour):
        left, top, right, bottom = rect
        for y in range(top, bottom):
            for x in range(left, right):
                rows[y][x] = colour(rows[y][x]) if callable(colour) else colour

    left, top, right, bottom = d["window"]
    dx, dy = d["shadow"]
    for rect in d["title_text"]:
        fill(rect, TITLE_TEXT)
    fill((left + dx, top + dy, right + dx, bottom + dy),
         lambda c: tuple(v * SHADOW_PERCENT // 100 for v in c))
    fill(d["window"], WINDOW)
    for inset, width in d["frame"]:
        l, t, r, b = left + inset, top + inset, right - inset, bottom - inset
        fill((l, t, r, t + width), FRAME)
        fill((l, b - width, r, b), FRAME)
        fill((l, t, l + width, b), FRAME)
        fill((r - width, t, r, b), FRAME)
    for rect in d["text"]:
        fill(rect, TEXT)

    return [[c + ((coverage(size, d["radius"], x, y) * 255 + 8) // 16,)
             for x, c in enumerate(row)] for y, row in enumerate(rows)]


def png(size):
    """The icon at size as a PNG file: 8-bit RGBA, no other chunk."""
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in render(size))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_bitmap(size):
    """The icon at size as an icon's bitmap: the header with twice the
    height, BGRA rows from the bottom, then the mask (1 where transparent)."""
    rows = render(size)[::-1]
    pixels = b"".join(bytes((b, g, r, a)) for row in rows for r, g, b, a in row)
    stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in rows:
        line = bytearray(stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + bytes(mask)


def ico():
    """The .ico file of the four sizes, smallest first."""
    images = [png(s) if s >= 256 else icon_bitmap(s) for s in ICO_SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(ICO_SIZES, images):
        side = size % 256  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    parser = argparse.ArgumentParser(description="Draws the program's icon.")
    parser.add_argument("--ico", metavar="OUT.ico", help="the .ico of 16, 32, 48 and 256 pixels")
    parser.add_argument("--png", nargs=2, action="append", default=[], metavar=("SIZE", "OUT.png"),
                        help="a PNG of SIZE pixels (16 to 1024); may be given again")
    args = parser.parse_args(argv)
    if not args.ico and not args.png:
        parser.error("nothing to make: give --ico or --png")
    sizes = []
    for size, _ in args.png:
        if not size.isdigit() or not 16 <= int(size) <= 1024:
            parser.error(f"--png: size {size!r} is not a whole number from 16 to 1024")
        sizes.append(int(size))
    if args.ico:
        write(args.ico, ico())
    for size, (_, path) in zip(sizes, args.png):
        write(path, png(size))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
