"""Synthesis building blocks for the sound effects, all at 22050 Hz mono.

Signals are float64 numpy arrays in -1..1. Every random source takes an
explicit seed so that a rebuild gives the same samples bit for bit.
"""

import math
import os
import subprocess
import tempfile
import wave

import numpy as np
from scipy import signal

RATE = 22050


def seconds(n):
    return int(round(n * RATE))


def timeline(dur):
    return np.arange(seconds(dur)) / RATE


def noise(dur, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, seconds(dur))


# ------------------------------------------------------------------ oscillators


def phase_of(freq, n=None):
    """Running phase (cycles) of a frequency given as a number or a curve."""
    if np.isscalar(freq):
        return np.arange(n) * freq / RATE
    return np.cumsum(freq) / RATE


def sine(freq, dur):
    n = seconds(dur)
    return np.sin(2 * np.pi * phase_of(freq, n)[:n])


def harmonics(freq, dur, amps):
    """Additive tone: amps[k] is the level of harmonic k+1; partials above
    Nyquist are left out so a sweep never aliases."""
    n = seconds(dur)
    ph = phase_of(freq, n)[:n]
    f = np.full(n, freq) if np.isscalar(freq) else np.asarray(freq)[:n]
    out = np.zeros(n)
    for k, a in enumerate(amps, start=1):
        out += a * np.sin(2 * np.pi * k * ph) * (k * f < RATE * 0.45)
    return out


def glide(f0, f1, dur, curve=1.0):
    """Exponential pitch glide from f0 to f1; curve > 1 bends it late."""
    x = np.linspace(0.0, 1.0, seconds(dur)) ** curve
    return f0 * (f1 / f0) ** x


def vibrato(freq, rate, depth, delay=0.0):
    """Adds a vibrato of `depth` (fraction of the pitch) to a pitch curve."""
    t = np.arange(len(freq)) / RATE
    fade = np.clip((t - delay) / 0.08, 0, 1)
    return freq * (1 + depth * fade * np.sin(2 * np.pi * rate * t))


# ------------------------------------------------------------------ envelopes


def adsr(dur, a, d, s, r, curve=3.0):
    """Attack-decay-sustain-release envelope lasting exactly `dur` seconds."""
    n = seconds(dur)
    t = np.arange(n) / RATE
    env = np.where(t < a, t / max(a, 1e-6), s + (1 - s) * np.exp(-curve * (t - a) / max(d, 1e-6)))
    rel_start = dur - r
    tail = np.clip((t - rel_start) / max(r, 1e-6), 0, 1)
    return env * (1 - tail) ** 2


def perc(dur, attack, decay):
    """Percussive envelope: linear attack then exponential decay (time constant
    `decay` seconds), forced to zero at the end."""
    n = seconds(dur)
    t = np.arange(n) / RATE
    env = np.minimum(t / max(attack, 1e-6), 1.0) * np.exp(-np.maximum(t - attack, 0) / decay)
    return env * np.linspace(1, 0, n) ** 0.5


# ------------------------------------------------------------------ filters


def _sos(kind, freq, order=2):
    nyq = RATE / 2
    wn = np.clip(np.asarray(freq, dtype=float) / nyq, 1e-4, 0.999)
    return signal.butter(order, wn, btype=kind, output="sos")


def lowpass(x, freq, order=2):
    return signal.sosfilt(_sos("lowpass", freq, order), x)


def highpass(x, freq, order=2):
    return signal.sosfilt(_sos("highpass", freq, order), x)


def bandpass(x, lo, hi, order=2):
    return signal.sosfilt(_sos("bandpass", [lo, hi], order), x)


def resonator(x, freq, q):
    """Two-pole resonance at `freq` (number or curve), gain about 1 at the peak."""
    n = len(x)
    f = np.full(n, float(freq)) if np.isscalar(freq) else np.asarray(freq, dtype=float)
    r = np.exp(-np.pi * f / (q * RATE))
    c = 2 * r * np.cos(2 * np.pi * f / RATE)
    y = np.zeros(n)
    y1 = y2 = 0.0
    g = 1 - r
    for i in range(n):
        v = g[i] * x[i] + c[i] * y1 - r[i] * r[i] * y2
        y[i] = v
        y2, y1 = y1, v
    return y


def sweep_lowpass(x, f0, f1):
    """Time-varying one-pole low-pass whose cutoff moves from f0 to f1."""
    f = np.geomspace(f0, f1, len(x))
    a = np.exp(-2 * np.pi * f / RATE)
    y = np.zeros(len(x))
    prev = 0.0
    for i in range(len(x)):
        prev = (1 - a[i]) * x[i] + a[i] * prev
        y[i] = prev
    return y


# ------------------------------------------------------------------ space


