"""The game's eleven sound effects, each one recipe of layered parts.

Every recipe returns a raw float signal; `make_all` finishes it (DC, fades),
sets its level so that it is heard at its target loudness once the game has
applied its own volume, and encodes it to Ogg Vorbis.
"""

import numpy as np

import dsp
from dsp import (adsr, bandpass, glide, harmonics, highpass, lowpass, mix, noise,
                 perc, resonator, reverb, seconds, sine, timeline, vibrato)

# ------------------------------------------------------------------ pieces


def tick(length, freq, q, seed, decay=0.004):
    """A tiny hard tap: a noise click ringing a resonance, like a claw tip."""
    click = noise(length, seed) * perc(length, 0.0003, decay)
    return resonator(click, freq, q)


def thump(length, f0, f1, decay):
    """A soft low body hit: a sine falling in pitch with a fast decay."""
    return sine(glide(f0, f1, length, 0.5), length) * perc(length, 0.002, decay)


def sand(length, lo, hi, seed, attack=0.01, decay=0.05):
    """A brush of sand: band-passed noise with a short swell."""
    return bandpass(noise(length, seed), lo, hi) * perc(length, attack, decay)


def bell(freq, length, decay, bright=1.0):
    """A small struck metal tone: inharmonic partials that die away at
    different rates, the upper ones first."""
    t = timeline(length)
    out = np.zeros(len(t))
    for ratio, amp, dmul in ((1.0, 1.0, 1.0), (2.76, 0.45 * bright, 0.45),
                             (5.40, 0.22 * bright, 0.25), (2.0, 0.25, 0.7)):
        if freq * ratio < dsp.RATE * 0.45:
            out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t / (decay * dmul))
    return out * perc(length, 0.0015, 10.0)


# ------------------------------------------------------------------ recipes


def appear():
    """Popping up out of the sand: a puff of sand, then a rising bloop."""
    puff = sand(0.12, 900, 4200, 11, attack=0.004, decay=0.035)
    f = glide(260, 820, 0.16, 0.8)
    bloop = harmonics(f, 0.16, [1.0, 0.18, 0.05]) * adsr(0.16, 0.006, 0.07, 0.35, 0.05)
    ping = sine(1640, 0.1) * perc(0.1, 0.001, 0.02)
    x = mix(0.3, (0.0, puff, 0.55), (0.015, bloop, 0.9), (0.13, ping, 0.12),
            (0.0, thump(0.08, 180, 90, 0.02), 0.5))
    return reverb(x, 0.35, 0.25, 12, 0.18)


def chest():
    """Treasure taken: a lid knock and a rising sparkle of four bells."""
    knock = mix(0.1, (0.0, thump(0.1, 240, 150, 0.025), 1.0), (0.0, tick(0.05, 1100, 6, 21, 0.006), 0.35))
    notes = [1046.5, 1318.5, 1568.0, 2093.0]  # C6 E6 G6 C7
    parts = [(0.0, knock, 0.7)]
    for i, f in enumerate(notes):
        parts.append((0.03 + 0.055 * i, bell(f, 0.6, 0.16 + 0.03 * i), 0.32))
    shimmer = highpass(noise(0.45, 22), 5000) * adsr(0.45, 0.12, 0.2, 0.0, 0.2) * 0.08
    parts.append((0.12, shimmer, 1.0))
    return reverb(mix(0.85, *parts), 0.6, 0.45, 23, 0.22)


def coin():
    """A bright two-note coin chime."""
    a = harmonics(987.8, 0.09, [1.0, 0.0, 0.28, 0.0, 0.1]) * adsr(0.09, 0.002, 0.05, 0.7, 0.02)
    b = harmonics(1318.5, 0.42, [1.0, 0.0, 0.25, 0.0, 0.08]) * perc(0.42, 0.002, 0.11)
    x = mix(0.55, (0.0, a, 0.5), (0.075, b, 0.5), (0.075, bell(2637, 0.3, 0.05), 0.08))
    return reverb(x, 0.35, 0.3, 31, 0.15)


def cry():
    """The crab caught: a squeaky little voice falling in a wail, twice."""
    def wail(f0, f1, length, seed):
        f = vibrato(glide(f0, f1, length, 1.3), 7.5, 0.03, 0.05)
        src = harmonics(f, length, [1.0 / k for k in range(1, 14)])
        src += 0.04 * noise(length, seed)
        voice = (resonator(src, 900, 5) + 0.7 * resonator(src, 1400, 6)
                 + 0.35 * resonator(src, 2600, 8))
        return voice * adsr(length, 0.02, 0.2, 0.85, 0.12)

    x = mix(1.0, (0.0, wail(760, 700, 0.16, 41), 0.8),
            (0.2, wail(820, 330, 0.62, 42), 1.0))
    return reverb(x, 0.45, 0.35, 43, 0.2)


