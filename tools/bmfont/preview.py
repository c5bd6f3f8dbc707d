#!/usr/bin/python3
"""Draws sample lines with a bitmap font file the way the game's reader lays
them out (line step FontSize + line spacing, letter spacing between letters,
kerning, glyph 0 for unknown codes below 256), to check generated fonts by eye.

Needs: python3, python3-numpy, imagemagick.
Usage: preview.py FONT.fnt OUT.png "line one" "line two" ...
"""
import os
import struct
import subprocess
import sys

import numpy as np


def read_font(path):
    data = open(path, "rb").read()
    assert data[:3] == b"BMF" and data[3] == 3, "not a version 3 bitmap font"
    pos, font = 4, {"chars": [], "kern": {}}
    while pos < len(data):
        kind = data[pos]
        if kind == 0:
            break
        size = struct.unpack_from("<i", data, pos + 1)[0]
        body = data[pos + 5:pos + 5 + size]
        pos += 5 + size
        if kind == 1:
            font["size"] = struct.unpack_from("<H", body, 0)[0]
            font["hspace"], font["vspace"] = body[9], body[10]
        elif kind == 2:
            font["pages"] = struct.unpack_from("<H", body, 8)[0]
        elif kind == 3:
            font["page_names"] = [n.decode("latin-1") for n in body.split(b"\0") if n]
        elif kind == 4:
            for i in range(len(body) // 20):
                cid, x, y, w, h, xo, yo, xa, page, ch = struct.unpack_from("<IHHHHhhhBB", body, i * 20)
                font["chars"].append((cid, x, y, w, h, xo, yo, xa))
        elif kind == 5:
            for i in range(len(body) // 10):
                a, b, amount = struct.unpack_from("<IIh", body, i * 10)
                font["kern"].setdefault(a & 0xFFFF, {}).setdefault(b & 0xFFFF, struct.unpack("b", bytes([amount & 0xFF]))[0])
    return font


def load_rgba(path):
    w, h = map(int, subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True).stdout
    return np.frombuffer(raw, dtype=np.uint8).reshape(h, w, 4).astype(np.float64) / 255


def main():
    fnt, out, lines = sys.argv[1], sys.argv[2], sys.argv[3:] or ["The Velmora 0123456789", "Stars: +10 MW mw"]
    font = read_font(fnt)
    page = load_rgba(os.path.join(os.path.dirname(fnt), font["page_names"][0]))
    by_code = {c[0]: c for c in font["chars"]}
    step = font["size"] + font["vspace"]
    width = 20 + max(len(line) for line in lines) * font["size"]
    img = np.zeros((20 + step * len(lines), width, 3))
    img[:] = (0.07, 0.16, 0.36)
    for n, line in enumerate(lines):
        pen, prev = 10, None
        for j, ch in enumerate(line):
            code = ord(ch)
            g = by_code.get(code) or (font["chars"][0] if code < 256 else None)
            if g is None:
                continue
            if prev is not None:
                pen += font["kern"].get(prev, {}).get(g[0], 0)
            _, x, y, w, h, xo, yo, xa = g
            top, left = 10 + n * step + yo, pen + xo
            if w and h and left >= 0 and left + w <= width:
                a = page[y:y + h, x:x + w, 3:4]
                img[top:top + h, left:left + w] = img[top:top + h, left:left + w] * (1 - a) + a
            pen += xa + font["hspace"]
            prev = g[0]
    raw = (np.clip(img, 0, 1) * 255).astype(np.uint8)
    subprocess.run(["convert", "-size", f"{width}x{img.shape[0]}", "-depth", "8", "rgb:-", out], input=raw.tobytes(), check=True)


if __name__ == "__main__":
    main()
