#!/usr/bin/python3
"""The quest's level sets and levels: data/zestawy-quest.dat, one set file per
set and one level file per level, made from the board maps below.

Each map is the playable area; the ring of unavailable cells is added around
it. Map cells: '#' no cell, '.' plain, 'p' plate, 'g' golden plate, 'c' / 'k'
one / two chain layers on a plain cell, 'q' one chain layer on a plate, and
starting bonus tiles on plain cells: 'B' bomb 101, 'X' cross 102, 'I' column
103, 'L' row 104, 'V' vanish 107.

Tiles are dealt at random (a fixed seed per level) so that no run of three
stands at the start and at least one move exists. Generators sit on the top
cell of every unbroken stretch of each column.

The clock (seconds) is set per level from the bot of the quest tests, which
plays like a quick player (1.5 s to think before each move): the median of
its times over ten seeds, times 5 at the quest's first level falling to 2.2
at its last, and never under 1.3 times its slowest win. The first set's
clocks are at least two minutes: a new player meets the tutorial there. tools/level_validator
and the quest tests check every rule the board relies on, and the bot test
plays every level.

Usage: make_quest.py [GAME_DIR]"""
import os
import random
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import kdf  # noqa: E402

BACK = {"#": 0, ".": 1, "p": 2, "g": 3, "c": 1, "k": 1, "q": 2,
        "B": 1, "X": 1, "I": 1, "L": 1, "V": 1}
CHAIN = {"c": 1, "k": 2, "q": 1}
BONUS = {"B": 101, "X": 102, "I": 103, "L": 104, "V": 107}