def crackle(length, count, lo, hi, seed, spread):
    """A crunch: `count` little cracks scattered over `spread` seconds, each
    ringing its own pitch, fading as the bite closes."""
    rng = np.random.default_rng(seed)
    parts = []
    for k in range(count):
        at = spread * (k / count) ** 1.5 + rng.uniform(0, 0.004)
        crack = tick(0.02, rng.uniform(lo, hi), 3, seed + 100 + k, 0.002)
        parts.append((at, crack, (1 - k / count) ** 0.7 * rng.uniform(0.5, 1.0)))
    return mix(length, *parts)


def eat():
    """Food: two crunchy bites and a little gulp."""
    def bite(seed):
        bed = bandpass(noise(0.08, seed), 900, 5000) * perc(0.08, 0.001, 0.022)
        return mix(0.09, (0.0, bed, 0.5), (0.0, crackle(0.09, 12, 1400, 5200, seed, 0.05), 1.0),
                   (0.0, thump(0.07, 200, 110, 0.018), 0.18))

    gulp = sine(glide(520, 260, 0.12, 0.7), 0.12) * adsr(0.12, 0.01, 0.04, 0.5, 0.05)
    x = mix(0.42, (0.0, dsp.saturate(bite(51), 2.5), 0.8), (0.13, dsp.saturate(bite(54), 2.5), 0.65),
            (0.27, gulp, 0.5))
    return reverb(x, 0.25, 0.18, 57, 0.12)


def hole():
    """Slipping into a hole: a falling slide, a swish of sand, a soft plop."""
    f = glide(720, 170, 0.3, 0.7)
    slide = harmonics(f, 0.3, [1.0, 0.3, 0.1]) * adsr(0.3, 0.01, 0.2, 0.7, 0.08)
    swish = bandpass(noise(0.3, 61), 700, 3500)
    swish = dsp.sweep_lowpass(swish, 4000, 600) * adsr(0.3, 0.05, 0.2, 0.5, 0.1)
    plop = thump(0.12, 160, 70, 0.035)
    x = mix(0.5, (0.0, slide, 0.6), (0.0, swish, 0.7), (0.27, plop, 0.8),
            (0.28, sand(0.1, 300, 1500, 62, 0.002, 0.03), 0.3))
    return reverb(x, 0.3, 0.22, 63, 0.15)


def jump():
    """A hop: a push-off tap, then a soft springy rise with a breath of air."""
    f = vibrato(glide(240, 640, 0.2, 0.6), 18, 0.02)
    rise = harmonics(f, 0.2, [1.0, 0.22, 0.06]) * adsr(0.2, 0.008, 0.09, 0.4, 0.07)
    air = bandpass(noise(0.18, 71), 1500, 5000) * adsr(0.18, 0.04, 0.06, 0.2, 0.06)
    x = mix(0.3, (0.0, tick(0.04, 1800, 5, 72, 0.003), 0.5), (0.0, thump(0.05, 200, 120, 0.012), 0.4),
            (0.01, rise, 0.8), (0.02, air, 0.25))
    return reverb(x, 0.25, 0.18, 73, 0.12)


# The scuttle: the game restarts it every 60..160 ms at a random point in
# its first 180 samples and cuts it wherever it happens to be, so it is a
# steady texture of tiny claw taps on sand that sounds the same from any
# point on; the first tap sits just after those 180 samples.
PREP_TAPS = [0.0095, 0.034, 0.052, 0.079, 0.101, 0.127, 0.146, 0.172]


def prep():
    rng = np.random.default_rng(81)
    parts = []
    for i, t in enumerate(PREP_TAPS):
        claw = tick(0.025, rng.uniform(2300, 3600), 6, 82 + i, 0.004)
        grain = bandpass(noise(0.025, 90 + i), 2500, 8000) * perc(0.025, 0.0005, 0.006)
        foot = resonator(noise(0.025, 70 + i) * perc(0.025, 0.0005, 0.006), 520, 3)
        parts.append((t, claw + 0.5 * grain + 0.8 * foot, rng.uniform(0.7, 1.0)))
    # sand shifting under the legs, in small swells between the taps
    bed = bandpass(noise(0.19, 99), 1800, 7000)
    swell = 0.55 + 0.45 * np.sin(2 * np.pi * 37 * dsp.timeline(0.19))
    parts.append((0.0, bed * swell * adsr(0.19, 0.008, 0.1, 1.0, 0.01), 0.07))
    return dsp.saturate(mix(0.19, *parts), 2.5)


