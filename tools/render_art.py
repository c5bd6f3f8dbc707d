#!/usr/bin/python3
"""Renders the SVG sources under art/ into the game's pictures, as listed in
art/manifest.txt and art/manifest.d/*.txt. Output is deterministic: same sources, same bytes.

Needs: python3, librsvg2-bin (rsvg-convert), imagemagick, and the fonts the
sources name (fonts-lobster, fonts-comfortaa, fonts-dejavu-core).
Usage: render_art.py [REPO_DIR] [--only SUBSTRING]

Manifest lines (paths: outputs under game/, sources under art/):
  png   OUT  SRC  WxH
  jpg   OUT  SRC  WxH  QUALITY
  strip OUT  WxH  SRC...          frames side by side, each WxH
  grid  OUT  WxH  COLS  SRC...    frames in rows of COLS, each WxH
  trim  OUT  SRC  WxH  PAD        render at WxH, cut the clear margins, keep PAD pixels around
  crop  OUT  SRC  WxH  GEOMETRY   render at WxH, keep the piece GEOMETRY (w x h + x + y)
  button4 OUT WxH SRC             four frames side by side (normal, over, pressed,
                                  inactive), SRC filled with each state's colours
A source may carry template values: name.svg?KEY=value&KEY2=value ; every
{{KEY}} in the file is replaced (values are URL-style: %20 for a blank).
"""
import os
import subprocess
import sys
import tempfile
import urllib.parse

# Colours of the four button states, filled into {{TOP}}, {{BOTTOM}}, ... of a button source.
BUTTON_STATES = [
    dict(TOP="#d8403f", BOTTOM="#8e1420", RIM="#f2c14e", GLOW="0", DY="0", INK="#fff6e0", FADE="1"),
    dict(TOP="#f3665c", BOTTOM="#b3212c", RIM="#ffe28f", GLOW="0.75", DY="0", INK="#ffffff", FADE="1"),
    dict(TOP="#a31c26", BOTTOM="#d23a40", RIM="#d9a63a", GLOW="0.3", DY="1.5", INK="#f2e2c8", FADE="1"),
    dict(TOP="#7c8190", BOTTOM="#4f5461", RIM="#a3a8b3", GLOW="0", DY="0", INK="#cdd1d9", FADE="0.6"),
]

FONTS = ["Lobster Two", "Comfortaa", "DejaVu Sans"]
# +repage drops the virtual canvas that appending leaves; PNG32 keeps every file 8-bit RGBA.
PNG_DEFINES = ["+repage", "-define", "png:exclude-chunk=date,time,tIME,zTXt,tEXt,iTXt", "-strip"]


def check_fonts():
    listed = subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True).stdout
    missing = [f for f in FONTS if f not in listed]
    if missing:
        sys.exit("missing fonts (install fonts-lobster fonts-comfortaa fonts-dejavu-core): " + ", ".join(missing))


_serial = 0


def source_file(art, spec, tmp, extra=None):
    path, _, query = spec.partition("?")
    full = os.path.join(art, path)
    if not query and not extra:
        return full
    text = open(full, encoding="utf-8").read()
    values = urllib.parse.parse_qsl(query, keep_blank_values=True) + list((extra or {}).items())
    for key, value in values:
        text = text.replace("{{" + key + "}}", value)
    if "{{" in text:
        sys.exit(f"{spec}: template value left unfilled")
    # beside the template, so relative references keep working
    global _serial
    _serial += 1
    out = os.path.join(os.path.dirname(full), f".render-{os.getpid()}-{_serial}.svg")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return out


def rsvg(src, w, h, out):
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", out, src], check=True)


def size(text):
    w, h = text.lower().split("x")
    return int(w), int(h)


