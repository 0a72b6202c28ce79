"""Review material, written under tools/audio/out/ (not committed): a
waveform-over-spectrogram picture per sound effect and a FluidSynth rendering
of each tune as a small Ogg file."""

import os
import shutil
import subprocess
import tempfile

import numpy as np
from PIL import Image, ImageDraw
from scipy import signal

import dsp

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
WIDTH, WAVE_H, SPEC_H = 900, 140, 300


def _colour(v):
    """Maps 0..1 to a dark-blue, purple, orange, yellow ramp."""
    stops = np.array([[8, 8, 30], [70, 20, 110], [200, 60, 70], [250, 170, 40], [255, 250, 200]], float)
    pos = np.clip(v, 0, 1) * (len(stops) - 1)
    i = np.minimum(pos.astype(int), len(stops) - 2)
    f = (pos - i)[..., None]
    return (stops[i] * (1 - f) + stops[i + 1] * f).astype(np.uint8)


def picture(path, x, title):
    """Waveform (min/max per column) above a log-magnitude spectrogram
    (0..11 kHz, 80 dB range), with a 100 ms grid."""
    _, _, spec = signal.stft(x, dsp.RATE, nperseg=512, noverlap=512 - 32)
    mag = 20 * np.log10(np.abs(spec) + 1e-9)
    mag = np.clip((mag - mag.max() + 80) / 80, 0, 1)[::-1]
    spec_img = Image.fromarray(_colour(mag)).resize((WIDTH, SPEC_H), Image.BILINEAR)

    img = Image.new("RGB", (WIDTH, WAVE_H + SPEC_H + 20), (20, 20, 24))
    img.paste(spec_img, (0, WAVE_H + 20))
    d = ImageDraw.Draw(img)
    cols = np.array_split(x, WIDTH)
    mid = WAVE_H // 2
    for c, seg in enumerate(cols):
        if len(seg):
            d.line([(c, mid - seg.max() * mid), (c, mid - seg.min() * mid)], fill=(120, 220, 160))
    dur = len(x) / dsp.RATE
    for k in range(int(dur * 10) + 1):
        px = int(k / 10 / dur * WIDTH)
        d.line([(px, 0), (px, 6)], fill=(200, 200, 200))
    d.text((4, WAVE_H + 4), "%s  %.2f s  peak %.1f dBFS  loudness %.1f dB"
           % (title, dur, dsp.peak_db(x), dsp.loudness(x)), fill=(230, 230, 230))
    img.save(path)


def in_game(kind, x, seconds=3.0, frame_ms=20, seed=5):
    """What the game makes of a sound, for review: the scuttle stopped and
    restarted every 60..160 ms at a random sample 0..179 (played again
    whenever it has ended), or the alarm played again each time it ends with
    its volume rising from 180 to 240."""
    rng = np.random.default_rng(seed)
    n = int(seconds * dsp.RATE)
    out = np.zeros(n + len(x))
    pos, playing, restart = 0, False, 0.0
    step = int(frame_ms * dsp.RATE / 1000)
    for f in range(0, n, step):
        now = f * 1000.0 / dsp.RATE
        gain = 1.0
        if kind == "prep":
            gain = 10 ** (-20.58 / 20)
            if now > restart:
                playing, pos = False, int(rng.integers(0, 180))
                restart = now + 60 + int(rng.integers(0, 100))
        else:
            v = 180 + 60 * f / n
            gain = 10 ** (int((v * 5000 - 1275000) / 255) / 2000)
        if not playing:
            playing = True
        if pos >= len(x):
            pos = 0
        take = min(step, len(x) - pos)
        out[f : f + take] += gain * x[pos : pos + take]
        pos += take
        if pos >= len(x):
            playing = False
    return out[:n]


def have_fluidsynth():
    return shutil.which("fluidsynth") is not None and os.path.exists(SOUNDFONT)


def render_tune(mid_path, seconds_min=0.0, rate=22050, gain=0.5):
    """Renders a MIDI file once through the FluidSynth command line with the
    General MIDI SoundFont; returns stereo samples (frames x 2)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "tune.wav")
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", str(gain), "-r", str(rate), "-O", "s16",
                        "-T", "wav", "-F", wav, SOUNDFONT, mid_path],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        x, _ = dsp.read_wav(wav)
    return x


def stereo_loudness(x):
    """Loudness of a whole stereo rendering: K-weighted mean square summed
    over both channels, in dB (a full-scale sine in both channels reads 0)."""
    power = sum(np.mean(dsp.k_weight(x[:, c]) ** 2) for c in range(x.shape[1]))
    return 10 * np.log10(max(power, 1e-12)) - 0.691


def listening_copy(ogg_path, stereo, rate=22050):
    """Writes a small Ogg (quality 1) of a stereo rendering."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "tune.wav")
        import wave

        pcm = np.round(np.clip(stereo, -1, 1) * 32767).astype("<i2")
        with wave.open(wav, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(pcm.tobytes())
        subprocess.run(["oggenc", "-Q", "-q", "1", "-o", ogg_path, wav], check=True)
