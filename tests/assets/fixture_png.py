"""What the fixture scripts share: RGBA PNG files written from rows of pixels."""
import os, struct, zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_rows(width, height, rows, level=-1):
    """An 8-bit RGBA PNG; `rows` are bytes of width * 4, top first."""
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b""))


def png(width, height, rgba, level=-1):
    """A picture of one colour."""
    return png_rows(width, height, [bytes(rgba) * width] * height, level)


def writer(folder):
    """A write(path, data) under `folder` that makes the sub-folders it needs."""
    def write(path, data):
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    return write
