#!/usr/bin/env python3
"""Writes alpha2x2.png and prints the embedded texture of burst.plist (the same
picture, gzip'ed, base64).

Pixels, rows top first: opaque red, half-transparent green (alpha 128),
transparent blue, opaque white.
"""
import base64, gzip, os, struct, zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


rows = [bytes([255, 0, 0, 255, 0, 255, 0, 128]), bytes([0, 0, 255, 0, 255, 255, 255, 255])]
raw = b"".join(b"\x00" + r for r in rows)
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "alpha2x2.png"), "wb") as f:
    f.write(png)
print(base64.b64encode(gzip.compress(png, mtime=0)).decode())
