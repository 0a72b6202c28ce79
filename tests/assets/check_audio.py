#!/usr/bin/python3
"""Check of the game's sound effects and tunes.

    check_audio.py ASSETS_DIR

Sound effects (decoded with oggdec, which reads through libvorbisfile as the
game does): each named sound exists, is mono 22050 Hz, peaks below full
scale, has no DC, starts and ends within a few samples of silence; the game
sounds are heard about equally loud at the volumes the game sets; the
scuttle sound survives being restarted anywhere in its first 180 samples and
cut anywhere after.

Tunes (read with the generator's MIDI reader): each named tune is what the
generator writes from its score, parses, has one tempo, loops on a bar line
with every note released by then, has a melody, chords, bass and drums; when the fluidsynth command is there it is
rendered twice in a row through the General MIDI SoundFont and must sound,
stay unclipped and carry on without a gap where it loops.

Prints one line per failure and a final "N passed, M failed" line; exits 1
when anything failed.
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "audio"))

import midi  # noqa: E402
import tunes  # noqa: E402

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# resource name, volume the game plays it at (0..255)
SOUNDS = [
    ("DATA\\SOUNDS\\APPEAR.OGG", 255), ("DATA\\SOUNDS\\CHEST.OGG", 255), ("DATA\\SOUNDS\\COIN.OGG", 255),
    ("DATA\\SOUNDS\\CRY.OGG", 255), ("DATA\\SOUNDS\\EAT.OGG", 235), ("DATA\\SOUNDS\\HOLE.OGG", 255),
    ("DATA\\SOUNDS\\JUMP.OGG", 255), ("DATA\\SOUNDS\\PREP.OGG", 150), ("DATA\\SOUNDS\\DANGER.OGG", 180),
    ("DATA\\SOUNDS\\MENUBUTTONS.OGG", 255), ("DATA\\SOUNDS\\PUSHMENUBUTTON.OGG", 255),
]
# the one-shot event sounds whose loudness should match
BALANCED = ["APPEAR", "CHEST", "COIN", "CRY", "EAT", "HOLE", "JUMP", "PUSHMENUBUTTON"]
TUNES = ["START", "LOADING", "PAUSE", "GAME_OVER", "WIN_LEVEL", "WIN_GAME"]

PASSED = 0
FAILED = []


def check(what, ok, detail=""):
    global PASSED
    if ok:
        PASSED += 1
    else:
        FAILED.append(what)
        print("FAIL %s: %s" % (what, detail))
    return ok


def find(root, name):
    want = name.upper()
    for base, _, files in os.walk(root):
        for f in files:
            full = os.path.join(base, f)
            if os.path.relpath(full, root).replace(os.sep, "\\").upper() == want:
                return full
    return None


def read_wav(path):
    with wave.open(path, "rb") as w:
        ch, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        raw = w.readframes(w.getnframes())
    return np.frombuffer(raw, "<i2").reshape(-1, ch).astype(float) / 32768.0, rate, width


def decode(path, tmp):
    out = os.path.join(tmp, "decoded.wav")
    subprocess.run(["oggdec", "-Q", "-b", "16", "-e", "0", "-s", "1", "-o", out, path], check=True)
    return read_wav(out)


def volume_db(v):
    """The game's sound volume scale: 255 is full, others 50 dB per 255 steps."""
    return 0.0 if v == 255 else int((v * 5000 - 1275000) / 255) / 100.0


def loudness(x, rate):
    """Highest mean square over 400 ms, in dB, after a treble lift like a
    loudness meter's (short sounds count as spread over the window)."""
    y = np.concatenate([[x[0]], np.diff(x)]) * 0.5 + x * 0.5  # mild treble weighting
    n = int(0.4 * rate)
    power = np.convolve(y**2, np.ones(n) / n, mode="full")
    return 10 * math.log10(max(power.max(), 1e-12))


# ------------------------------------------------------------------ sounds


def check_sounds(root):
    heard = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, volume in SOUNDS:
            path = find(root, name)
            if not check(name + " exists", path is not None, "missing"):
                continue
            try:
                pcm, rate, width = decode(path, tmp)
            except subprocess.CalledProcessError as e:
                check(name + " decodes", False, str(e))
                continue
            check(name + " mono 22050 Hz", pcm.shape[1] == 1 and rate == 22050,
                  "%d channels at %d Hz" % (pcm.shape[1], rate))
            x = pcm[:, 0]
            check(name + " length", 0.04 <= len(x) / rate <= 3.0, "%.3f s" % (len(x) / rate))
            peak = np.max(np.abs(x))
            check(name + " peak below full scale", 0.05 < peak < 0.98, "peak %.4f" % peak)
            check(name + " no DC", abs(np.mean(x)) < 0.002, "mean %.5f" % np.mean(x))
            edge = 0.01
            check(name + " starts silent", np.max(np.abs(x[:4])) < edge, "first samples %s" % x[:4])
            check(name + " ends silent", np.max(np.abs(x[-4:])) < edge, "last samples %s" % x[-4:])
            heard[name.split("\\")[-1][:-4]] = loudness(x, rate) + volume_db(volume)
            if name.endswith("PREP.OGG"):
                check_scuttle(x, rate)
    levels = [heard[k] for k in BALANCED if k in heard]
    if levels:
        mid = float(np.median(levels))
        for k in BALANCED:
            if k in heard:
                check(k + " balanced", abs(heard[k] - mid) <= 4.0,
                      "heard at %.1f dB, the others around %.1f dB" % (heard[k], mid))


