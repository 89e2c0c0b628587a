#!/usr/bin/env python3
"""Writes the coloring pages the coloring-book tests and tour draw on, so that
strokes can be seen clipped to a page and fills seen stopping at its lines.

Colorpages/ColorBook_WhitePg<n>.png (n = 1..16), 700 x 500: the page. A
transparent margin of 20 pixels all round; inside it white regions between
black lines 4 pixels thick: the frame around the inside, a vertical line at
x = 150 + 25 n, and from there a horizontal line at y = 250 across the right
part. So every page has three white regions: left, upper right, lower right.
The fill paints it; the brush mode clips strokes to its opaque pixels.
Colorpages/ColorBook_BlackBorder<n>.png, 700 x 500: the same black lines on
transparency, drawn over the colouring.
ColoringPage_WhiteBg.png, 740 x 540, white: the sheet under the page.
CB_BG.png, 1366 x 768, light blue: the background, whose size is the size of
a saved picture.
"""
import os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 700, 500
MARGIN, LINE = 20, 4
CLEAR, WHITE, BLACK = bytes(4), bytes([255, 255, 255, 255]), bytes([0, 0, 0, 255])


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(name, data):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def page(n, inside):
    """Rows of page n; `inside` is the colour of its white regions."""
    divider = 150 + 25 * n
    top, bottom, left, right = MARGIN, H - MARGIN, MARGIN, W - MARGIN

    def pixel(x, y):
        if not (left <= x < right and top <= y < bottom):
            return CLEAR
        on_frame = x < left + LINE or x >= right - LINE or y < top + LINE or y >= bottom - LINE
        on_divider = divider <= x < divider + LINE
        on_cross = x >= divider and 250 <= y < 250 + LINE
        return BLACK if on_frame or on_divider or on_cross else inside

    return [b"".join(pixel(x, y) for x in range(W)) for y in range(H)]


for n in range(1, 17):
    write(f"Colorpages/ColorBook_WhitePg{n}.png", png(W, H, page(n, WHITE)))
    write(f"Colorpages/ColorBook_BlackBorder{n}.png", png(W, H, page(n, CLEAR)))
write("ColoringPage_WhiteBg.png", png(740, 540, [WHITE * 740] * 540))
write("CB_BG.png", png(1366, 768, [bytes([200, 230, 255, 255]) * 1366] * 768))
