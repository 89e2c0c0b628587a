#!/usr/bin/env python3
"""Writes alpha2x2.png and prints the embedded texture of burst.plist (the same
picture, gzip'ed, base64).

Pixels, rows top first: opaque red, half-transparent green (alpha 128),
transparent blue, opaque white.
"""
import base64, gzip, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from fixture_png import png_rows, writer

rows = [bytes([255, 0, 0, 255, 0, 255, 0, 128]), bytes([0, 0, 255, 0, 255, 255, 255, 255])]
png = png_rows(2, 2, rows)
writer(HERE)("alpha2x2.png", png)
print(base64.b64encode(gzip.compress(png, mtime=0)).decode())
