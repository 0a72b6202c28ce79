"""Writing music down: melodies in a small text notation, chord symbols, and
bass, comping and drum patterns laid over a chord chart.

Melody notation: tokens separated by spaces, bars by "|". A token is a pitch
("C5", "F#4", "Bb5") or "r" for a rest, then a length: w h q e s (whole to
sixteenth), "." makes it dotted. A leading ">" accents the note. Every bar
must add up to the song's bar length, which catches slips while composing.

Chord charts: one entry per bar, "C" or two chords splitting the bar, "F G7".
"""

import re

import numpy as np

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
LENGTHS = {"w": 4.0, "h": 2.0, "q": 1.0, "e": 0.5, "s": 0.25}
QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "6": (0, 4, 7, 9), "sus4": (0, 5, 7), "dim": (0, 3, 6),
    "m7b5": (0, 3, 6, 10), "add9": (0, 4, 7, 14), "7b9": (0, 4, 7, 10, 13),
}

# General MIDI drum keys used by the tunes
KICK, RIM, SNARE, CLAP, HAT, PEDAL_HAT, OPEN_HAT = 36, 37, 38, 39, 42, 44, 46
CRASH, RIDE, TAMBOURINE, COWBELL = 49, 51, 54, 56
HI_BONGO, LO_BONGO, MUTE_CONGA, HI_CONGA, LO_CONGA = 60, 61, 62, 63, 64
HI_TIMBALE, LO_TIMBALE, SHAKER, CLAVES, HI_WOOD, LO_WOOD = 65, 66, 70, 75, 76, 77
LO_TOM, MID_TOM, HI_TOM, TRIANGLE = 45, 47, 50, 81


def pitch(name):
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError("bad pitch %r" % name)
    acc = {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + NAMES[m.group(1)] + acc


def melody(part, song, text, first_bar=0, vel=90, legato=0.92, transpose=0):
    """Adds a melody written in the notation above, starting at a bar."""
    beat = first_bar * song.beats_per_bar
    for b, bar in enumerate(text.split("|")):
        total = 0.0
        for tok in bar.split():
            m = re.fullmatch(r"(>?)(r|[A-G][#b]?-?\d)([whqes])(\.?)", tok)
            if not m:
                raise ValueError("bad token %r in %s" % (tok, part.name))
            length = LENGTHS[m.group(3)] * (1.5 if m.group(4) else 1.0)
            if m.group(2) != "r":
                accent = 14 if m.group(1) else 0
                part.add(beat + total, length * legato, pitch(m.group(2)) + transpose, vel + accent)
            total += length
        if abs(total - song.beats_per_bar) > 1e-9:
            raise ValueError("%s bar %d lasts %g beats" % (part.name, first_bar + b + 1, total))
        beat += total


class Chart:
    """A chord chart: which chord sounds at any beat."""

    def __init__(self, song, bars):
        self.song = song
        self.slots = []  # (start beat, length, root pitch class, intervals)
        for b, entry in enumerate(bars):
            names = entry.split()
            length = song.beats_per_bar / len(names)
            for k, name in enumerate(names):
                self.slots.append((b * song.beats_per_bar + k * length, length) + parse_chord(name))
        if len(bars) != song.bars:
            raise ValueError("%s: chart has %d bars, song %d" % (song.title, len(bars), song.bars))

    def at(self, beat):
        beat %= self.song.beats
        for start, length, root, iv in self.slots:
            if start <= beat < start + length:
                return root, iv
        raise ValueError("no chord at beat %g" % beat)


def parse_chord(name):
    m = re.fullmatch(r"([A-G][#b]?)(.*)", name)
    root = NAMES[m.group(1)[0]] + {"#": 1, "b": -1}.get(m.group(1)[1:], 0)
    return root % 12, QUALITIES[m.group(2)]


def voicing(root, iv, low, count, prev=None):
    """Close voicing of `count` chord tones with the lowest at or above `low`,
    picking the inversion that moves least from the previous voicing."""
    tones = sorted({(root + i) % 12 for i in iv})
    best = None
    for start in range(len(tones)):
        notes, p = [], low
        for k in range(count):
            pc = tones[(start + k) % len(tones)]
            while p % 12 != pc:
                p += 1
            notes.append(p)
            p += 1
        cost = sum(abs(a - b) for a, b in zip(notes, prev)) if prev else notes[0] - low
        if best is None or cost < best[0]:
            best = (cost, notes)
    return best[1]


class Player:
    """Lays patterns over a chart for a range of bars, with a little
    deterministic variation in velocity so repeats do not sound pasted."""

    def __init__(self, song, chart, seed):
        self.song, self.chart = song, chart
        self.rng = np.random.default_rng(seed)

    def _vel(self, v, spread=5):
        return v + self.rng.uniform(-spread, spread)

    def comp(self, part, bars, hits, low=55, count=3):
        """hits: (offset in the bar, length, velocity); plays the chord."""
        prev = None
        for bar in bars:
            for off, length, vel in hits:
                beat = bar * self.song.beats_per_bar + off
                root, iv = self.chart.at(beat)
                prev = voicing(root, iv, low, count, prev)
                for key in prev:
                    part.add(beat, length, key, self._vel(vel))

    def arpeggio(self, part, bars, steps, low=60, count=4):
        """steps: (offset, length, index into the voicing, velocity)."""
        prev = None
        for bar in bars:
            for off, length, idx, vel in steps:
                beat = bar * self.song.beats_per_bar + off
                root, iv = self.chart.at(beat)
                prev = voicing(root, iv, low, count, prev)
                part.add(beat, length, prev[idx % count] + 12 * (idx // count), self._vel(vel))

    def bass(self, part, bars, steps, low=36):
        """steps: (offset, length, degree, velocity); degree is "R" (root),
        "3", "5", "8" (octave), "b7", or "A" (a half step below the next
        step's root, leading into it)."""
        for bar in bars:
            for off, length, deg, vel in steps:
                beat = bar * self.song.beats_per_bar + off
                root, iv = self.chart.at(beat)
                base = low + (root - low) % 12
                if deg == "A":
                    nroot, _ = self.chart.at(beat + length)
                    key = low + (nroot - low) % 12 - 1
                else:
                    third = iv[1] if len(iv) > 1 else 4
                    key = base + {"R": 0, "3": third, "5": 7, "8": 12, "b7": 10, "-5": -5}[deg]
                part.add(beat, length, key, self._vel(vel))

    def beat(self, part, bars, groove, fills=(), over=None):
        """The groove in each of `bars` but those a fill takes, then each fill
        (bars, grid) in turn, then `over` (bars, grid) on top of whatever
        those bars play, such as a crash on the first beat."""
        taken = {b for fill_bars, _ in fills for b in fill_bars}
        self.drums(part, [b for b in bars if b not in taken], groove)
        for fill_bars, grid in list(fills) + ([over] if over else []):
            self.drums(part, fill_bars, grid)

    def drums(self, part, bars, grid, vel=None):
        """grid: {drum key: 16-step string}; "X" loud, "x" normal, "o" soft,
        "g" ghost, "." nothing. Bars in 3 are 12 steps."""
        vel = vel or {"X": 112, "x": 92, "o": 68, "g": 45}
        steps = 4 * self.song.beats_per_bar
        for bar in bars:
            for key, line in grid.items():
                if len(line) != steps:
                    raise ValueError("drum line %r is not %d steps" % (line, steps))
                for i, ch in enumerate(line):
                    if ch != ".":
                        part.add(bar * self.song.beats_per_bar + i / 4, 0.25, key, self._vel(vel[ch], 6))
