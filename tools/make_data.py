#!/usr/bin/python3
"""Data files made from tables here: data/sople.dat (the icicle pieces under
the board's bottom edge and where each hangs from a cell's centre).

Usage: make_data.py GAME_DIR"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kdf  # noqa: E402

# (x, y) from the centre of the bottom cell to the piece's top-left corner:
# centred under the cell, hanging just below the frame's bottom strip.
ICICLE_OFFSETS = [(-24, 26)] * 7


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "game"
    root = kdf.Group("sople")
    for n, (ax, ay) in enumerate(ICICLE_OFFSETS):
        root.group(f"sopel{n}").entry("img", f"gfx/effects/sopel{n}.png").entry("pos", ax, ay)
    kdf.write(os.path.join(game, "data", "sople.dat"), root)


if __name__ == "__main__":
    main()
