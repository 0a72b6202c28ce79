"""The game's six tunes, composed here and written as standard MIDI files
with General MIDI programs, mixed for the FluidR3 GM SoundFont.

Each tune is one function building a `Song`: a melody with its hook, a
chord chart, and bass, chord and drum parts laid over the chart. Every tune
loops: its last bar leads back into its first and the file ends on that bar
line.
"""

import os

import midi
from music import (CLAP, COWBELL, CRASH, HAT, HI_CONGA, HI_TOM, HI_WOOD, KICK, LO_CONGA, LO_TOM,
                   MID_TOM, PEDAL_HAT, RIDE, RIM, SHAKER, SNARE, TAMBOURINE, TRIANGLE, Chart, Player,
                   melody)

# General MIDI programs (numbered from 0)
PIANO, E_PIANO, CELESTA, GLOCKENSPIEL, VIBES, MARIMBA, XYLOPHONE = 0, 4, 8, 9, 11, 12, 13
NYLON_GUITAR, STEEL_GUITAR, CLEAN_GUITAR = 24, 25, 27
ACOUSTIC_BASS, FINGER_BASS, FRETLESS_BASS = 32, 33, 35
STRINGS, PIZZICATO, SLOW_STRINGS, CHOIR = 48, 45, 49, 52
TRUMPET, TROMBONE, FRENCH_HORN, BRASS = 56, 57, 60, 61
OBOE, CLARINET, FLUTE, PAN_FLUTE, WHISTLE = 68, 71, 73, 75, 78
KALIMBA, STEEL_DRUMS, WARM_PAD, ACCORDION = 108, 114, 89, 21
STANDARD_KIT, ROOM_KIT, BRUSH_KIT = 0, 8, 40


def bars(a, b):
    """Bars a..b counted from 1, as 0-based indices."""
    return range(a - 1, b)


def new_song(title, bpm, chords, seed):
    """A song as long as its chord chart, and a player laying parts over the
    chart with its own seeded variation."""
    song = midi.Song(title, bpm, len(chords))
    return song, Player(song, Chart(song, chords), seed)


# ------------------------------------------------------------------ the menu


def start():
    """The main menu: a sunny calypso in C, steel drums over nylon guitar,
    24 bars (A B A), the hook a skipping rise to the high C."""
    a = "C | F | G7 | C | Am | F | G7 | C".split(" | ")
    b = "F | F | C | Am | Dm7 | G7 | C Am | Dm7 G7".split(" | ")
    song, play = new_song("Quillo - Beach Calypso", 116, a + b + a[:7] + ["C G7"], 1)

    hook = ("rq E5e G5e C6q G5e E5e | F5e A5e C6e A5q F5e G5q | D6q. B5e G5e A5e B5q | C6h. rq | "
            "rq E5e A5e C6q A5e E5e | F5e A5e C6e D6q C6e A5q | G5e A5e B5e D6q B5e G5e F5e | "
            "E5q. D5e C5q rq")
    bridge = ("A5q. C6e F6q. C6e | D6e C6e A5e F5e A5h | G5q. C6e E6q. C6e | D6e C6e A5e E5e C6h | "
              "F5e A5e C6e D6e F6q. E6e | D6q. B5e G5q F5q | E5e G5e C6q A5e G5e E5q | F5q A5q B5q. re")
    lead = song.part("steel drums", 0, STEEL_DRUMS, volume=122, pan=64, reverb=50)
    for first, text in ((0, hook), (8, bridge), (16, hook)):
        melody(lead, song, text, first, vel=100, legato=0.85)
    echo = song.part("marimba", 1, MARIMBA, volume=90, pan=88, reverb=45)
    melody(echo, song, bridge, 8, vel=78, legato=0.7, transpose=-12)
    play.arpeggio(echo, list(bars(1, 8)) + list(bars(17, 24)),
                  [(0.5, 0.4, 0, 70), (1.5, 0.4, 1, 62), (2.5, 0.4, 2, 70), (3.5, 0.4, 1, 62)], low=60)

    guitar = song.part("nylon guitar", 2, NYLON_GUITAR, volume=72, pan=40, reverb=40)
    play.comp(guitar, bars(1, 24), [(0.0, 0.4, 70), (0.5, 0.4, 90), (1.5, 0.4, 90), (2.0, 0.4, 64),
                                    (2.5, 0.4, 92), (3.5, 0.4, 88)], low=55, count=4)
    bass = song.part("bass", 3, FINGER_BASS, volume=92, pan=64, reverb=15)
    play.bass(bass, bars(1, 24), [(0, 1.0, "R", 104), (1.5, 0.5, "R", 84), (2, 1.0, "5", 98),
                                  (3, 0.5, "8", 82), (3.5, 0.5, "A", 88)])

    kit = song.part("drums", 9, STANDARD_KIT, volume=100, pan=64, reverb=30)
    groove = {KICK: "X.....x.X.......", RIM: "....x..x....x...", HAT: "x.o.x.o.x.o.x.o.",
              SHAKER: "oggoxggoxggoxggo", HI_CONGA: "......x.....x.x.", LO_CONGA: "..x.......x.....",
              COWBELL: "x.....x.....x..."}
    fill = {KICK: "X.....x.X.......", HAT: "x.o.x.o.........", SHAKER: "oggoxggoxggoxggo",
            HI_CONGA: "......x.x.x.x.xx", LO_CONGA: "..x.....x.x.x...", COWBELL: "x.....x........."}
    last = {**fill, HI_TOM: "........x.x.....", MID_TOM: "............x.x.", LO_TOM: "...............x",
            HI_CONGA: "......x........."}
    play.beat(kit, bars(1, 24), groove, [([7, 15], fill), ([23], last)], ([0, 16], {CRASH: "o..............."}))
    return song