def reverb(x, length, decay, seed, mix, tone=5000.0):
    """A short room: convolution with exponentially decaying, darkened noise.
    The tail is appended, so the result is longer than x by `length`."""
    ir = noise(length, seed) * np.exp(-timeline(length) * 6.9 / decay)
    ir = lowpass(ir, tone)
    ir[: seconds(0.004)] = 0  # first reflections arrive a little later
    ir /= np.sqrt(np.sum(ir**2))
    padded = np.concatenate([x, np.zeros(len(ir))])
    wet = signal.fftconvolve(padded, ir)[: len(padded)]
    return padded + mix * wet


def saturate(x, drive):
    """Soft clipping after normalising to a peak of 1: rounds off the sharpest
    peaks of a busy transient so it can sit louder without clipping."""
    peak = max(np.max(np.abs(x)), 1e-9)
    return np.tanh(drive * x / peak) / np.tanh(drive)


# ------------------------------------------------------------------ assembly


def mix(length, *parts):
    """Sums (start_seconds, signal, gain) parts into a buffer of `length` s."""
    out = np.zeros(seconds(length))
    for start, sig, gain in parts:
        i = seconds(start)
        seg = sig[: max(0, len(out) - i)]
        out[i : i + len(seg)] += gain * seg
    return out


def finish(x, fade_in=0.0015, fade_out=0.012, lead=0.004):
    """Removes DC and rumble, trims trailing silence and fades both ends to
    exactly zero so the sound starts and stops without a click. A few
    milliseconds of silence lead in, so that the encoder's pre-echo of the
    first transient stays below hearing at the very first samples."""
    x = highpass(x, 35.0, order=2)
    level = np.abs(x) > 10 ** (-66 / 20) * max(np.max(np.abs(x)), 1e-9)
    last = len(x) - np.argmax(level[::-1]) if level.any() else len(x)
    x = x[: min(len(x), last + seconds(0.005))].copy()
    nin, nout = max(2, seconds(fade_in)), max(2, seconds(fade_out))
    x[:nin] *= np.sin(np.linspace(0, np.pi / 2, nin)) ** 2
    x[-nout:] *= np.cos(np.linspace(0, np.pi / 2, nout)) ** 2
    x[0] = x[-1] = 0.0
    return np.concatenate([np.zeros(seconds(lead)), x])


# ------------------------------------------------------------------ loudness


def k_weight(x):
    """Loudness weighting in the manner of broadcast meters: a high shelf of
    +4 dB above about 1.7 kHz and a high-pass near 40 Hz, redesigned for
    22050 Hz."""
    f0, gain_db, q = 1681.0, 4.0, 0.7072
    a = 10 ** (gain_db / 40)
    w0 = 2 * math.pi * f0 / RATE
    alpha = math.sin(w0) / (2 * q)
    cw = math.cos(w0)
    b = [
        a * ((a + 1) + (a - 1) * cw + 2 * math.sqrt(a) * alpha),
        -2 * a * ((a - 1) + (a + 1) * cw),
        a * ((a + 1) + (a - 1) * cw - 2 * math.sqrt(a) * alpha),
    ]
    den = [
        (a + 1) - (a - 1) * cw + 2 * math.sqrt(a) * alpha,
        2 * ((a - 1) - (a + 1) * cw),
        (a + 1) - (a - 1) * cw - 2 * math.sqrt(a) * alpha,
    ]
    y = signal.lfilter(b, den, x)
    return highpass(y, 38.0, order=2)


def loudness(x, window=0.4, rate=RATE):
    """Highest momentary loudness (K-weighted mean square over `window`
    seconds, in dB relative to a full-scale sine = -3 dB) of a mono signal.
    For effects shorter than the window this is their loudness spread over
    the window, which is how short sounds are heard."""
    y = k_weight(x) if rate == RATE else x
    n = int(window * rate)
    power = np.convolve(y**2, np.ones(n) / n, mode="full")
    return 10 * math.log10(max(np.max(power), 1e-12)) - 0.691


def peak_db(x):
    return 20 * math.log10(max(np.max(np.abs(x)), 1e-12))


# ------------------------------------------------------------------ files


def write_wav(path, x, rate=RATE):
    pcm = np.round(np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """Reads a 16-bit PCM WAV file; returns (samples as float in -1..1 with
    shape (frames, channels), rate)."""
    with wave.open(path, "rb") as w:
        ch, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    if width != 2:
        raise ValueError("%s: %d-byte samples, expected 2" % (path, width))
    return np.frombuffer(raw, "<i2").reshape(-1, ch) / 32768.0, rate


def encode_ogg(path, x, quality=8, serial=1):
    """Encodes with Debian's oggenc; a fixed stream serial keeps the file
    identical from one run to the next."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        subprocess.run(
            ["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", path, wav],
            check=True,
        )