# (name, kinds, bonuses, background, music, seconds, map)
SETS = [
    ("First Snow", [
        ("Snowball", 4, [], 1, "game1", 150, [
            "#.....#",
            ".......",
            "..ppp..",
            "..ppp..",
            "..ppp..",
            ".......",
            "#.....#"]),
        ("Silver Bell", 4, [], 2, "game2", 120, [
            "####..####",
            "###....###",
            "##......##",
            "##.pppp.##",
            "##.p..p.##",
            "#..pppp..#",
            "#........#",
            "..........",
            "####..####"]),
        ("Little Fir", 4, [], 3, "game1", 120, [
            "####.####",
            "###...###",
            "###.p.###",
            "##..p..##",
            "##.ppp.##",
            "#...p...#",
            "#.ppppp.#",
            ".........",
            "###...###"]),
        ("Snowman", 4, [], 4, "game2", 130, [
            "###...###",
            "##.....##",
            "##.ppp.##",
            "##.....##",
            "###...###",
            "#.......#",
            "..ppppp..",
            "..p...p..",
            ".........",
            "#.......#"]),
        ("Icicle Road", 4, [], 1, "game1", 120, [
            "##.....##",
            "#.......#",
            ".........",
            "ppppppppp",
            ".........",
            "#.......#",
            "##.....##"]),
        ("Mitten", 5, [], 2, "game2", 120, [
            "##....####",
            "#......###",
            "#......###",
            "#.pppp....",
            "#.pppp....",
            "#.pppp..##",
            "#......###",
            "#......###",
            "##....####"]),
        ("Warm Heart", 5, [], 3, "game1", 180, [
            "#...#...#",
            ".........",
            ".pp...pp.",
            ".ppp.ppp.",
            "#.ppppp.#",
            "##.ppp.##",
            "###...###",
            "####.####"]),
        ("Crossroads", 5, [], 4, "game2", 150, [
            "###...###",
            "###.p.###",
            "###.p.###",
            "....p....",
            ".ppp.ppp.",
            "....p....",
            "###.p.###",
            "###.p.###",
            "###...###"]),
        ("Ribbon Box", 5, [], 1, "game1", 240, [
            "#........#",
            "..........",
            "....pp....",
            "....pp....",
            "pppppppppp",
            "....pp....",
            "....pp....",
            "..........",
            "#........#"]),
        ("Frozen Lake", 5, [], 2, "game2", 280, [
            "###.......###",
            "##.........##",
            "#...ppppp...#",
            "..ppp...ppp..",
            "..pp.....pp..",
            "..ppp...ppp..",
            "#...ppppp...#",
            "##.........##",
            "###.......###"]),
    ]),
    ("Frosted Gold", [
        ("Skating Rink", 5, [], 1, "game3", 160, [
            "###.......###",
            "#...........#",
            "..pg.#.#.gp..",
            "..pp.....pp..",
            "..pg.#.#.gp..",
            "#...........#",
            "###.......###"]),
        ("Twin Chests", 5, [], 2, "game4", 120, [
            "....###....",
            ".pp.###.pp.",
            ".gp.....pg.",
            ".pp.....pp.",
            ".gp.###.pg.",
            "....###....",
            "....###....",
            "....###...."]),
        ("Snowflake", 5, [], 3, "game3", 180, [
            "...........",
            ".#.......#.",
            "..#.ggg.#..",
            "...p...p...",
            "...g.#.g...",
            "...p...p...",
            "..#.ggg.#..",
            ".#.......#.",
            "..........."]),
        ("Wreath", 5, [], 4, "game4", 170, [
            "##....##",
            "#......#",
            "..pggp..",
            "..g##g..",
            "..g##g..",
            "..pggp..",
            "#......#",
            "##....##"]),
        ("Igloo", 5, [], 1, "game3", 160, [
            "###.....###",
            "##.......##",
            "#..gpppg..#",
            "#.p.....p.#",
            "..g.....g..",
            "..p.....p..",
            "..g..#..g..",
            "..p.###.p..",
            "....###...."]),
        ("Lantern", 5, [], 2, "game4", 240, [
            "###...###",
            "##.....##",
            "#..gpg..#",
            "#.p#.#p.#",
            "#.g...g.#",
            "#.p#.#p.#",
            "#..gpg..#",
            "##.....##",
            "###...###"]),
        ("Ice Steps", 5, [], 3, "game3", 270, [
            "........####",
            ".ppg....####",
            "........####",
            "####........",
            "####..gppg..",
            "####........",
            "........####",
            ".gpp....####",
            "........####"]),
        ("Window Panes", 5, [], 4, "game4", 200, [
            "#.......#",
            "..p...p..",
            ".p#...#p.",
            "..p.g.p..",
            "...ggg...",
            "..p.g.p..",
            ".p#...#p.",
            "..p...p..",
            "#.......#"]),
        ("Frost Gate", 5, [], 1, "game3", 190, [
            "###....###",
            "##......##",
            "#........#",
            "..gppppg..",
            "..pp##pp..",
            "..gp##pg..",
            "..pp##pp..",
            "....##....",
            "....##...."]),
        ("Ice Palace", 5, [], 2, "game4", 250, [
            ".#.#.....#.#.",
            ".............",
            "..g.ppppp.g..",
            "..g.p#.#p.g..",
            "..g.ppppp.g..",
            ".....#.#.....",
            ".gp.......pg.",
            "...#.....#...",
            ".............",
            "##.........##"]),
    ]),
    ("Bound in Tinsel", [
        ("First Links", 5, [101], 1, "game5", 70, [
            "#.......#",
            ".........",
            "..ppppp..",
            "..pc.cp..",
            "..ppppp..",
            ".........",
            "..c...c..",
            "#.......#"]),
        ("Powder Keg", 5, [101, 105], 2, "game1", 90, [
            "###...###",
            "#.......#",
            "..ppppp..",
            ".Bp...pB.",
            "..pp.pp..",
            "..ppppp..",
            "#.c...c.#",
            "###...###"]),
        ("Tangled Tree", 5, [101, 104, 103], 3, "game5", 100, [
            "#####.#####",
            "####...####",
            "####.q.####",
            "###..p..###",
            "###.cgc.###",
            "##..ppp..##",
            "##.q.g.q.##",
            "#...ppp...#",
            "#.c.....c.#",
            "####...####"]),
        ("Locked Plates", 5, [101, 104], 4, "game1", 140, [
            "##.....##",
            "#.......#",
            "..qp.pq..",
            "..p...p..",
            "....c....",
            "..p...p..",
            "..qp.pq..",
            "#.......#",
            "##.....##"]),
        ("Sweeper", 6, [103, 104, 109, 110], 1, "game5", 120, [
            "..........",
            ".I......L.",
            "..pppppp..",
            "..p.kk.p..",
            "..p....p..",
            "..pppppp..",
            "..........",
            "##......##"]),
        ("Frozen Clock", 6, [101, 102, 107], 2, "game1", 150, [
            "###.....###",
            "##...c...##",
            "#..g.p.g..#",
            "#.c..p..c.#",
            "..ppppp....",
            "#.c.....c.#",
            "#..g...g..#",
            "##...c...##",
            "###.....###"]),
        ("Garland", 6, [102, 103, 104], 3, "game5", 170, [
            "............",
            ".c.c.c.c.c..",
            "............",
            "#pppppppppp#",
            "#pgp....pgp#",
            "#pppppppppp#",
            "............",
            "..c.c.c.c.c.",
            "............"]),
        ("Chain Bridge", 6, [101, 102], 4, "game1", 200, [
            "....#####....",
            ".pg.#####.gp.",
            ".pp.......pp.",
            ".pq.ccccc.qp.",
            ".pp.......pp.",
            ".gp.#####.pg.",
            "....#####...."]),
        ("Vanishing Act", 6, [107, 108], 1, "game5", 230, [
            "#..#...#..#",
            "...........",
            ".gqg...gqg.",
            ".p.p.V.p.p.",
            ".gqg...gqg.",
            "...........",
            "#...c.c...#",
            "##.......##"]),
        ("Midnight Star", 6, [101, 102, 107, 111], 2, "game1", 240, [
            "######..######",
            "#####....#####",
            "....qppppq....",
            ".cgpp....ppgc.",
            "###pp.##.pp###",
            "###pg.##.gp###",
            "##..pp..pp..##",
            "#..pg.##.gp..#",
            "#.c..####..c.#",
            "##..######..##"]),
    ]),
]