# ------------------------------------------------------------------ loading


def loading():
    """The loading screen: a bright marimba-and-pizzicato tune in G, busy and
    expectant, 16 bars."""
    song, play = new_song("Quillo - Getting Ready", 126,
                          ["G", "Em", "C", "D", "G", "Em", "Am7 D7", "G",
                           "C", "D", "Bm", "Em", "C", "D", "Am7", "D7"], 2)
    tune = ("G5e B5e D6e B5e G5q rq | E5e G5e B5e G5e E5q rq | C6q. B5e A5e G5e E5q | F#5q A5q D6h | "
            "G5e B5e D6e B5e G5q rq | E5e G5e B5e D6e E6q rq | C6q A5e F#5e A5q D6q | G5h rh | "
            "E6q. D6e C6q G5q | F#5q. A5e D6q A5q | B5q. A5e F#5q D5q | E5e F#5e G5e A5e B5h | "
            "C6q. B5e A5q G5q | A5q. G5e F#5q D5q | E5e A5e C6e E6e D6q C6q | A5q F#5q D5q rq")
    lead = song.part("xylophone", 0, XYLOPHONE, volume=127, pan=70, reverb=45)
    melody(lead, song, tune, vel=96, legato=0.8)
    double = song.part("flute", 1, FLUTE, volume=96, pan=54, reverb=55)
    melody(double, song, tune, vel=84, legato=0.9)

    plucks = song.part("pizzicato", 2, PIZZICATO, volume=72, pan=36, reverb=45)
    play.arpeggio(plucks, bars(1, 16), [(i * 0.5, 0.45, i % 4 if i < 4 else 3 - i % 4, 84 - 10 * (i % 2))
                                        for i in range(8)], low=55)
    keys = song.part("marimba", 3, MARIMBA, volume=72, pan=96, reverb=40)
    play.comp(keys, bars(1, 16), [(0.5, 0.3, 70), (1.5, 0.3, 66), (2.5, 0.3, 70), (3.5, 0.3, 66)], low=60)
    bass = song.part("bass", 4, ACOUSTIC_BASS, volume=90, pan=64, reverb=15)
    play.bass(bass, bars(1, 16), [(0, 0.9, "R", 104), (1, 0.9, "5", 88), (2, 0.9, "8", 96), (3, 0.9, "A", 86)])

    kit = song.part("drums", 9, STANDARD_KIT, volume=96, pan=64, reverb=25)
    groove = {KICK: "X.......x.x.....", SNARE: "....x.......x...", HAT: "x.x.x.x.x.x.x.xo",
              TAMBOURINE: "....o.......o...", HI_WOOD: "..o.....o.o....."}
    last = {KICK: "X.......x.......", SNARE: "....x...x.x.xxxx", HAT: "x.x.x.x........."}
    play.beat(kit, bars(1, 16), groove, [([7], {**groove, SNARE: "....x.......x.xx"}), ([15], last)],
              ([0], {CRASH: "x..............."}))
    return song


# ------------------------------------------------------------------ pause