def danger():
    """The alarm: a soft high-low two-tone pip, lasting one flash cycle of the
    danger bar, decaying to nothing before it ends so it repeats cleanly."""
    def pip(freq, length):
        return (harmonics(freq, length, [1.0, 0.0, 0.2, 0.0, 0.06])
                * adsr(length, 0.006, 0.12, 0.55, 0.05))

    x = mix(0.75, (0.0, pip(1174.7, 0.15), 0.6), (0.17, pip(880.0, 0.22), 0.6),
            (0.0, bell(2349.3, 0.3, 0.05), 0.06))
    return reverb(x, 0.35, 0.25, 91, 0.15)[: seconds(0.74)]


def menu_hover():
    """A button lighting up: a small woody tok."""
    tok = resonator(noise(0.06, 101) * perc(0.06, 0.0004, 0.004), 1320, 25)
    body = sine(660, 0.06) * perc(0.06, 0.001, 0.012)
    return reverb(mix(0.1, (0.0, tok, 1.0), (0.0, body, 0.35)), 0.15, 0.12, 102, 0.12)


def menu_press():
    """A button pressed: a firm click and a two-step rising pop."""
    click = tick(0.04, 1500, 8, 111, 0.004)
    pop1 = sine(glide(400, 600, 0.06), 0.06) * perc(0.06, 0.002, 0.02)
    pop2 = harmonics(glide(600, 900, 0.12), 0.12, [1.0, 0.15]) * perc(0.12, 0.002, 0.035)
    x = mix(0.22, (0.0, click, 0.5), (0.0, thump(0.05, 180, 110, 0.012), 0.4),
            (0.005, pop1, 0.55), (0.05, pop2, 0.6))
    return reverb(x, 0.2, 0.15, 112, 0.14)


# ------------------------------------------------------------------ table

# (resource name, recipe, volume the game sets 0..255, loudness wanted when
# played at that volume, in dB; None = as loud as the peak allows)
SOUNDS = [
    ("DATA\\SOUNDS\\APPEAR.OGG", appear, 255, -19.0),
    ("DATA\\SOUNDS\\CHEST.OGG", chest, 255, -17.0),
    ("DATA\\SOUNDS\\COIN.OGG", coin, 255, -18.0),
    ("DATA\\SOUNDS\\CRY.OGG", cry, 255, -16.0),
    ("DATA\\SOUNDS\\EAT.OGG", eat, 235, -19.5),
    ("DATA\\SOUNDS\\HOLE.OGG", hole, 255, -19.0),
    ("DATA\\SOUNDS\\JUMP.OGG", jump, 255, -20.0),
    ("DATA\\SOUNDS\\PREP.OGG", prep, 150, None),
    ("DATA\\SOUNDS\\DANGER.OGG", danger, 180, -28.5),
    ("DATA\\SOUNDS\\MENUBUTTONS.OGG", menu_hover, 255, -23.0),
    ("DATA\\SOUNDS\\PUSHMENUBUTTON.OGG", menu_press, 255, -19.0),
]

PEAK_CEILING_DB = -1.5  # leaves room for the encoder's overshoot


def volume_db(v):
    """The game's sound volume scale, 0..255 to decibels."""
    v &= 0xFF
    if v == 255:
        return 0.0
    if v == 0:
        return -100.0
    return int((v * 5000 - 1275000) / 255) / 100.0


def level(x, volume, target):
    """Scales a finished sound to its target loudness at the game's volume,
    or to the peak ceiling when that comes first (or when no target)."""
    peak_gain = PEAK_CEILING_DB - dsp.peak_db(x)
    if target is None:
        return x * 10 ** (peak_gain / 20)
    gain = target - volume_db(volume) - dsp.loudness(x)
    if gain > peak_gain:
        print("  note: peak limits the level by %.1f dB" % (gain - peak_gain))
        gain = peak_gain
    return x * 10 ** (gain / 20)


def render(recipe, volume, target):
    return level(dsp.finish(recipe()), volume, target)


def make_all(assets_dir, only=None):
    """Writes every sound under assets_dir; returns {name: samples}."""
    import os

    made = {}
    for serial, (name, recipe, volume, target) in enumerate(SOUNDS, start=1):
        if only and recipe.__name__ not in only:
            continue
        x = render(recipe, volume, target)
        path = os.path.join(assets_dir, *name.split("\\"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        dsp.encode_ogg(path, x, serial=serial)
        heard = dsp.loudness(x) + volume_db(volume)
        print("  %-32s %5.2f s  peak %5.1f dBFS  heard at volume %3d: %5.1f dB"
              % (name, len(x) / dsp.RATE, dsp.peak_db(x), volume, heard))
        made[name] = x
    return made
