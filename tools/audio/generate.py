#!/usr/bin/python3
"""Regenerate every Quillo sound effect and tune into assets/.

    /usr/bin/python3 tools/audio/generate.py [name ...]

Without arguments all eleven sounds and six tunes are made; naming some (the
recipe or tune names, for example `jump start`) makes only those. The output
is deterministic. Review material goes to tools/audio/out/ (git-ignored): a
picture per sound and, when the fluidsynth command is installed, a rendering
of each tune.
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import review  # noqa: E402
import tunes  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
OUT = os.path.join(HERE, "out")


def main(argv):
    only = set(argv)
    known = {r.__name__ for _, r, _, _ in effects.SOUNDS} | {t[1].__name__ for t in tunes.TUNES}
    if only - known:
        raise SystemExit("unknown name(s) %s; known: %s" % (", ".join(sorted(only - known)), ", ".join(sorted(known))))
    os.makedirs(OUT, exist_ok=True)
    t0 = time.time()
    print("sounds")
    for name, x in effects.make_all(ASSETS, only).items():
        stem = name.split("\\")[-1][:-4].lower()
        review.picture(os.path.join(OUT, stem + ".png"), x, name)
        if stem in ("prep", "danger"):
            review.picture(os.path.join(OUT, stem + "_in_game.png"), review.in_game(stem, x), name + " in the game")
    print("tunes")
    tunes.make_all(ASSETS, OUT if review.have_fluidsynth() else None, only)
    print("done in %.1f s" % (time.time() - t0))


if __name__ == "__main__":
    main(sys.argv[1:])