def pause():
    """The pause screen: an unhurried bossa in F on electric piano and
    vibraphone, 16 bars."""
    song, play = new_song("Quillo - Tide Pool", 84,
                          ["Fmaj7", "Gm7 C7", "Fmaj7", "Dm7", "Gm7", "C7", "Am7 Dm7", "Gm7 C7",
                           "Bbmaj7", "Am7", "Gm7", "C7", "Fmaj7", "Dm7", "Gm7", "C7"], 3)
    tune = ("rq A5e C6e E6h | D6q. C6e Bb5q G5q | A5h. rq | rq F5e A5e C6q. A5e | "
            "Bb5q. A5e G5q F5q | E5h. G5q | C6q. A5e F5q A5q | G5h rh | "
            "rq D6e C6e A5q. F5e | G5q. A5e E5h | rq Bb5e D6e F6q. D6e | E6q. D6e C6q Bb5q | "
            "A5q. G5e A5q C6q | D6h. rq | rq D6e C6e Bb5q G5q | E5q G5q Bb5q rq")
    lead = song.part("vibraphone", 0, VIBES, volume=127, pan=72, reverb=60, chorus=20)
    melody(lead, song, tune, vel=108, legato=0.95)
    keys = song.part("electric piano", 1, E_PIANO, volume=64, pan=46, reverb=55, chorus=40)
    play.comp(keys, bars(1, 16), [(0.0, 1.4, 54), (1.5, 0.9, 48), (2.5, 1.4, 52)], low=53, count=4)
    pad = song.part("strings", 2, SLOW_STRINGS, volume=72, pan=84, reverb=70)
    play.comp(pad, bars(9, 16), [(0.0, 4.0, 58)], low=57, count=3)
    bass = song.part("bass", 3, FRETLESS_BASS, volume=68, pan=64, reverb=20)
    play.bass(bass, bars(1, 16), [(0, 1.4, "R", 96), (1.5, 0.5, "5", 80), (2, 1.4, "5", 88),
                                  (3.5, 0.5, "A", 80)])
    kit = song.part("drums", 9, BRUSH_KIT, volume=88, pan=64, reverb=40)
    groove = {RIM: "..x..x....x..x..", KICK: "x..x....x..x....", HAT: "o.g.o.g.o.g.o.g.",
              SHAKER: "goggoggogoggoggo"}
    play.beat(kit, bars(1, 16), groove, over=([0], {RIDE: "o..............."}))
    return song


# ------------------------------------------------------------------ game over


def game_over():
    """Game over, and the catch: a wistful clarinet in D minor over strings
    and a slow brushed shuffle, sad without dragging, 16 bars."""
    song, play = new_song("Quillo - Caught", 76,
                          ["Dm", "Gm", "A7", "Dm", "Bb", "Gm", "E7 A7", "Dm",
                           "Gm", "C7", "F", "Bb", "Gm", "Dm", "Em7b5", "A7"], 4)
    tune = ("A5q. F5e D5h | Bb5q. A5e G5h | E5q G5q C#6q A5q | D6h. rq | "
            "rq D6e C6e Bb5q F5q | G5q. A5e Bb5q D6q | G#5q D6q C#6q A5q | D5h rh | "
            "rq G5e A5e Bb5q. D6e | C6q. Bb5e G5q E5q | A5h. C6q | D6q. C6e Bb5q F5q | "
            "Bb5q. A5e G5q D5q | F5q. E5e D5h | G5q Bb5q E6q D6q | C#6q A5q E5q rq")
    lead = song.part("clarinet", 0, CLARINET, volume=96, pan=60, reverb=60)
    melody(lead, song, tune, vel=88, legato=0.96, transpose=-12)
    pad = song.part("strings", 1, STRINGS, volume=88, pan=40, reverb=70)
    play.comp(pad, bars(1, 16), [(0.0, 2.0, 60), (2.0, 2.0, 54)], low=50, count=3)
    keys = song.part("piano", 2, PIANO, volume=112, pan=88, reverb=55)
    play.arpeggio(keys, bars(1, 16), [(0.0, 0.9, 0, 70), (1.0, 0.9, 2, 60), (2.0, 0.9, 1, 66),
                                      (3.0, 0.9, 3, 58)], low=62)
    bass = song.part("bass", 3, ACOUSTIC_BASS, volume=104, pan=64, reverb=20)
    play.bass(bass, bars(1, 16), [(0, 1.9, "R", 96), (2, 1.0, "5", 84), (3, 1.0, "A", 78)])
    kit = song.part("drums", 9, BRUSH_KIT, volume=104, pan=64, reverb=45)
    play.drums(kit, bars(1, 16), {KICK: "x.......o.......", SNARE: "....o.......o...",
                                  PEDAL_HAT: "....g.......g...", RIDE: "o..go..go..go..g"})
    return song


