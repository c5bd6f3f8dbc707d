#!/usr/bin/python3
"""Renders the board's pictures from the SVG sources under art/board/ into
game/gfx/: tiles, bonus strips, cell backs, chains, the blink strip, the
board frame, the level backgrounds and the plate shards.

Run through render.sh (which checks the tools). Output is deterministic: the
same sources and tools give the same bytes.

Usage: render.py REPO_DIR [--only SUBSTRING] [--mock OUT.png]
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

SIZES = (64, 50, 42, 32)
TILES = ("bauble", "tree", "star", "snowflake", "bell", "candycane")
BACKS = ("plain", "plate", "gold")
FRAME = ("edge_left", "edge_top", "edge_right", "edge_bottom",
         "outer_ul", "outer_ur", "outer_lr", "outer_ll",
         "inner_ul", "inner_ur", "inner_lr", "inner_ll")
FRAME_SIZE = {"edge_left": (8, 42), "edge_right": (8, 42), "edge_top": (42, 8), "edge_bottom": (42, 8)}
BACKGROUNDS = 4
JPEG_QUALITY = "85"
BONUS_FRAMES = 10
BLINK_FRAMES = 9
CELL = 42


def run(*args):
    subprocess.run(list(args), check=True)


def optimise(png):
    # recompress only: keep 8-bit RGBA so every loader sees the same layout
    run("optipng", "-quiet", "-nx", "-o2", "-strip", "all", png)


def fill(template, values):
    text = template
    for key, value in values.items():
        text = text.replace("{{" + key + "}}", value if isinstance(value, str) else f"{value:.3f}")
    if "{{" in text:
        sys.exit("template value left unfilled: " + text[text.index("{{"):text.index("{{") + 20])
    return text


class Renderer:
    def __init__(self, repo, tmp, only):
        self.art = os.path.join(repo, "art", "board")
        self.game = os.path.join(repo, "game")
        self.tmp = tmp
        self.only = only
        self.count = 0
        self.serial = 0

    def wanted(self, out):
        return self.only is None or self.only in out

    def out(self, rel):
        path = os.path.join(self.game, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

    def temp(self, suffix):
        self.serial += 1
        return os.path.join(self.tmp, f"t{self.serial:05d}{suffix}")

    def source(self, rel, values=None):
        """Path of a source, or of a filled-in copy of a template."""
        path = os.path.join(self.art, rel)
        if values is None:
            return path
        copy = self.temp(".svg")
        with open(path, encoding="utf-8") as f:
            text = fill(f.read(), values)
        with open(copy, "w", encoding="utf-8") as f:
            f.write(text)
        return copy

    def rsvg(self, src, w, h, out):
        run("rsvg-convert", "-w", str(w), "-h", str(h), "-o", out, src)

    def png(self, rel_out, src, w, h):
        out = self.out(rel_out)
        self.rsvg(src, w, h, out)
        optimise(out)
        self.count += 1

    def strip(self, rel_out, srcs, w, h):
        out = self.out(rel_out)
        frames = []
        for src in srcs:
            f = self.temp(".png")
            self.rsvg(src, w, h, f)
            frames.append(f)
        run("convert", "-background", "none", *frames, "+append", "+repage", "-strip", "-define", "png:color-type=6", out)
        optimise(out)
        self.count += 1

    def jpg(self, rel_out, src, w, h):
        out = self.out(rel_out)
        raw = self.temp(".png")
        self.rsvg(src, w, h, raw)
        run("convert", raw, "-background", "#000000", "-alpha", "remove", "-strip",
            "-sampling-factor", "4:2:0", "-quality", JPEG_QUALITY, out)
        self.count += 1

    # ------------------------------------------------------------ the parts

    def tiles(self):
        for kind in TILES:
            for s in SIZES:
                rel = f"gfx/tiles/{kind}_{s}.png"
                if self.wanted(rel):
                    self.png(rel, self.source(f"tiles/{kind}.svg"), s, s)

    def backs(self):
        for name in BACKS:
            for s in SIZES:
                rel = f"gfx/backs/{name}_{s}.png"
                if self.wanted(rel):
                    self.png(rel, self.source(f"backs/{name}.svg", {"BASE": "0.58"}), s, s)
        for name in ("chain1", "chain2"):
            for s in SIZES:
                rel = f"gfx/backs/{name}_{s}.png"
                if self.wanted(rel):
                    self.png(rel, self.source(f"backs/{name}.svg"), s, s)
        # the loader cuts 42x42 frames from every blink file, whatever its size key
        blink = [self.source("backs/blink.svg", blink_frame(i)) for i in range(BLINK_FRAMES)]
        for s in SIZES:
            rel = f"gfx/backs/blink_{s}.png"
            if self.wanted(rel):
                self.strip(rel, blink, CELL, CELL)

    def bonuses(self):
        for name, template, params in BONUSES:
            rel = f"gfx/bonus/{name}.png"
            if self.wanted(rel):
                srcs = [self.source(f"bonus/{template}", params(i)) for i in range(BONUS_FRAMES)]
                self.strip(rel, srcs, CELL, CELL)

    def frame(self):
        for name in FRAME:
            rel = f"gfx/frame/{name}.png"
            if self.wanted(rel):
                w, h = FRAME_SIZE.get(name, (8, 8))
                self.png(rel, self.source(f"frame/{name}.svg"), w, h)

    def backgrounds(self):
        for n in range(1, BACKGROUNDS + 1):
            rel = f"gfx/backgrounds/winter_{n}.jpg"
            if self.wanted(rel):
                self.jpg(rel, self.source(f"backgrounds/winter_{n}.svg"), 800, 600)

    def shards(self):
        """Nine pieces of a 3x3 cut of each 42-pixel plate, with broken edges."""
        for back, colour in (("plate", "purple"), ("gold", "gold")):
            rels = [f"gfx/particles/plate_{colour}_{k}.png" for k in range(1, 10)]
            if not any(self.wanted(r) for r in rels):
                continue
            whole = self.temp(".png")
            # the plate alone, without the cell's dark pad
            self.rsvg(self.source(f"backs/{back}.svg", {"BASE": "0"}), CELL, CELL, whole)
            for k, rel in enumerate(rels, start=1):
                if not self.wanted(rel):
                    continue
                col, row = (k - 1) % 3, (k - 1) // 3
                points = shard_outline(k)
                mask = self.temp(".png")
                edge = self.temp(".png")
                self.rsvg(self.source("shards/shard.svg", {"PTS": points, "FILL": "#ffffff", "STROKE": "none"}),
                          14, 14, mask)
                self.rsvg(self.source("shards/shard.svg", {"PTS": points, "FILL": "none", "STROKE": "#ffffff"}),
                          14, 14, edge)
                out = self.out(rel)
                run("convert", whole, "-crop", f"14x14+{14 * col}+{14 * row}", "+repage",
                    mask, "-compose", "DstIn", "-composite",
                    edge, "-compose", "Over", "-composite",
                    "-strip", "-define", "png:color-type=6", out)
                optimise(out)
                self.count += 1


# ------------------------------------------------------------ frame values

def blink_frame(i):
    """A light band that crosses the cell in frames 0..5; the board never shows the rest."""
    if i > 5:
        return {"A": "0", "B": "0.5", "C": "1", "O": "0"}
    centre = -0.05 + 1.1 * i / 5
    return {"A": max(0.0, centre - 0.22), "B": min(max(centre, 0.001), 0.999), "C": min(1.0, centre + 0.22),
            "O": 0.85}


def phase(i):
    return 2 * math.pi * i / BONUS_FRAMES


def bomb_frame(i):
    p = phase(i)
    v = {"S": 1 + 0.035 * math.sin(p), "GA": 0.45 + 0.3 * math.sin(p),
         "SR": 18.0 * i, "SS": 0.95 + 0.22 * math.sin(3 * p)}
    # three sparks that fly off the fuse, each on its own beat
    for n, (ang, off) in enumerate(((-60, 0.0), (10, 0.33), (-130, 0.66)), start=1):
        t = (i / BONUS_FRAMES + off) % 1.0
        a = math.radians(ang)
        v[f"K{n}X"] = 51.5 + math.cos(a) * (3 + 9 * t)
        v[f"K{n}Y"] = 10.5 + math.sin(a) * (3 + 9 * t)
        v[f"K{n}A"] = 1 - t
    return v


def arrows(up, down, left, right, colours):
    c1, c2, c3 = colours

    def frame(i):
        p = phase(i)
        d = 1.6 * (1 + math.sin(p))
        return {"UP": str(up), "DOWN": str(down), "LEFT": str(left), "RIGHT": str(right),
                "C1": c1, "C2": c2, "C3": c3,
                "SHAFT": 17 - d, "TIP": 5.5 - d, "BASE": 17.5 - d,
                "GA": 0.35 + 0.3 * math.sin(p), "CORE": 4.2 + 0.8 * math.sin(p)}
    return frame


def vanish_frame(i):
    p = phase(i)
    return {"R": 6.0 * i, "GA": 0.5 + 0.3 * math.sin(p),
            "T1": max(0.05, math.sin(p) ** 2), "T2": max(0.05, math.sin(p + 1.2) ** 2),
            "T3": max(0.05, math.sin(p + 2.4) ** 2), "T4": max(0.05, math.sin(p + 0.6) ** 2)}


FIRE = ("#ffd27a", "#f06a18", "#8a1c04")
ICE = ("#c8f4ff", "#2aa0e8", "#0a2c78")
BONUSES = (
    ("bomb", "bomb.svg", bomb_frame),
    ("cross", "arrows.svg", arrows(1, 1, 1, 1, FIRE)),
    ("column", "arrows.svg", arrows(1, 1, 0, 0, ICE)),
    ("row", "arrows.svg", arrows(0, 0, 1, 1, ICE)),
    ("vanish", "vanish.svg", vanish_frame),
)


def shard_outline(k):
    """A broken-off outline inside the 14x14 piece k, the same on every run."""
    rng = random.Random(1000 + k)
    pts = []
    corners = ((0, 0), (7, 0), (14, 0), (14, 7), (14, 14), (7, 14), (0, 14), (0, 7))
    for x, y in corners:
        # pull each point in towards the middle by a jagged amount
        pull = rng.uniform(0.8, 3.2)
        dx, dy = 7 - x, 7 - y
        length = math.hypot(dx, dy) or 1
        pts.append(f"{x + dx / length * pull:.2f},{y + dy / length * pull:.2f}")
    return " ".join(pts)


# ------------------------------------------------------------ mock board

MOCK_LAYOUT = (
    # 0 hole, 1 plain, 2 plate, 3 golden plate; the ring of holes round the outside
    "00000000000",
    "00111111100",
    "01112221110",
    "01122322110",
    "01112221110",
    "01110001110",
    "01110001110",
    "01111111110",
    "01113331110",
    "00111111100",
    "00000000000",
)


def mock(repo, out, background):
    """A still of the board as the game lays it out: background, backs, frame, shadows, tiles, chains."""
    game = os.path.join(repo, "game")
    grid = [[int(ch) for ch in row] for row in MOCK_LAYOUT]
    rows, cols = len(grid), len(grid[0])
    level_x = 400 - (cols - 1) * CELL / 2
    level_y = 340 - rows * CELL / 2
    rng = random.Random(7)

    def centre(r, c):
        return level_x + c * CELL, level_y + r * CELL

    def avail(r, c):
        return 0 <= r < rows and 0 <= c < cols and grid[r][c] != 0

    def free(r, c):
        return not avail(r, c)

    items = []  # (file, x, y, extra-svg-attributes)

    def put(rel, x, y, w, h, attrs=""):
        items.append(f'<image href="{rel}" x="{x:.1f}" y="{y:.1f}" width="{w}" height="{h}" {attrs}/>')

    backs = {1: "plain", 2: "plate", 3: "gold"}
    frame_ofs = ((13, -21), (-21, 13), (-21, -21), (-21, -21), (13, 13), (-21, 13), (-21, -21), (13, -21),
                 (13, 13), (-21, 13), (-21, -21), (13, -21))

    def piece(n, r, c):
        name = FRAME[n]
        w, h = FRAME_SIZE.get(name, (8, 8))
        x, y = centre(r, c)
        put(f"gfx/frame/{name}.png", int(x) + frame_ofs[n][0], int(y) + frame_ofs[n][1], w, h)

    for r in range(rows):
        for c in range(cols):
            if not avail(r, c):
                continue
            x, y = centre(r, c)
            put(f"gfx/backs/{backs[grid[r][c]]}_42.png", x - 21, y - 21, 42, 42)
            if c > 0 and free(r, c - 1): piece(0, r, c - 1)
            if r > 0 and free(r - 1, c): piece(1, r - 1, c)
            if c + 1 < cols and free(r, c + 1): piece(2, r, c + 1)
            if r + 1 < rows and free(r + 1, c): piece(3, r + 1, c)
            if free(r - 1, c - 1) and free(r, c - 1) and free(r - 1, c): piece(4, r - 1, c - 1)
            if free(r - 1, c + 1) and free(r, c + 1) and free(r - 1, c): piece(5, r - 1, c + 1)
            if free(r + 1, c + 1) and free(r, c + 1) and free(r + 1, c): piece(6, r + 1, c + 1)
            if free(r + 1, c - 1) and free(r, c - 1) and free(r + 1, c): piece(7, r + 1, c - 1)
    for r in range(rows):
        for c in range(cols):
            if r > 0 and c > 0 and free(r - 1, c - 1) and avail(r, c - 1) and avail(r - 1, c): piece(8, r - 1, c - 1)
            if r > 0 and free(r - 1, c + 1) and avail(r, c + 1) and avail(r - 1, c): piece(9, r - 1, c + 1)
            if free(r + 1, c + 1) and avail(r, c + 1) and avail(r + 1, c): piece(10, r + 1, c + 1)
            if c > 0 and free(r + 1, c - 1) and avail(r, c - 1) and avail(r + 1, c): piece(11, r + 1, c - 1)
    # one cell mid-blink, as the board shows it (half alpha, added light)
    bx, by = centre(4, 2)
    items.append(f'<svg x="{bx - 21:.1f}" y="{by - 21:.1f}" width="42" height="42" viewBox="84 0 42 42" '
                 f'style="mix-blend-mode:screen" opacity="0.5"><image href="gfx/backs/blink_42.png" '
                 f'width="378" height="42"/></svg>')
    bonus_at = {(3, 5): ("bomb", 2), (6, 2): ("column", 4), (7, 8): ("row", 6), (2, 3): ("cross", 1),
                (8, 5): ("vanish", 3)}
    chains = {(4, 5): 1, (5, 8): 2, (1, 6): 1}
    for r in range(rows):
        for c in range(cols):
            if not avail(r, c):
                continue
            x, y = centre(r, c)
            if (r, c) in bonus_at:
                name, frame = bonus_at[(r, c)]
                img = (f'<svg x="{{x}}" y="{{y}}" width="42" height="42" viewBox="{42 * frame} 0 42 42" {{attrs}}>'
                       f'<image href="gfx/bonus/{name}.png" width="420" height="42"/></svg>')
                items.append(img.format(x=f"{x - 18:.1f}", y=f"{y - 19:.1f}",
                                        attrs='filter="url(#shadow)" opacity="0.5"'))
                items.append(img.format(x=f"{x - 21:.1f}", y=f"{y - 21:.1f}", attrs=""))
            else:
                kind = TILES[rng.randrange(len(TILES))]
                put(f"gfx/tiles/{kind}_42.png", x - 18, y - 19, 42, 42, 'filter="url(#shadow)" opacity="0.5"')
                put(f"gfx/tiles/{kind}_42.png", x - 21, y - 21, 42, 42)
            if (r, c) in chains:
                put(f"gfx/backs/chain{chains[(r, c)]}_42.png", x - 21, y - 21, 42, 42)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="0 0 800 600">'
           '<defs><filter id="shadow"><feColorMatrix type="matrix" '
           'values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 1 0"/></filter></defs>'
           f'<image href="gfx/backgrounds/winter_{background}.jpg" width="800" height="600"/>'
           + "".join(items) + "</svg>")
    # the renderer only reads pictures beside or below the drawing, so it goes into game/ for a moment
    path = os.path.join(game, ".mock-board.svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)
    try:
        run("rsvg-convert", "-o", out, path)
    finally:
        os.remove(path)


def main():
    args = sys.argv[1:]
    only = mock_out = None
    background = 1
    if "--only" in args:
        i = args.index("--only")
        only = args[i + 1]
        del args[i:i + 2]
    if "--mock" in args:
        i = args.index("--mock")
        mock_out = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if "--background" in args:
        i = args.index("--background")
        background = int(args[i + 1])
        del args[i:i + 2]
    repo = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), "..", ".."))
    if mock_out:
        mock(repo, mock_out, background)
        return
    with tempfile.TemporaryDirectory() as tmp:
        r = Renderer(repo, tmp, only)
        r.tiles()
        r.backs()
        r.bonuses()
        r.frame()
        r.shards()
        r.backgrounds()
    print(f"board pictures rendered: {r.count}")


if __name__ == "__main__":
    main()