def render_line(repo, fields, tmp):
    art = os.path.join(repo, "art")
    # an output name may hold blanks written as %20
    kind, out = fields[0], os.path.join(repo, "game", urllib.parse.unquote(fields[1]))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    made = []
    try:
        if kind in ("png", "jpg"):
            src = source_file(art, fields[2], tmp)
            made.append(src)
            w, h = size(fields[3])
            if kind == "png":
                rsvg(src, w, h, out)
            else:
                raw = os.path.join(tmp, "raw.png")
                rsvg(src, w, h, raw)
                subprocess.run(["convert", raw, "-background", "#000000", "-alpha", "remove", "-strip",
                                "-sampling-factor", "4:2:0", "-quality", fields[4], out], check=True)
        elif kind == "trim":
            src = source_file(art, fields[2], tmp)
            made.append(src)
            w, h = size(fields[3])
            raw = os.path.join(tmp, "raw.png")
            rsvg(src, w, h, raw)
            pad = fields[4]
            subprocess.run(["convert", raw, "-trim", "+repage", "-bordercolor", "none", "-border", pad]
                           + PNG_DEFINES + ["PNG32:" + out], check=True)
        elif kind == "crop":
            src = source_file(art, fields[2], tmp)
            made.append(src)
            w, h = size(fields[3])
            raw = os.path.join(tmp, "raw.png")
            rsvg(src, w, h, raw)
            subprocess.run(["convert", raw, "-crop", fields[4], "+repage"] + PNG_DEFINES + ["PNG32:" + out], check=True)
        elif kind == "button4":
            w, h = size(fields[2])
            frames = []
            for i, state in enumerate(BUTTON_STATES):
                src = source_file(art, fields[3], tmp, state)
                made.append(src)
                f = os.path.join(tmp, f"b{i}.png")
                rsvg(src, w, h, f)
                frames.append(f)
            subprocess.run(["convert", "-background", "none"] + frames + ["+append"] + PNG_DEFINES + ["PNG32:" + out],
                           check=True)
        elif kind in ("strip", "grid"):
            w, h = size(fields[2])
            cols = int(fields[3]) if kind == "grid" else None
            srcs = fields[4:] if kind == "grid" else fields[3:]
            frames = []
            for i, spec in enumerate(srcs):
                src = source_file(art, spec, tmp)
                made.append(src)
                f = os.path.join(tmp, f"f{i:03d}.png")
                rsvg(src, w, h, f)
                frames.append(f)
            cols = cols or len(frames)
            rows = []
            for r in range(0, len(frames), cols):
                row = os.path.join(tmp, f"row{r:03d}.png")
                chunk = frames[r:r + cols]
                # pad a short last row with clear cells so the grid stays regular
                args = ["convert", "-background", "none"] + chunk
                for _ in range(cols - len(chunk)):
                    args += ["-size", f"{w}x{h}", "xc:none"]
                subprocess.run(args + ["+append", row], check=True)
                rows.append(row)
            subprocess.run(["convert", "-background", "none"] + rows + ["-append"] + PNG_DEFINES + ["PNG32:" + out],
                           check=True)
        else:
            sys.exit(f"unknown manifest line kind: {kind}")
    finally:
        for m in made:
            if os.path.basename(m).startswith(".render-"):
                os.remove(m)


def main():
    args = sys.argv[1:]
    only = None
    if "--only" in args:
        i = args.index("--only")
        only = args[i + 1]
        del args[i:i + 2]
    repo = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    check_fonts()
    count = 0
    # art/manifest.txt first, then one manifest per screen under art/manifest.d/.
    manifests = [os.path.join(repo, "art", "manifest.txt")]
    extra = os.path.join(repo, "art", "manifest.d")
    if os.path.isdir(extra):
        manifests += [os.path.join(extra, n) for n in sorted(os.listdir(extra)) if n.endswith(".txt")]
    lines = [l for m in manifests for l in open(m, encoding="utf-8")]
    with tempfile.TemporaryDirectory() as tmp:
        for line in lines:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            if only and only not in fields[1]:
                continue
            render_line(repo, fields, tmp)
            count += 1
    print(f"rendered {count} pictures")


if __name__ == "__main__":
    main()
