#!/usr/bin/python3
"""Music of the game: traditional carol melodies (public domain) in our own
arrangements, written as MIDI, rendered with fluidsynth and the General MIDI
soundfont, cut into seamless loops and encoded as Ogg Vorbis.

Needs: python3, python3-numpy, fluidsynth, fluid-soundfont-gm, vorbis-tools.
Usage: music.py OUT_DIR [MIDI_DIR]

Seamless loops: each arrangement is written three times in a row and the
middle copy is cut out sample-exactly. Its start already holds the reverb and
release tails of the first copy's last bars, which is what the loop's end
leads into; a short blend with the third copy's opening makes the wrap-around
continuous to the sample, so it has no click and no gap. Tempos are chosen so
that a beat is a whole number of samples and of MIDI microseconds.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import midi  # noqa: E402

RATE = 44100
PPQ = 480
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
                "maj7": (0, 4, 7, 11), "dim": (0, 3, 6), "sus4": (0, 5, 7), "6": (0, 4, 7, 9)}


def note_number(name):
    pc = NOTE_PC[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def parse_chord(sym):
    root = NOTE_PC[sym[0]]
    i = 1
    while i < len(sym) and sym[i] in "#b":
        root += 1 if sym[i] == "#" else -1
        i += 1
    shape = CHORD_SHAPES[sym[i:]]
    return root % 12, [(root + s) % 12 for s in shape]


def in_range(pcs, lo, hi):
    return [n for n in range(lo, hi + 1) if n % 12 in pcs]


def parse_melody(text, beats):
    bars = []
    for bar in text.split("|"):
        bar = bar.strip()
        if not bar:
            continue
        notes = []
        for tok in bar.split():
            name, dur = tok.split(":")
            notes.append((None if name == "r" else note_number(name), float(dur)))
        total = sum(d for _, d in notes)
        if abs(total - beats) > 1e-6:
            raise ValueError(f"bar '{bar}' has {total} beats, not {beats}")
        bars.append(notes)
    return bars


def parse_chords(text):
    return [bar.split() for bar in text.split("|") if bar.strip()]


class Song:
    def __init__(self, name, music_id, bpm, beats, melody, chords, passes):
        self.name, self.music_id, self.bpm, self.beats = name, music_id, bpm, beats
        self.melody = parse_melody(melody, beats)
        self.chords = parse_chords(chords)
        if len(self.chords) != len(self.melody):
            raise ValueError(f"{name}: {len(self.melody)} melody bars, {len(self.chords)} chord bars")
        if (60_000_000 % bpm) or ((RATE * 60) % bpm):
            raise ValueError(f"{name}: tempo {bpm} does not give whole samples per beat")
        self.passes = passes

    def loop_beats(self):
        return len(self.melody) * self.beats * len(self.passes)


CH_LEAD, CH_DOUBLE, CH_ACC, CH_BASS, CH_PAD, CH_PERC = 0, 1, 2, 3, 4, 9
JINGLE, TRIANGLE, SHAKER = 83, 81, 82


def chord_spans(bar_chords, beats):
    share = beats / len(bar_chords)
    return [(i * share, share, parse_chord(c)) for i, c in enumerate(bar_chords)]


def arrange(song, track, start_beat, cfg):
    t = lambda beat: (start_beat + beat) * PPQ  # noqa: E731
    b = song.beats
    progs = [(CH_LEAD, "lead"), (CH_DOUBLE, "double"), (CH_ACC, "acc"), (CH_BASS, "bass"), (CH_PAD, "pad")]
    for ch, key in progs:
        if cfg.get(key):
            track.program(t(0), ch, cfg[key][0])
            track.control(t(0), ch, 7, 100)
            track.control(t(0), ch, 91, cfg.get("reverb", 60))
    for bar_i, (notes, bar_chords) in enumerate(zip(song.melody, song.chords)):
        bar0 = bar_i * b
        # melody and its doubling
        pos = bar0
        for n, d in notes:
            if n is not None:
                for key, ch in (("lead", CH_LEAD), ("double", CH_DOUBLE)):
                    if cfg.get(key):
                        prog, shift, vel = cfg[key]
                        accent = 8 if abs((pos - bar0) % 1) < 1e-6 and (pos - bar0) < 1e-6 else 0
                        track.note(t(pos), d * PPQ * 0.95, ch, n + 12 * shift, min(127, vel + accent))
            pos += d
        spans = chord_spans(bar_chords, b)
        # accompaniment
        acc = cfg.get("acc")
        if acc:
            prog, style, vel = acc
            for s0, sd, (root, pcs) in spans:
                tones = in_range(pcs, 55, 76)
                if style == "arp8":
                    order = tones[:4] + tones[1:3][::-1]
                    k = 0
                    x = 0.0
                    while x < sd - 1e-6:
                        track.note(t(bar0 + s0 + x), PPQ * 0.45, CH_ACC, order[k % len(order)],
                                   vel + (6 if x % 1 < 1e-6 else 0))
                        k += 1
                        x += 0.5
                elif style == "offbeat":
                    chord = in_range(pcs, 57, 69)[:3]
                    for x in range(int(s0), int(s0 + sd)):
                        if x % (2 if b == 4 else b) != 0:
                            for n in chord:
                                track.note(t(bar0 + x), PPQ * 0.5, CH_ACC, n, vel)
                elif style == "block":
                    chord = in_range(pcs, 55, 67)[:3]
                    for x in range(int(s0), int(s0 + sd)):
                        for n in chord:
                            track.note(t(bar0 + x), PPQ * 0.6, CH_ACC, n, vel + (8 if x == 0 else 0))
                elif style == "harp":
                    tones = in_range(pcs, 48, 79)
                    step = sd / len(tones)
                    step = max(0.25, min(0.5, step))
                    x = 0.0
                    k = 0
                    while x < sd - 1e-6 and k < len(tones):
                        track.note(t(bar0 + s0 + x), (sd - x) * PPQ, CH_ACC, tones[k], vel)
                        x += step
                        k += 1
        # bass
        bass = cfg.get("bass")
        if bass:
            prog, style, vel = bass
            for s0, sd, (root, pcs) in spans:
                r = in_range([root], 40, 51)[0]
                fifth = in_range([(root + 7) % 12], 40, 55)[0]
                if style == "root":
                    track.note(t(bar0 + s0), sd * PPQ * 0.95, CH_BASS, r, vel)
                elif style == "rootfifth":
                    if sd >= 2:
                        half = sd / 2
                        track.note(t(bar0 + s0), half * PPQ * 0.9, CH_BASS, r, vel)
                        track.note(t(bar0 + s0 + half), half * PPQ * 0.9, CH_BASS, fifth, vel - 8)
                    else:
                        track.note(t(bar0 + s0), sd * PPQ * 0.9, CH_BASS, r, vel)
                elif style == "waltz":
                    if s0 < 1e-6:
                        track.note(t(bar0), PPQ * 0.9, CH_BASS, r, vel)
                    else:
                        track.note(t(bar0 + s0), PPQ * 0.9, CH_BASS, fifth, vel - 10)
                elif style == "pulse8":
                    x = 0.0
                    while x < sd - 1e-6:
                        track.note(t(bar0 + s0 + x), PPQ * 0.4, CH_BASS, r, vel + (8 if x % 1 < 1e-6 else 0))
                        x += 0.5
        pad = cfg.get("pad")
        if pad:
            prog, vel = pad
            for s0, sd, (root, pcs) in spans:
                for n in in_range(pcs, 52, 67)[:4]:
                    track.note(t(bar0 + s0), sd * PPQ, CH_PAD, n, vel)
        perc = cfg.get("perc")
        if perc == "sleigh8":
            for k in range(b * 2):
                track.note(t(bar0 + k * 0.5), PPQ * 0.25, CH_PERC, JINGLE, 58 if k % 2 == 0 else 34)
        elif perc == "sleigh":
            for k in range(b):
                if k % 2 == 1 or b == 3:
                    track.note(t(bar0 + k), PPQ * 0.25, CH_PERC, JINGLE, 50 if k else 40)
        elif perc == "shaker":
            for k in range(b * 2):
                track.note(t(bar0 + k * 0.5), PPQ * 0.25, CH_PERC, SHAKER, 40 if k % 2 == 0 else 26)
        if cfg.get("triangle") and bar_i % 4 == 0:
            track.note(t(bar0), PPQ, CH_PERC, TRIANGLE, 45)


def write_midi(song, path, copies):
    track = midi.Track()
    track.tempo(0, 60_000_000 // song.bpm)
    track.meter(0, song.beats)
    pass_beats = len(song.melody) * song.beats
    beat = 0
    for _ in range(copies):
        for cfg in song.passes:
            arrange(song, track, beat, cfg)
            beat += pass_beats
    # a few silent seconds after the last copy so every tail is rendered
    end = (beat + song.bpm // 10) * PPQ
    midi.write(path, [track], PPQ, end)


def read_wav(path):
    with wave.open(path) as w:
        ch = w.getnchannels()
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, ch).astype(np.float64)


def write_wav(path, x):
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[1])
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(np.clip(np.round(x), -32768, 32767).astype("<i2").tobytes())


def render(song, out_ogg, midi_dir=None):
    spb = RATE * 60 // song.bpm
    loop_len = song.loop_beats() * spb
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(midi_dir or tmp, song.name + ".mid")
        write_midi(song, mid, 3)
        wav = os.path.join(tmp, "full.wav")
        subprocess.run(["fluidsynth", "-ni", "-q", "-R", "1", "-C", "1", "-g", "0.5", "-r", str(RATE),
                        "-F", wav, SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)
        x = read_wav(wav)
        # The middle copy, cut a little before its downbeat so the seam falls between notes.
        start = loop_len - LEAD_IN
        seg = x[start:start + loop_len].copy()
        # What follows the cut in the render is the third copy's opening: blend it into the
        # segment's opening, so the sample after the loop's last one is exactly its continuation
        # (the synth's voice phases differ slightly from copy to copy).
        after = x[start + loop_len:start + loop_len + CROSSFADE]
        ramp = np.linspace(0.0, 1.0, CROSSFADE)[:, None]
        seg[:CROSSFADE] = seg[:CROSSFADE] * ramp + after * (1 - ramp)
        # one loudness for all tracks: RMS to -20 dBFS, never above -1 dBFS peak
        rms = np.sqrt(np.mean(seg ** 2)) / 32768
        peak = np.abs(seg).max() / 32768
        seg *= min(0.1 / rms, 0.89 / peak)
        final = os.path.join(tmp, "final.wav")
        write_wav(final, seg)
        subprocess.run(["oggenc", "-Q", "-q", "2", "--serial", "1", "-o", out_ogg, final], check=True)
    return loop_len / RATE


LEAD_IN = 1024
CROSSFADE = 4096


SONGS = [
    Song("main_menu", "main menu", 100, 3,
         # O Tannenbaum
         """G4:0.75 G4:0.25 G4:1.5 A4:0.5 | B4:0.75 B4:0.25 B4:1.5 B4:0.5 | A4:0.5 B4:0.5 C5:1 F#4:1 |
            A4:1 G4:1 r:0.5 D5:0.5 | D5:0.5 B4:0.5 E5:1.5 D5:0.5 | D5:0.5 C5:0.5 C5:1.5 C5:0.5 |
            C5:0.5 A4:0.5 D5:1.5 C5:0.5 | C5:0.5 B4:0.5 B4:1 r:0.5 D4:0.5 |
            G4:0.75 G4:0.25 G4:1.5 A4:0.5 | B4:0.75 B4:0.25 B4:1.5 B4:0.5 | A4:0.5 B4:0.5 C5:1 F#4:1 |
            A4:1 G4:1.5 D4:0.5""",
         "G | G | Am Am D7 | D7 G G | G C C | D7 Am Am | Am D7 D7 | D7 G G | G | Em | Am Am D7 | D7 G G",
         [dict(lead=(8, 1, 88), acc=(46, "harp", 52), bass=(43, "root", 58), pad=(49, 40), reverb=90),
          dict(lead=(73, 0, 84), double=(8, 1, 50), acc=(46, "harp", 50), bass=(43, "root", 58), pad=(49, 44),
               reverb=90, triangle=True),
          dict(lead=(10, 1, 86), double=(49, 0, 48), acc=(46, "harp", 48), bass=(43, "root", 56), pad=(89, 38),
               reverb=95)]),
    Song("level_summary", "level-summary", 120, 4,
         # Jingle Bells, refrain
         """B4:1 B4:1 B4:2 | B4:1 B4:1 B4:2 | B4:1 D5:1 G4:1.5 A4:0.5 | B4:4 |
            C5:1 C5:1 C5:1.5 C5:0.5 | C5:1 B4:1 B4:1 B4:0.5 B4:0.5 | B4:1 A4:1 A4:1 B4:1 | A4:2 D5:2 |
            B4:1 B4:1 B4:2 | B4:1 B4:1 B4:2 | B4:1 D5:1 G4:1.5 A4:0.5 | B4:4 |
            C5:1 C5:1 C5:1.5 C5:0.5 | C5:1 B4:1 B4:1 B4:0.5 B4:0.5 | D5:1 D5:1 C5:1 A4:1 | G4:3 r:1""",
         "G | G | G | G | C | G | A7 | D7 | G | G | G | G | C | G | D7 | G",
         [dict(lead=(0, 0, 92), double=(9, 1, 62), acc=(0, "offbeat", 56), bass=(32, "rootfifth", 80),
               perc="sleigh8", reverb=50)]),
    Song("game1", "game1", 120, 4,
         # Deck the Halls, with an interlude of our own before the last verse
         """D5:1.5 C5:0.5 B4:1 A4:1 | G4:1 A4:1 B4:1 G4:1 | A4:0.5 B4:0.5 C5:0.5 A4:0.5 B4:1.5 A4:0.5 | G4:1 F#4:1 G4:2 |
            D5:1.5 C5:0.5 B4:1 A4:1 | G4:1 A4:1 B4:1 G4:1 | A4:0.5 B4:0.5 C5:0.5 A4:0.5 B4:1.5 A4:0.5 | G4:1 F#4:1 G4:2 |
            E5:1 D5:1 B4:1 G4:1 | C5:1 B4:1 A4:2 | B4:1 C5:1 D5:1 E5:1 | F#4:1 A4:1 D5:2 |
            D5:1.5 C5:0.5 B4:1 A4:1 | G4:1 A4:1 B4:1 G4:1 | A4:0.5 B4:0.5 C5:0.5 A4:0.5 B4:1.5 A4:0.5 | G4:1 F#4:1 G4:2""",
         "G D | G | Am G | D7 G | G D | G | Am G | D7 G | Em | C Am | G C | D7 | G D | G | Am G | D7 G",
         [dict(lead=(71, 0, 90), acc=(45, "arp8", 58), bass=(32, "rootfifth", 78), perc="sleigh", reverb=55),
          dict(lead=(73, 0, 86), double=(9, 1, 54), acc=(12, "arp8", 60), bass=(45, "rootfifth", 74),
               pad=(48, 36), perc="sleigh8", reverb=55)]),
    Song("game2", "game2", 150, 3,
         # We Wish You a Merry Christmas
         """G4:1 G4:0.5 A4:0.5 G4:0.5 F#4:0.5 | E4:1 E4:1 E4:1 | A4:1 A4:0.5 B4:0.5 A4:0.5 G4:0.5 | F#4:1 D4:1 D4:1 |
            B4:1 B4:0.5 C5:0.5 B4:0.5 A4:0.5 | G4:1 E4:1 D4:0.5 D4:0.5 | E4:1 A4:1 F#4:1 | G4:2 D4:1 |
            G4:1 G4:1 G4:1 | F#4:2 F#4:1 | G4:1 F#4:1 E4:1 | D4:2 A4:1 |
            B4:1 A4:1 G4:1 | D5:1 D4:1 D4:0.5 D4:0.5 | E4:1 A4:1 F#4:1 | G4:2 D4:1""",
         "G | C | A7 | D | B7 | Em C C | C D7 D7 | G | G | D | Em D C | D | G | G | C D7 D7 | G",
         [dict(lead=(12, 1, 92), acc=(45, "offbeat", 58), bass=(32, "waltz", 80), perc="sleigh", reverb=50),
          dict(lead=(11, 1, 86), double=(73, 0, 60), acc=(0, "offbeat", 50), bass=(32, "waltz", 78),
               perc="sleigh", reverb=55)]),
    Song("game3", "game3", 120, 4,
         # God Rest Ye Merry, Gentlemen
         """E4:1 B4:1 B4:1 A4:1 | G4:1 F#4:1 E4:1 D4:1 | E4:1 F#4:1 G4:1 A4:1 | B4:3 E4:1 |
            E4:1 B4:1 B4:1 A4:1 | G4:1 F#4:1 E4:1 D4:1 | E4:1 F#4:1 G4:1 A4:1 | B4:3 B4:1 |
            C5:1 A4:1 B4:1 C5:1 | D5:1 E5:1 B4:1 A4:1 | G4:1 E4:1 F#4:1 G4:1 | A4:2 G4:1 A4:1 |
            B4:2 C5:1 B4:1 | B4:1 A4:1 G4:1 F#4:1 | E4:2 G4:0.5 F#4:0.5 E4:1 | A4:2 G4:1 A4:1 |
            B4:1 C5:1 D5:1 E5:1 | B4:1 A4:1 G4:1 F#4:1 | E4:3 E4:1""",
         "Em | Em D | C D | Em | Em | Em D | C D | Em | Am G | G Em | C D | D | Em C | G D | Em | C D | G C | Em B7 | Em",
         [dict(lead=(68, 0, 90), acc=(45, "arp8", 56), bass=(43, "pulse8", 70), pad=(49, 34), perc="shaker",
               reverb=60),
          dict(lead=(48, 0, 84), double=(73, 1, 62), acc=(8, "arp8", 56), bass=(43, "pulse8", 70), pad=(49, 30),
               perc="shaker", reverb=60)]),
    Song("game4", "game4", 120, 4,
         # Good King Wenceslas
         """G4:1 G4:1 G4:1 A4:1 | G4:1 G4:1 D4:2 | E4:1 D4:1 E4:1 F#4:1 | G4:2 G4:2 |
            G4:1 G4:1 G4:1 A4:1 | G4:1 G4:1 D4:2 | E4:1 D4:1 E4:1 F#4:1 | G4:2 G4:2 |
            D5:1 C5:1 B4:1 A4:1 | B4:1 A4:1 G4:2 | E4:1 D4:1 E4:1 F#4:1 | G4:2 G4:2 |
            D4:1 D4:1 E4:1 F#4:1 | G4:1 G4:1 A4:2 | D5:1 C5:1 B4:1 A4:1 | G4:2 C5:2 | G4:4""",
         """G G G D7 | G G D D | C G C D | G | G G G D7 | G G D D | C G C D | G |
            G Am G D | G D G G | C G C D | G | G Bm C D | G Em D D | G Am G D | G G C C | G""",
         [dict(lead=(60, 0, 92), acc=(48, "block", 46), bass=(43, "root", 66), perc="sleigh", triangle=True,
               reverb=65),
          dict(lead=(71, 0, 88), double=(9, 1, 52), acc=(46, "harp", 52), bass=(45, "rootfifth", 72),
               pad=(48, 34), perc="sleigh8", reverb=60)]),
    Song("game5", "game5", 80, 3,
         # Silent Night
         """G4:1.5 A4:0.5 G4:1 | E4:3 | G4:1.5 A4:0.5 G4:1 | E4:3 | D5:2 D5:1 | B4:3 | C5:2 C5:1 | G4:3 |
            A4:2 A4:1 | C5:1.5 B4:0.5 A4:1 | G4:1.5 A4:0.5 G4:1 | E4:3 | A4:2 A4:1 | C5:1.5 B4:0.5 A4:1 |
            G4:1.5 A4:0.5 G4:1 | E4:3 | D5:2 D5:1 | F5:1.5 D5:0.5 B4:1 | C5:3 | E5:3 |
            C5:1.5 G4:0.5 E4:1 | G4:1.5 F4:0.5 D4:1 | C4:3 | r:3""",
         "C | C | C | C | G | G | C | C | F | F | C | C | F | F | C | C | G | G7 | C | C | C | G7 | C | C",
         [dict(lead=(11, 0, 88), double=(73, 0, 46), acc=(46, "harp", 50), bass=(43, "root", 56), pad=(89, 36),
               reverb=95)]),
]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "game/sfx/music"
    midi_dir = sys.argv[2] if len(sys.argv) > 2 else None
    os.makedirs(out_dir, exist_ok=True)
    if midi_dir:
        os.makedirs(midi_dir, exist_ok=True)
    only = set(os.environ.get("ONLY", "").split()) - {""}
    for song in SONGS:
        if only and song.name not in only:
            continue
        secs = render(song, os.path.join(out_dir, song.name + ".ogg"), midi_dir)
        print(f"{song.name:14s} id '{song.music_id}'  {secs:.1f}s")


if __name__ == "__main__":
    main()
