#!/usr/bin/env python3
"""Draws the program's two icons as 16-colour .ico files, 32x32 and 16x16 each.

kavo.ico     the application: a dimension line with its extension lines and, above it, the
             dimension text (a red bar) that the program moves.
kavo_doc.ico the document: a sheet with a folded corner and the same dimension.

Usage: make_icons.py OUTPUT_FOLDER
"""
import os
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GRAY, RED, BLUE, WHITE = 0, 4, 7, 8, 9, 12, 15
CLEAR = None  # transparent


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0, colour)
        self.rect(x0, y1, x1, y1, colour)
        self.rect(x0, y0, x0, y1, colour)
        self.rect(x1, y0, x1, y1, colour)


def dimension(c, left, right, line_y, top, bottom, text_top, text_height):
    """Two extension lines, the dimension line with arrow heads between them, and the text."""
    c.rect(left, top, left, bottom, BLACK)
    c.rect(right, top, right, bottom, BLACK)
    c.rect(left, line_y, right, line_y, BLUE)
    head = max(1, (right - left) // 8)
    for d in range(1, head + 1):
        for x in (left + d, right - d):
            c.put(x, line_y - d, BLUE)
            c.put(x, line_y + d, BLUE)
    middle = (left + right) // 2
    half = (right - left) // 4
    c.rect(middle - half, text_top, middle + half, text_top + text_height - 1, RED)


def application_icon(size):
    c = Canvas(size)
    s = size / 32
    c.rect(0, int(2 * s), size - 1, size - 1 - int(2 * s), WHITE)
    c.frame(0, int(2 * s), size - 1, size - 1 - int(2 * s), NAVY)
    c.rect(1, int(2 * s) + 1, size - 2, int(2 * s) + max(1, int(3 * s)), NAVY)  # title bar
    dimension(c, int(5 * s), int(26 * s), int(22 * s), int(12 * s), int(26 * s),
              int(13 * s), max(2, int(5 * s)))
    return c


def document_icon(size):
    c = Canvas(size)
    s = size / 32
    left, right, top, bottom = int(5 * s), size - 1 - int(5 * s), 0, size - 1
    fold = int(8 * s)
    c.rect(left, top, right, bottom, WHITE)
    c.frame(left, top, right, bottom, BLACK)
    for d in range(fold + 1):  # cut the corner and draw the folded flap
        for x in range(right - fold + d, right + 1):
            c.put(x, top + d, CLEAR)
        c.put(right - fold + d, top + d, BLACK)
    c.rect(right - fold, top, right - fold, top + fold, BLACK)
    c.rect(right - fold, top + fold, right, top + fold, BLACK)
    c.rect(right - fold + 1, top + 1, right - fold + 1, top + fold - 1, SILVER)
    dimension(c, left + int(3 * s), right - int(3 * s), int(24 * s), int(16 * s),
              int(28 * s), int(15 * s), max(2, int(4 * s)))
    return c


def image_bytes(canvas):
    size = canvas.size
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colour_row = (size * 4 + 31) // 32 * 4
    mask_row = (size + 31) // 32 * 4
    colours, mask = bytearray(), bytearray()
    for y in reversed(range(size)):  # bottom-up
        row = canvas.pixels[y]
        line = bytearray(colour_row)
        bits = bytearray(mask_row)
        for x, colour in enumerate(row):
            value = 0 if colour is None else colour
            line[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if colour is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        colours += line
        mask += bits
    return header + palette + bytes(colours) + bytes(mask)


def write_icon(path, canvases):
    images = [image_bytes(c) for c in canvases]
    offset = 6 + 16 * len(images)
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    for canvas, data in zip(canvases, images):
        out += struct.pack("<BBBBHHII", canvas.size, canvas.size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_icon(os.path.join(folder, "kavo.ico"), [application_icon(32), application_icon(16)])
    write_icon(os.path.join(folder, "kavo_doc.ico"), [document_icon(32), document_icon(16)])


if __name__ == "__main__":
    main()