# ------------------------------------------------------------------ level complete


def win_level():
    """A level done: a bright brass fanfare in C with steel-drum answers and
    a driving beat, 16 bars."""
    song, play = new_song("Quillo - Level Clear", 132,
                          ["C", "C", "F", "G", "C", "Am", "F G", "C",
                           "F", "G", "Em", "Am", "F", "G", "C", "G7"], 5)
    tune = ("G4e C5e E5e G5e C6q G5q | E5q. G5e C6h | A5q. F5e A5q C6q | B5q. A5e G5h | "
            "E5e G5e C6e E6e D6q C6q | E6q. D6e C6q A5q | F5e A5e C6q D6e B5e G5q | C6h. rq | "
            "C6q. A5e F5q A5q | B5q. G5e D6h | E6q. D6e B5q G5q | C6q. B5e A5h | "
            "A5e C6e F6e C6e A5q F5q | G5e B5e D6e B5e G5q D6q | E6q. D6e C6q G5q | F5q D5q G5q rq")
    lead = song.part("trumpet", 0, TRUMPET, volume=116, pan=60, reverb=45)
    melody(lead, song, tune, vel=100, legato=0.88, transpose=-12)
    answer = song.part("steel drums", 1, STEEL_DRUMS, volume=100, pan=92, reverb=50)
    play.arpeggio(answer, bars(1, 16), [(2.5, 0.4, 2, 80), (3.0, 0.4, 1, 72), (3.5, 0.4, 3, 84)], low=67)
    stabs = song.part("brass", 2, BRASS, volume=84, pan=36, reverb=45)
    play.comp(stabs, bars(1, 16), [(0.0, 0.5, 86), (1.5, 0.4, 80)], low=55, count=3)
    guitar = song.part("guitar", 3, CLEAN_GUITAR, volume=76, pan=28, reverb=35)
    play.comp(guitar, bars(1, 16), [(i * 0.5 + 0.5, 0.3, 70) for i in range(0, 8, 2)], low=60, count=3)
    bass = song.part("bass", 4, FINGER_BASS, volume=90, pan=64, reverb=15)
    play.bass(bass, bars(1, 16), [(0, 0.5, "R", 104), (0.5, 0.5, "8", 86), (1, 0.5, "R", 96),
                                  (1.5, 0.5, "8", 84), (2, 0.5, "5", 98), (2.5, 0.5, "8", 84),
                                  (3, 0.5, "5", 94), (3.5, 0.5, "A", 88)])
    kit = song.part("drums", 9, STANDARD_KIT, volume=100, pan=64, reverb=30)
    groove = {KICK: "X...x...X...x...", SNARE: "....X.......X...", HAT: "x.x.x.x.x.x.x.x.",
              TAMBOURINE: "..o...o...o...o.", CLAP: "....x.......x..."}
    last = {KICK: "X...x...X.......", SNARE: "....X...x.x.xxxx", HAT: "x.x.x.x........."}
    play.beat(kit, bars(1, 16), groove, [([7], {**groove, SNARE: "....X.......X.xx"}), ([15], last)],
              ([0, 8], {CRASH: "X..............."}))
    return song


# ------------------------------------------------------------------ game won