def check_scuttle(x, rate):
    """The game stops the scuttle every 60..160 ms and starts it again at a
    random sample 0..179. Its start must hold no tap that a restart could cut
    in half, and from there on it must never fall silent for long, so every
    cut hears the same steady scratching."""
    peak = np.max(np.abs(x))
    check("PREP quiet in its first 180 samples", np.max(np.abs(x[:180])) < 0.35 * peak,
          "%.2f of the peak" % (np.max(np.abs(x[:180])) / peak))
    check("PREP lasts past the longest restart", len(x) / rate >= 0.16, "%.3f s" % (len(x) / rate))
    win = int(0.03 * rate)
    body = x[180 : len(x) - int(0.015 * rate)]
    rms = np.sqrt(np.mean(body**2))
    holes = [i for i in range(0, len(body) - win, win // 2) if np.sqrt(np.mean(body[i : i + win] ** 2)) < 0.25 * rms]
    check("PREP has no silent stretch", not holes, "quiet 30 ms stretches at samples %s" % holes[:5])


# ------------------------------------------------------------------ tunes


def check_tunes(root):
    have_synth = shutil.which("fluidsynth") is not None and os.path.exists(SOUNDFONT)
    if not have_synth:
        print("note: fluidsynth or %s missing; tunes are not rendered" % SOUNDFONT)
    for stem in TUNES:
        name = "DATA\\MUSIC\\%s.MID" % stem
        path = find(root, name)
        if not check(name + " exists", path is not None, "missing"):
            continue
        with open(path, "rb") as f:
            data = f.read()
        try:
            song = midi.parse(data)
        except (midi.MidiError, IndexError) as e:
            check(name + " parses", False, str(e))
            continue
        loop_ticks = check_tune_structure(name, song)
        check_generator_agrees(name, data)
        if have_synth:
            seconds = loop_ticks / song["division"] * song["tempos"][0][1] / 1e6 if song["tempos"] else 0
            check_rendering(name, path, seconds)


def check_tune_structure(name, song):
    tempos = song["tempos"]
    check(name + " one tempo from the start", len(tempos) == 1 and tempos[0][0] == 0, "tempos %s" % tempos)
    sigs = song["timesigs"] or [(0, 4, 4)]
    num, den = sigs[0][1], sigs[0][2]
    bar = song["division"] * 4 * num // den
    ends = set(song["track_ends"])
    end = max(ends)
    check(name + " every track ends together", len(ends) == 1, "track ends %s" % sorted(ends))
    check(name + " ends on a bar line", end > 0 and end % bar == 0, "end tick %d, bar %d ticks" % (end, bar))
    check(name + " 8 to 32 bars", 8 <= end // bar <= 32, "%d bars" % (end // bar))
    notes = song["notes"]
    check(name + " notes released by the loop end", all(off <= end for _, off, *_ in notes),
          "a note rings past tick %d" % end)
    check(name + " starts on the first beat", notes and min(n[0] for n in notes) == 0, "first note late")
    channels = {n[2] for n in notes}
    check(name + " has drums", 9 in channels, "no notes on channel 10")
    check(name + " melody, chords and bass", len(channels - {9}) >= 3, "channels %s" % sorted(channels))
    check(name + " programs set", all(c in song["programs"] for c in channels - {9}),
          "channels %s, programs %s" % (sorted(channels), song["programs"]))
    bass = [n[3] for n in notes if n[2] != 9]
    check(name + " has a bass line", bass and min(bass) < 48, "lowest key %s" % (min(bass) if bass else None))
    return end


def check_generator_agrees(name, data):
    """The shipped tune is what the generator writes today, so a change to a
    tune's score is never left unshipped (or the file edited by hand)."""
    for res, compose, _, trim_db in tunes.TUNES:
        if res == name:
            _, made = tunes.build(compose, trim_db)
            check(name + " matches its score in tools/audio/tunes.py", made == data,
                  "regenerate with tools/audio/generate.py")
            return
    check(name + " has a score", False, "not in tools/audio/tunes.py")


def check_rendering(name, path, loop_seconds):
    """Renders the tune twice in a row, as the game's endless repeat plays it,
    and checks the level and the seam between the two passes."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "tune.wav")
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", "22050", "-O", "s16", "-T", "wav",
                        "-F", wav, SOUNDFONT, path, path], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        x, rate, _ = read_wav(wav)
    rms_db = 10 * math.log10(max(np.mean(x**2), 1e-12))
    check(name + " renders non-silent", rms_db > -40.0, "RMS %.1f dBFS" % rms_db)
    peak = np.max(np.abs(x))
    check(name + " renders unclipped", peak < 0.99, "peak %.3f" % peak)
    check(name + " renders for two loops", len(x) >= 2 * loop_seconds * rate,
          "%.1f s for a %.1f s loop" % (len(x) / rate, loop_seconds))
    seam = int(loop_seconds * rate)
    win = int(0.1 * rate)
    quiet = [k for k in range(-5, 5) if 10 * math.log10(np.mean(x[seam + k * win : seam + (k + 1) * win] ** 2) + 1e-12) < -50]
    check(name + " no gap where it loops", not quiet, "silent 100 ms windows at %s around the seam" % quiet)


def main(argv):
    if len(argv) != 1:
        raise SystemExit(__doc__)
    check_sounds(argv[0])
    check_tunes(argv[0])
    print("%d passed, %d failed" % (PASSED, len(FAILED)))
    return 1 if FAILED else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
