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
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from fixture_png import png_rows, writer
write = writer(HERE)

W, H = 700, 500
MARGIN, LINE = 20, 4
CLEAR, WHITE, BLACK = bytes(4), bytes([255, 255, 255, 255]), bytes([0, 0, 0, 255])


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
    write(f"Colorpages/ColorBook_WhitePg{n}.png", png_rows(W, H, page(n, WHITE), 9))
    write(f"Colorpages/ColorBook_BlackBorder{n}.png", png_rows(W, H, page(n, CLEAR), 9))
write("ColoringPage_WhiteBg.png", png_rows(740, 540, [WHITE * 740] * 540, 9))
write("CB_BG.png", png_rows(1366, 768, [bytes([200, 230, 255, 255]) * 1366] * 768, 9))
