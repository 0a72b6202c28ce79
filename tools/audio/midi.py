"""A small standard MIDI file writer and reader (format 1, ticks per quarter).

The writer takes a `Song`: a tempo, a time signature, a length in bars and
its parts, each a channel with a General MIDI program, mixer settings and
notes in beats. The file's every track ends exactly at the song's last bar
line, so a player that repeats it loops on the beat.
"""

import struct

TICKS = 480  # per quarter note


class Part:
    def __init__(self, name, channel, program, volume=100, pan=64, reverb=40, chorus=0):
        self.name, self.channel, self.program = name, channel, program
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.notes = []  # (start beat, length in beats, key, velocity)

    def add(self, start, length, key, velocity):
        if not 0 <= key <= 127:
            raise ValueError("%s: key %d out of range" % (self.name, key))
        self.notes.append((start, length, key, max(1, min(127, int(round(velocity))))))


class Song:
    def __init__(self, title, bpm, bars, beats_per_bar=4, beat_unit=4):
        self.title, self.bpm, self.bars = title, bpm, bars
        self.beats_per_bar, self.beat_unit = beats_per_bar, beat_unit
        self.parts = []

    @property
    def beats(self):
        return self.bars * self.beats_per_bar

    def part(self, *args, **kw):
        p = Part(*args, **kw)
        self.parts.append(p)
        return p


# ------------------------------------------------------------------ writing


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _track(events, end_tick):
    """events: (tick, order, bytes); order sorts events at the same tick
    (note-offs before set-up before note-ons)."""
    data = bytearray()
    now = 0
    for tick, _, ev in sorted(events, key=lambda e: (e[0], e[1])):
        if tick > end_tick:
            raise ValueError("event at tick %d after the loop end %d" % (tick, end_tick))
        data += varlen(tick - now) + ev
        now = tick
    data += varlen(end_tick - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def _meta(kind, payload):
    return bytes([0xFF, kind]) + varlen(len(payload)) + payload


def _conductor(song, end):
    tempo = int(round(60_000_000 / song.bpm))
    denom = {2: 1, 4: 2, 8: 3}[song.beat_unit]
    return [
        (0, 0, _meta(0x03, song.title.encode("ascii"))),
        (0, 1, _meta(0x58, bytes([song.beats_per_bar, denom, 24, 8]))),
        (0, 2, _meta(0x51, tempo.to_bytes(3, "big"))),
        (end, 3, _meta(0x06, b"loop")),
    ]


def _part_events(part, ticks_per_beat, end):
    ch = part.channel
    ev = [(0, 1, _meta(0x03, part.name.encode("ascii")))]
    ev.append((0, 2, bytes([0xC0 | ch, part.program])))  # on channel 10: the drum kit
    for order, (cc, value) in enumerate([(7, part.volume), (10, part.pan),
                                         (91, part.reverb), (93, part.chorus)]):
        ev.append((0, 3 + order, bytes([0xB0 | ch, cc, value])))
    for start, length, key, vel in part.notes:
        on = int(round(start * ticks_per_beat))
        off = min(end, int(round((start + length) * ticks_per_beat)))
        if off <= on:
            raise ValueError("%s: note %d at beat %g has no length" % (part.name, key, start))
        ev.append((on, 20, bytes([0x90 | ch, key, vel])))
        ev.append((off, 10, bytes([0x80 | ch, key, 0])))
    return ev


def song_bytes(song):
    tpb = TICKS * 4 // song.beat_unit
    end = song.beats * tpb
    tracks = [_track(_conductor(song, end), end)]
    tracks += [_track(_part_events(p, tpb, end), end) for p in song.parts]
    head = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    return head + b"".join(tracks)


# ------------------------------------------------------------------ reading


class MidiError(ValueError):
    pass


def parse(data):
    """Reads a standard MIDI file. Returns a dict with the format, division,
    tempos [(tick, microseconds per quarter)], time signatures [(tick, num,
    denom)], notes [(tick on, tick off, channel, key, velocity)], programs
    {channel: program} and the end tick of each track."""
    if data[:4] != b"MThd" or len(data) < 14:
        raise MidiError("no MThd header")
    hlen, fmt, ntracks, division = struct.unpack(">IHHH", data[4:14])
    if division & 0x8000:
        raise MidiError("SMPTE time division")
    pos = 8 + hlen
    song = {"format": fmt, "division": division, "tempos": [], "timesigs": [],
            "notes": [], "programs": {}, "track_ends": []}
    for _ in range(ntracks):
        if data[pos : pos + 4] != b"MTrk":
            raise MidiError("missing MTrk at byte %d" % pos)
        (tlen,) = struct.unpack(">I", data[pos + 4 : pos + 8])
        _parse_track(data[pos + 8 : pos + 8 + tlen], song)
        pos += 8 + tlen
    return song


def _parse_track(trk, song):
    pos, tick, status, ended = 0, 0, None, False
    sounding = {}

    def read_var():
        nonlocal pos
        value = 0
        for _ in range(4):
            if pos >= len(trk):
                raise MidiError("truncated number")
            b = trk[pos]
            pos += 1
            value = (value << 7) | (b & 0x7F)
            if not b & 0x80:
                return value
        raise MidiError("number longer than 4 bytes")

    while pos < len(trk) and not ended:
        tick += read_var()
        if trk[pos] & 0x80:
            status = trk[pos]
            pos += 1
        elif status is None:
            raise MidiError("running status with no status")
        kind = status & 0xF0
        if status == 0xFF:
            meta = trk[pos]
            pos += 1
            n = read_var()
            payload = trk[pos : pos + n]
            pos += n
            if meta == 0x51 and n == 3:
                song["tempos"].append((tick, int.from_bytes(payload, "big")))
            elif meta == 0x58 and n >= 2:
                song["timesigs"].append((tick, payload[0], 1 << payload[1]))
            elif meta == 0x2F:
                ended = True
        elif status in (0xF0, 0xF7):
            pos += read_var()
        elif kind in (0x80, 0x90, 0xA0, 0xB0, 0xE0):
            key, vel = trk[pos], trk[pos + 1]
            pos += 2
            ch = status & 0x0F
            if kind == 0x90 and vel > 0:
                sounding[(ch, key)] = (tick, vel)
            elif kind in (0x80, 0x90) and (ch, key) in sounding:
                on, v = sounding.pop((ch, key))
                song["notes"].append((on, tick, ch, key, v))
        elif kind in (0xC0, 0xD0):
            if kind == 0xC0:
                song["programs"][status & 0x0F] = trk[pos]
            pos += 1
        else:
            raise MidiError("unknown status 0x%02X" % status)
    if not ended:
        raise MidiError("track without end-of-track event")
    if sounding:
        raise MidiError("%d notes never released" % len(sounding))
    song["track_ends"].append(tick)