def win_game():
    """The game won: a festive carnival march in F, steel drums and brass
    trading the tune over strings, 16 bars."""
    song, play = new_song("Quillo - Treasure Carnival", 120,
                          ["F", "Bb", "C", "F", "Dm", "Bb", "Gm7 C7", "F",
                           "Bb", "C", "Am", "Dm", "Bb", "C", "F Dm", "Gm7 C7"], 6)
    verse = ("C5e F5e A5e C6e A5q F5q | D6q. C6e Bb5q F5q | E5e G5e C6e E6e D6q C6q | A5h. rq | "
             "F5e A5e D6e F6e E6q D6q | D6q. C6e Bb5q D6q | C6e Bb5e A5e G5e Bb5q E5q | F5h. rq")
    chorus = ("F6q. D6e Bb5q D6q | E6q. C6e G5q C6q | A5e C6e E6e C6e A5q E5q | F5q A5q D6h | "
              "D6e C6e Bb5e A5e Bb5q D6q | C6q. Bb5e A5q G5q | A5q C6q F6q D6q | Bb5q A5q G5q E5q")
    steel = song.part("steel drums", 0, STEEL_DRUMS, volume=112, pan=74, reverb=50)
    melody(steel, song, verse, 0, vel=100, legato=0.85)
    melody(steel, song, chorus, 8, vel=84, legato=0.85, transpose=-12)
    horns = song.part("brass", 1, TRUMPET, volume=108, pan=52, reverb=50)
    melody(horns, song, chorus, 8, vel=98, legato=0.9, transpose=-12)
    play.comp(horns, bars(1, 8), [(3.5, 0.4, 84)], low=60, count=1)
    strings = song.part("strings", 2, STRINGS, volume=78, pan=34, reverb=65)
    play.comp(strings, bars(1, 16), [(0.0, 2.0, 64), (2.0, 2.0, 60)], low=53, count=4)
    piano = song.part("piano", 3, PIANO, volume=76, pan=96, reverb=40)
    play.comp(piano, bars(1, 16), [(0.5, 0.4, 72), (1.5, 0.4, 68), (2.5, 0.4, 72), (3.5, 0.4, 68)],
              low=60, count=3)
    bass = song.part("bass", 4, FINGER_BASS, volume=86, pan=64, reverb=15)
    play.bass(bass, bars(1, 16), [(0, 1.0, "R", 104), (1, 1.0, "5", 90), (2, 1.0, "8", 98),
                                  (3, 0.5, "5", 86), (3.5, 0.5, "A", 88)])
    kit = song.part("drums", 9, STANDARD_KIT, volume=100, pan=64, reverb=35)
    groove = {KICK: "X.......X.......", SNARE: "....x..o....x...", HAT: "x.x.x.x.x.x.x.x.",
              HI_CONGA: "..x..x....x..x..", LO_CONGA: "x.......x.......", COWBELL: "x...x...x...x...",
              TRIANGLE: "..o...o...o...o."}
    roll = {KICK: "X.......X.......", SNARE: "....x...x.x.xxxx", HAT: "x.x.x.x.........",
            HI_TOM: "..............x.", LO_TOM: "...............x"}
    play.beat(kit, bars(1, 16), groove, [([7, 15], roll)], ([0, 8], {CRASH: "X..............."}))
    return song


# ------------------------------------------------------------------ table

# (resource name, composer, volume the game sets 0..255, trim in dB applied
# to every channel volume so that the tunes are heard equally loud at the
# game's volumes; measured with the FluidR3 GM rendering the generator makes)
TUNES = [
    ("DATA\\MUSIC\\START.MID", start, 190, 0.3),
    ("DATA\\MUSIC\\LOADING.MID", loading, 200, -0.1),
    ("DATA\\MUSIC\\PAUSE.MID", pause, 200, 2.5),
    ("DATA\\MUSIC\\GAME_OVER.MID", game_over, 235, -6.6),
    ("DATA\\MUSIC\\WIN_LEVEL.MID", win_level, 207, -3.9),
    ("DATA\\MUSIC\\WIN_GAME.MID", win_game, 200, -1.1),
]


def trim(song, db):
    """Scales every channel volume by `db` (the SoundFont maps channel volume
    v to a gain of (v / 127) squared, so the scale is the 40 dB law)."""
    for p in song.parts:
        p.volume = max(1, min(127, int(round(p.volume * 10 ** (db / 40)))))


def volume_db(v):
    """The game's tune volume scale, 0..255 to decibels of master volume."""
    v &= 0xFF
    if v == 255:
        return 10.0
    if v == 0:
        return -50.0
    return int((v * 5000 - 1275000) / 255) / 100.0 + 10.0


def build(compose, trim_db):
    """The song a composer makes, trimmed, and its MIDI file's bytes."""
    song = compose()
    trim(song, trim_db)
    return song, midi.song_bytes(song)


def make_all(assets_dir, out_dir=None, only=None):
    """Writes every tune under assets_dir; with out_dir, also renders each
    through FluidSynth to a listening copy and reports its loudness."""
    import review

    for name, compose, volume, trim_db in TUNES:
        if only and compose.__name__ not in only:
            continue
        song, data = build(compose, trim_db)
        path = os.path.join(assets_dir, *name.split("\\"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        line = "  %-30s %3d bars at %3d bpm, %4.1f s" % (name, song.bars, song.bpm, song.beats * 60 / song.bpm)
        if out_dir:
            x = review.render_tune(path)
            copy = os.path.join(out_dir, name.split("\\")[-1].replace(".MID", ".ogg").lower())
            review.listening_copy(copy, x)
            line += "  rendered loudness %5.1f dB, heard at volume %3d: %5.1f dB" % (
                review.stereo_loudness(x), volume, review.stereo_loudness(x) + volume_db(volume))
        print(line)