def ring(rows):
    """The map inside a ring of no cells."""
    w = len(rows[0])
    return ["#" * (w + 2)] + ["#" + r + "#" for r in rows] + ["#" * (w + 2)]


def generators(grid):
    """The top cell of every unbroken stretch of each column."""
    out = []
    for c in range(len(grid[0])):
        for r in range(len(grid)):
            if grid[r][c] != "#" and (r == 0 or grid[r - 1][c] == "#"):
                out.append((r, c))
    return sorted(out)


def run_at(tiles, grid, r, c):
    """A run of three or more through (r, c), as the board's run walk sees it."""
    t = tiles[r][c]
    if t == 0 or t > 100:
        return False
    rows, cols = len(grid), len(grid[0])
    for dr, dc in ((1, 0), (0, 1)):
        n = 1
        for s in (1, -1):
            k = 1
            while True:
                rr, cc = r + s * k * dr, c + s * k * dc
                if not (0 <= rr < rows and 0 <= cc < cols) or grid[rr][cc] == "#" or tiles[rr][cc] != t:
                    break
                n += 1
                k += 1
        if n >= 3:
            return True
    return False


def moves(tiles, grid, chains):
    """Every exchange of two unchained neighbours holding tiles that makes a run."""
    found = []
    rows, cols = len(grid), len(grid[0])
    for i in range(rows):
        for j in range(cols):
            for a, b in ((i, j + 1), (i + 1, j)):
                if a >= rows or b >= cols or chains[i][j] or chains[a][b]:
                    continue
                if not tiles[i][j] or not tiles[a][b]:
                    continue
                tiles[i][j], tiles[a][b] = tiles[a][b], tiles[i][j]
                hit = (not chains[i][j] and run_at(tiles, grid, i, j)) or \
                      (not chains[a][b] and run_at(tiles, grid, a, b))
                tiles[i][j], tiles[a][b] = tiles[a][b], tiles[i][j]
                if hit:
                    found.append((i, j, a, b))
    return found


