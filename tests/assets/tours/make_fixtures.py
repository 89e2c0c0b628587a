#!/usr/bin/env python3
"""Writes the pictures of the tours that run with an asset folder of their own.

food04_mohanthal/Mohanthal/MT_Dish.png 160x160 light grey: the mohanthal's
dish, found only through the game's "Mohanthal" sub-folder; bigger than the
64 x 64 placeholder, so a finger that takes it off its middle finds it only
when the picture was found.
"""
import os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, rgba):
    raw = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write(path, data):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


write("food04_mohanthal/Mohanthal/MT_Dish.png", png(160, 160, [220, 220, 220, 255]))
