"""A small Standard MIDI File writer (format 1), enough for our arrangements."""
import struct


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes)

    def add(self, tick, data, order=1):
        self.events.append((int(round(tick)), order, bytes(data)))

    def note(self, tick, dur, ch, key, vel):
        # note-offs sort before note-ons at the same tick so repeated notes retrigger
        self.add(tick, [0x90 | ch, key, vel], 2)
        self.add(tick + dur, [0x80 | ch, key, 0], 0)

    def program(self, tick, ch, prog):
        self.add(tick, [0xC0 | ch, prog], 0)

    def control(self, tick, ch, cc, value):
        self.add(tick, [0xB0 | ch, cc, value], 0)

    def tempo(self, tick, us_per_beat):
        self.add(tick, [0xFF, 0x51, 3] + list(us_per_beat.to_bytes(3, "big")), 0)

    def meter(self, tick, num, den_pow=2):
        self.add(tick, [0xFF, 0x58, 4, num, den_pow, 24, 8], 0)

    def encode(self, end_tick):
        body = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _vlq(tick - last) + data
            last = tick
        body += _vlq(max(0, end_tick - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tracks, ppq, end_tick):
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), ppq)
    for t in tracks:
        data += t.encode(end_tick)
    with open(path, "wb") as f:
        f.write(data)
