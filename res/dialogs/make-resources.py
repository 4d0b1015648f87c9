#!/usr/bin/env python3
"""Draws the dialogs' pictures and synthesises the About box's sound.

Run it from any folder to rewrite bitmap148.png, about-icon.png and about.wav beside it.
Only the standard library is used, so the files can be rebuilt anywhere.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The four shades the preview area replaces by the current palette's 3D colours.
TEXT = (0, 0, 0)
SHADOW = (128, 128, 128)
FACE = (192, 192, 192)
HIGHLIGHT = (255, 255, 255)


def write_png(name, width, height, pixel, alpha=False):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def preview_pixel(x, y):
    """A sunken frame on the button face holding a small landscape: the picture shown before
    any texture has been previewed."""
    if x < 2 or y < 2 or x > 61 or y > 61:
        return FACE
    if x == 2 or y == 2:
        return SHADOW
    if x == 61 or y == 61:
        return HIGHLIGHT
    if x == 3 or y == 3 or x == 60 or y == 60:
        return TEXT
    if (x - 44) ** 2 + (y - 17) ** 2 <= 36:
        return (255, 214, 64)
    hill = 42 + 8 * math.sin((x - 4) / 9.0)
    if y >= hill:
        return (48, 140, 64) if y < 52 else (34, 104, 46)
    shade = int(150 + 90 * (y - 4) / 48)
    return (96, min(shade, 230), 255)


def icon_pixel(x, y):
    """A ring around a joint with two bones: the program's figure at small size, on a
    transparent ground."""
    cx, cy = 15.5, 15.5
    r = math.hypot(x - cx, y - cy)
    if r > 15.5:
        return (0, 0, 0, 0)
    if r >= 12:
        return (40, 86, 160, 255)
    if r <= 3:
        return (230, 120, 40, 255)
    on_bone = abs((y - cy) - (x - cx)) <= 1.2 or abs((y - cy) + 0.5 * (x - cx)) <= 1.2
    if on_bone:
        return (250, 250, 250, 255)
    return (120, 170, 230, 255)


def write_wav(name):
    """Three soft bell notes rising, each fading out before the loop starts again."""
    rate = 11025
    notes = [523.25, 659.25, 783.99, 1046.50]
    note_len = int(rate * 0.2)
    samples = bytearray()
    for freq in notes:
        for i in range(note_len):
            t = i / rate
            envelope = math.exp(-t * 14.0) * min(1.0, i / 40.0) * (1.0 - i / note_len)
            value = envelope * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))
            samples.append(max(0, min(255, 128 + int(round(36 * value)))))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(samples)) + bytes(samples)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    write_png("bitmap148.png", 64, 64, preview_pixel)
    write_png("about-icon.png", 32, 32, icon_pixel, alpha=True)
    write_wav("about.wav")
