#!/usr/bin/python3
"""Makes the README's screenshots from headless runs of the game itself, so
that they always show the game as it is: the main menu, and two levels as the
automatic player (--demo) plays them.

    /usr/bin/python3 tools/screenshots.py [--game build/release/quillo] [--out docs/screenshots]

First the demo plays a whole game on the virtual clock with a trace, to learn
when each level starts; then one run a picture ends at the chosen moment
(--seconds) and leaves its last frame (--screenshot). The frames are written
as small palette PNGs.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = "1"
# (file, level, seconds into the level): what the README shows.
LEVEL_SHOTS = [("level-0.png", 0, 12), ("level-6.png", 6, 22)]
MENU_FRAMES = 40  # the menu is drawn and still by then


def run(game, args, tmp, expect=(0,), makes=None):
    """Runs the game without a window; fails unless it ends with a status in
    `expect` and writes the file `makes`."""
    cmd = [game, "--headless"] + args
    if makes and os.path.exists(makes):
        os.remove(makes)
    r = subprocess.run(cmd, cwd=tmp, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                       env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, "config")))
    if r.returncode not in expect or (makes and not os.path.exists(makes)):
        sys.exit("screenshots: %s failed (status %d):\n%s" % (" ".join(cmd), r.returncode, r.stderr))


def level_starts(game, tmp):
    """{level: the game time in ms at which it was loaded} of the demo's game."""
    trace = os.path.join(tmp, "demo.jsonl")
    run(game, ["--demo", "--seed", SEED, "--trace", trace], tmp, makes=trace)
    starts = {}
    with open(trace) as f:
        for line in f:
            e = json.loads(line)
            if e.get("ev") == "level":
                starts.setdefault(e["n"], e["t"])
    return starts


def save_small(ppm, png):
    """The frame as a PNG of at most 256 colours."""
    img = Image.open(ppm).convert("RGB")
    img.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(
        png, optimize=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "quillo"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    args = ap.parse_args()
    game = os.path.abspath(args.game)
    if not os.access(game, os.X_OK):
        sys.exit("screenshots: no game at %s (build it with scripts/play.sh or scripts/build.sh)" % game)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="quillo-shots-") as tmp:
        shots = [("menu.png", ["--frames", str(MENU_FRAMES)])]
        starts = level_starts(game, tmp)
        for name, level, seconds in LEVEL_SHOTS:
            if level not in starts:
                sys.exit("screenshots: the demo never reached level %d" % level)
            at = (starts[level] + 999) // 1000 + seconds
            shots.append((name, ["--demo", "--seed", SEED, "--seconds", str(at)]))
        for name, extra in shots:
            ppm = os.path.join(tmp, "frame.ppm")
            # A demo stopped before it has won the game ends with status 1.
            run(game, extra + ["--screenshot", ppm], tmp, expect=(0, 1), makes=ppm)
            png = os.path.join(args.out, name)
            save_small(ppm, png)
            print("%s  %d bytes" % (os.path.relpath(png, ROOT), os.path.getsize(png)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
