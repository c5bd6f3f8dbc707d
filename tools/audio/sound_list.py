#!/usr/bin/python3
"""Writes data/globalSnd.dat: every sound effect of sfx.py and every track of
music.py, with the ids the game plays them by.

Usage: sound_list.py GAME_DIR"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.dirname(here))
import kdf  # noqa: E402
import music  # noqa: E402
import sfx  # noqa: E402


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "game"
    root = kdf.Group("globalSnd")
    root.entry("sounds", len(sfx.EFFECTS))
    root.entry("musics", len(music.SONGS))
    for i, name in enumerate(sfx.EFFECTS, 1):
        root.group(f"sound{i}").entry("id", name).entry("url", f"sfx/{name}.ogg")
    for i, song in enumerate(music.SONGS, 1):
        root.group(f"music{i}").entry("id", song.music_id).entry("url", f"sfx/music/{song.name}.ogg")
    kdf.write(os.path.join(game, "data", "globalSnd.dat"), root)


if __name__ == "__main__":
    main()
