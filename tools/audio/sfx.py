#!/usr/bin/python3
"""Sound effects of the game, synthesised from our own recipes.

Needs: python3, python3-numpy, vorbis-tools (oggenc).
Usage: sfx.py OUT_DIR   (writes OUT_DIR/<id>.ogg for every effect id)

Every effect is built from a few simple voices (decaying sines, bell partials,
filtered noise, pitch sweeps), then brought to one loudness: the loudest
100 ms window is set to the same RMS and peaks are softly limited, so no
effect jumps out over the others. Randomness is seeded per effect, so the
output is the same on every run.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100


def t_axis(dur):
    return np.arange(int(dur * RATE)) / RATE


def env_exp(dur, decay, attack=0.002):
    t = t_axis(dur)
    e = np.exp(-t / decay)
    a = np.clip(t / attack, 0, 1) if attack > 0 else 1
    return e * a


def sine(freq, dur, phase=0.0):
    t = t_axis(dur)
    if callable(freq):
        f = freq(t)
        return np.sin(2 * np.pi * np.cumsum(f) / RATE + phase)
    return np.sin(2 * np.pi * freq * t + phase)


def bell(freq, dur, decay=0.4, bright=1.0):
    """A soft glass/bell tone: a few slightly inharmonic partials."""
    out = np.zeros(int(dur * RATE))
    for ratio, amp, dk in ((1.0, 1.0, 1.0), (2.0, 0.45 * bright, 0.6), (3.01, 0.22 * bright, 0.4),
                           (4.17, 0.10 * bright, 0.25), (5.43, 0.05 * bright, 0.18)):
        out += amp * sine(freq * ratio, dur) * env_exp(dur, decay * dk, 0.001)
    return out


def noise(dur, rng):
    return rng.uniform(-1, 1, int(dur * RATE))


def one_pole_lp(x, cutoff):
    """Low-pass; cutoff may be a number or an array (per sample)."""
    c = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    a = 1 - np.exp(-2 * np.pi * c / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def lp2(x, cutoff):
    return one_pole_lp(one_pole_lp(x, cutoff), cutoff)


def band(x, lo, hi):
    """Band of noise between lo and hi (12 dB per octave on both sides)."""
    y = lp2(x, hi)
    return y - lp2(y, lo)


def mix(dur, *parts):
    out = np.zeros(int(dur * RATE))
    for start, sig in parts:
        s = int(start * RATE)
        n = min(len(sig), len(out) - s)
        if n > 0:
            out[s:s + n] += sig[:n]
    return out


def fade_tail(x, ms=15):
    n = min(len(x), int(ms * RATE / 1000))
    x = x.copy()
    x[-n:] *= np.linspace(1, 0, n)
    return x


def level(x, target_db=-17.0, ceiling=0.89):
    """Loudest 100 ms window to target RMS, peaks softly held under ceiling."""
    win = int(0.1 * RATE)
    if len(x) <= win:
        rms = np.sqrt(np.mean(x ** 2))
    else:
        sq = np.convolve(x ** 2, np.ones(win) / win, mode="valid")
        rms = np.sqrt(sq.max())
    if rms > 0:
        x = x * (10 ** (target_db / 20) / rms)
    return ceiling * np.tanh(x / ceiling)


# ---------------------------------------------------------------- recipes

def click(rng):
    d = 0.09
    tick = band(noise(0.004, rng), 1500, 6000) * 0.6
    tone = sine(1760, d) * env_exp(d, 0.018) + 0.4 * sine(2640, d) * env_exp(d, 0.01)
    return mix(d, (0, tick), (0, tone * 0.7))


def menu(rng):
    d = 0.16
    return bell(1568, d, 0.05, 0.6) * 0.8


def put(rng, pitch):
    d = 0.45
    thud = sine(lambda t: 150 * np.exp(-t * 18) + 70, d) * env_exp(d, 0.05)
    chime = bell(pitch, d, 0.22, 0.8) * 0.5 + bell(pitch * 1.5, d, 0.15, 0.5) * 0.25
    return mix(d, (0, thud * 0.9), (0.005, chime))


def plates(rng):
    d = 0.5
    crack = np.zeros(int(d * RATE))
    for k in range(7):
        at = 0.004 + k * rng.uniform(0.008, 0.03)
        burst = band(noise(0.02, rng), 2000, 9000) * env_exp(0.02, 0.004) * rng.uniform(0.5, 1)
        crack = mix(d, (0, crack), (at, burst))
    ring = bell(2093, d, 0.18, 0.7) * 0.35 + bell(2793, d, 0.12, 0.5) * 0.2
    return mix(d, (0, crack), (0.01, ring))


def chain(rng, base):
    d = 0.42
    out = np.zeros(int(d * RATE))
    for k, at in enumerate((0.0, 0.07, 0.15)):
        f = base * (1 + 0.06 * k) * rng.uniform(0.97, 1.03)
        hit = np.zeros(int(0.25 * RATE))
        for ratio, amp in ((1.0, 1.0), (1.52, 0.6), (2.27, 0.4), (3.1, 0.2)):
            hit += amp * sine(f * ratio, 0.25) * env_exp(0.25, 0.05, 0.0005)
        tick = band(noise(0.006, rng), 3000, 10000) * 0.5
        out = mix(d, (0, out), (at, hit * (1 - 0.25 * k)), (at, tick))
    return out


def bonus(rng, root):
    d = 0.75
    notes = [root, root * 5 / 4, root * 3 / 2, root * 2, root * 5 / 2]
    parts = [(i * 0.06, bell(f, d - i * 0.06, 0.3, 0.9) * (0.7 + 0.06 * i)) for i, f in enumerate(notes)]
    shimmer = band(noise(d, rng), 6000, 12000) * env_exp(d, 0.25) * 0.12
    return mix(d, *parts, (0, shimmer))


def sleigh_bells(rng, dur, hits):
    out = np.zeros(int(dur * RATE))
    for at in hits:
        seg = np.zeros(int(0.12 * RATE))
        for _ in range(6):
            f = rng.uniform(5200, 7800)
            seg += sine(f, 0.12, rng.uniform(0, 6.28)) * env_exp(0.12, rng.uniform(0.02, 0.05), 0.001)
        seg += band(noise(0.12, rng), 5000, 11000) * env_exp(0.12, 0.03) * 0.8
        out = mix(dur, (0, out), (at, seg * 0.25))
    return out


def begin(rng, root):
    d = 1.0
    jingle = sleigh_bells(rng, d, [0.0, 0.11, 0.22, 0.33])
    notes = [root, root * 5 / 4, root * 3 / 2, root * 2]
    parts = [(0.05 + i * 0.1, bell(f, d - 0.05 - i * 0.1, 0.35, 0.8) * 0.55) for i, f in enumerate(notes)]
    return mix(d, (0, jingle), *parts)


def bomb(rng, base):
    d = 0.8
    boom = sine(lambda t: base * np.exp(-t * 5) + 38, d) * env_exp(d, 0.22, 0.004)
    rumble = lp2(noise(d, rng), np.linspace(1200, 150, int(d * RATE))) * env_exp(d, 0.18, 0.003)
    sparkle = band(noise(d, rng), 3000, 6000) * env_exp(d, 0.05) * 0.08
    return boom * 0.9 + rumble * 1.4 + sparkle


def cross(rng, up, tone):
    d = 0.55
    t = t_axis(d)
    f0, f1 = (500, 2600) if up else (2600, 500)
    sweep = f0 * (f1 / f0) ** (t / d)
    whoosh = band(noise(d, rng), sweep * 0.8, sweep * 1.25)
    env = np.sin(np.pi * np.clip(t / d, 0, 1)) ** 1.5
    zap = sine(lambda tt: tone * (1.6 if up else 1.0) * (1 + (0.6 if up else -0.4) * tt / d), d) * env_exp(d, 0.18)
    return whoosh * env * 1.2 + zap * 0.5


def particle(rng, f, big=False):
    d = 0.35 if big else 0.28
    pop = band(noise(0.012, rng), 800, 5000) * env_exp(0.012, 0.003) * 0.7
    tone = bell(f, d, 0.12 if not big else 0.18, 0.7)
    if big:
        tone += bell(f * 1.5, d, 0.14, 0.5) * 0.5
    return mix(d, (0, pop), (0.002, tone))


def vanish(rng, up):
    d = 0.85
    t = t_axis(d)
    f = (600 if up else 900) * (1.9 if up else 0.6) ** (t / d)
    trem = 0.6 + 0.4 * np.sin(2 * np.pi * 18 * t)
    voice = (sine(f, d) + 0.5 * sine(f * 2.01, d) + 0.3 * sine(f * 3.02, d)) * trem
    env = np.clip(t / 0.05, 0, 1) * np.exp(-t / 0.35)
    air = band(noise(d, rng), 3000, 9000) * env * 0.3
    return voice * env * 0.5 + air


def fly(rng, f0, f1, d):
    t = t_axis(d)
    sweep = f0 * (f1 / f0) ** (t / d)
    air = band(noise(d, rng), sweep * 0.7, sweep * 1.3)
    env = np.sin(np.pi * t / d) ** 2
    return air * env


EFFECTS = {
    "click": lambda r: click(r),
    "menu": lambda r: menu(r),
    "put1": lambda r: put(r, 1047),
    "put2": lambda r: put(r, 1175),
    "plates": lambda r: plates(r),
    "lancuch1": lambda r: chain(r, 1900),
    "lancuch2": lambda r: chain(r, 2200),
    "bonus1": lambda r: bonus(r, 784),
    "bonus2": lambda r: bonus(r, 880),
    "bonus3": lambda r: bonus(r, 1047),
    "begin1": lambda r: begin(r, 523),
    "begin2": lambda r: begin(r, 587),
    "bomb1": lambda r: bomb(r, 110),
    "bomb2": lambda r: bomb(r, 95),
    "bomb3": lambda r: bomb(r, 125),
    "cross-long1": lambda r: cross(r, True, 440),
    "cross-long2": lambda r: cross(r, True, 523),
    "cross-long1d": lambda r: cross(r, False, 660),
    "cross-long2d": lambda r: cross(r, False, 587),
    "particle1": lambda r: particle(r, 1319),
    "particle2": lambda r: particle(r, 1568),
    "particle3": lambda r: particle(r, 1760),
    "particle4": lambda r: particle(r, 1175, True),
    "particle5": lambda r: particle(r, 2093, True),
    "wir1": lambda r: vanish(r, True),
    "wir2": lambda r: vanish(r, False),
    "fly1": lambda r: fly(r, 700, 2000, 0.2),
    "fly2": lambda r: fly(r, 1400, 600, 0.16),
    "fly3": lambda r: fly(r, 1100, 500, 0.18),
    "fly4": lambda r: fly(r, 900, 1800, 0.14),
}

# Quiet by nature: a touch below the rest so they sit under the music.
QUIETER = {"click": -3.0, "menu": -4.0, "fly1": -5.0, "fly2": -6.0, "fly3": -6.0, "fly4": -6.0}


def write_ogg(samples, path):
    pcm = (np.clip(samples, -1, 1) * 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "x.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "1", "-o", path, wav], check=True)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "game/sfx"
    os.makedirs(out_dir, exist_ok=True)
    for i, (name, recipe) in enumerate(EFFECTS.items()):
        rng = np.random.default_rng(1000 + i)
        x = fade_tail(recipe(rng))
        x = level(x, -17.0 + QUIETER.get(name, 0.0))
        write_ogg(x, os.path.join(out_dir, name + ".ogg"))
        print(name, f"{len(x) / RATE:.2f}s")


if __name__ == "__main__":
    main()