def deal(grid, chains, kinds, rng):
    """Random tiles without a starting run and with at least one move."""
    rows, cols = len(grid), len(grid[0])
    for _ in range(1000):
        tiles = [[0] * cols for _ in range(rows)]
        ok = True
        for r in range(rows):
            for c in range(cols):
                ch = grid[r][c]
                if ch == "#":
                    continue
                if ch in BONUS:
                    tiles[r][c] = BONUS[ch]
                    continue
                choices = list(range(1, kinds + 1))
                rng.shuffle(choices)
                for t in choices:
                    tiles[r][c] = t
                    if not run_at(tiles, grid, r, c):
                        break
                else:
                    ok = False
        if ok and moves(tiles, grid, chains):
            return tiles
    raise SystemExit("no deal without runs and with a move")


def level_group(number, name, kinds, bonuses, background, music, seconds, rows, seed):
    grid = ring(rows)
    nr, nc = len(grid), len(grid[0])
    if nr > 12 or nc > 18:
        raise SystemExit(f"{name}: {nr} x {nc} does not fit the screen")
    if any(len(r) != nc for r in grid):
        raise SystemExit(f"{name}: rows of different lengths")
    chains = [[CHAIN.get(ch, 0) for ch in row] for row in grid]
    tiles = deal(grid, chains, kinds, random.Random(seed))
    g = kdf.Group("Level")
    g.entry("id", number)
    g.entry("typ", "MATCH-3")
    g.entry("music", music)
    g.entry("availableTiles", " ".join(str(k) for k in range(1, kinds + 1)))
    if bonuses:
        g.entry("availableBonuses", " ".join(str(b) for b in bonuses))
    g.entry("background", background)
    g.entry("rows", nr)
    g.entry("cols", nc)
    g.entry("actTime", seconds)
    g.entry("maxTime", seconds)
    gens = generators(grid)
    g.entry("tileCreators", len(gens))
    for k, (r, c) in enumerate(gens, 1):
        g.entry(f"tileC{k}", r, c)
    field = g.group("Field")
    tile_group = g.group("Tiles")
    chain_group = g.group("chaines")
    for r in range(nr):
        field.entry(f"row{r + 1}", *[BACK[ch] for ch in grid[r]])
        tile_group.entry(f"row{r + 1}", *tiles[r])
        chain_group.entry(f"row{r + 1}", *chains[r])
    return g


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "game")
    data = os.path.join(game, "data")
    os.makedirs(os.path.join(data, "quest"), exist_ok=True)
    quest = kdf.Group("zestawy").entry("I", len(SETS))
    for s, (set_name, levels) in enumerate(SETS, 1):
        set_url = f"data/quest/zestaw{s}.dat"
        quest.group(f"zestaw{s}").entry("url", set_url).entry("id", s)
        set_group = kdf.Group("levels").entry("i", len(levels))
        for n, level in enumerate(levels, 1):
            url = f"data/quest/level{s}-{n:02d}.lvl"
            set_group.group(f"lvl{n}").entry("url", url).entry("id", f"{s}-{n}")
            kdf.write(os.path.join(game, url), level_group(n, *level, seed=zlib.crc32(level[0].encode())))
        kdf.write(os.path.join(game, set_url), set_group)
    kdf.write(os.path.join(data, "zestawy-quest.dat"), quest)


if __name__ == "__main__":
    main()
