#!/usr/bin/python3
"""The studio-logo jingle: a rising bell arpeggio over sleigh bells, with a
warm closing chord. Built from the sound-effect voices; seeded, so the output
is the same on every run.

Usage: intro.py OUT_OGG   (the game reads sfx/inne/intr.ogg)
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sfx  # noqa: E402


def jingle():
    rng = np.random.default_rng(5108)
    dur = 4.0
    notes = [(0.30, 523.25), (0.55, 659.25), (0.80, 783.99), (1.05, 1046.5), (1.45, 987.77), (1.70, 1174.7)]
    parts = [(at, sfx.bell(f, 1.6, decay=0.45) * 0.5) for at, f in notes]
    for f in (523.25, 659.25, 783.99, 1046.5):
        parts.append((2.2, sfx.bell(f, 1.8, decay=0.7, bright=0.6) * 0.3))
    parts.append((0.0, sfx.sleigh_bells(rng, dur, [0.3 + 0.25 * k for k in range(8)])))
    return sfx.fade_tail(sfx.level(sfx.mix(dur, *parts)), 300)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "game/sfx/inne/intr.ogg"
    os.makedirs(os.path.dirname(out), exist_ok=True)
    sfx.write_ogg(jingle(), out)


if __name__ == "__main__":
    main()
