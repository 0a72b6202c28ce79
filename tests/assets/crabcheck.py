"""Catalogue checks of the crab's and the hunters' pictures (called by
check_catalogue.py).

- the six crab strips and the walk mask exist in "DATA\\LEVEL_0\\" and
  "DATA\\LEVEL_9\\", are GIF by content, have even widths that divide evenly
  into their frame counts, all with the walk's 106 x 50 frame; keyed in exact
  magenta with nothing near it;
- the walk mask is 106 x 50, one colour on magenta, and lies inside the
  standing frame's solid pixels, reaching down to the feet;
- the strips the game plays backwards for the left-facing crab (walk, push,
  hop) show the same motion backwards: some frame order k -> c - k maps the
  strip onto itself;
- the hide strip starts from the standing frame and ends in the first
  hidden frame; a hidden crab keeps everything above the hole's front edge;
- the hunters' strips exist in their folders with their frame counts and
  the taking strip's first frame shows the small crab where it sat.
"""

import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "art"))

import caughtscene  # noqa: E402
import holegeom  # noqa: E402

MAGENTA = np.array([255, 0, 255], np.uint8)
CRAB_W, CRAB_H = 106, 50
CRAB_STRIPS = {"CRAB_WALK": 13, "CRAB_JUMP": 6, "CRAB_HIDE": 13, "CRAB_HIDESIT": 9, "CRAB_PREP": 7,
               "CRAB_OVER": 11}
PLAYED_BACKWARDS = ("CRAB_WALK", "CRAB_PREP", "CRAB_OVER")
HUNTERS = {0: {"MAN_WALK": 12, "MAN_TAKE": 8, "BIRD_FLY": 2, "BIRD_TAKE": 2},
           6: {"MAN_WALK": 12, "MAN_TAKE": 8, "FISH_SAIL": 6, "FISH_TAKE": 4},
           9: {"MAN_WALK": 12, "MAN_TAKE": 8}}
# which caught scenes each taking strip serves: (variant, share of the small crab it must show)
TAKE_SCENES = {(0, "MAN_TAKE"): [("man0", 0.9)], (9, "MAN_TAKE"): [("man9", 0.9)],
               (6, "MAN_TAKE"): [("man6", 0.9), ("man7", 0.9)], (0, "BIRD_TAKE"): [("bird0", 0.9)],
               # the two sea levels put the crab 15 rows apart: the fish's frame shows it between
               (6, "FISH_TAKE"): [("fish6", 0.5), ("fish7", 0.5)]}
MOVING = {"man": "MAN_WALK", "bird": "BIRD_FLY", "fish": "FISH_SAIL"}


def solid(rgb):
    return ~np.all(rgb == MAGENTA, axis=2)


def frames(rgb, n):
    fw = rgb.shape[1] // n
    return [rgb[:, k * fw:(k + 1) * fw] for k in range(n)]


def strip(res, check, check_keyed, name, n, size=None):
    """Load and check one strip; returns its frames (RGB arrays) or None."""
    im = res.image(name)
    if not check("%s exists and decodes" % name, im is not None, "missing or undecodable"):
        return None
    check("%s format" % name, im.format == "GIF", "is %s" % im.format)
    w, h = im.size
    check("%s even width" % name, w % 2 == 0, "width %d" % w)
    if not check("%s divides into %d frames" % (name, n), w % n == 0, "width %d" % w):
        return None
    if size:
        check("%s frame size" % name, (w // n, h) == size, "frame %dx%d" % (w // n, h))
    rgb = np.array(im.convert("RGB"))
    check_keyed(name, rgb)
    fr = frames(rgb, n)
    empty = [k for k, f in enumerate(fr) if not solid(f).any()]
    check("%s every frame drawn" % name, not empty, "empty frames %r" % empty)
    return fr


def differs(a, b):
    """Share of pixels that differ visibly between two frames (strips have
    palettes of their own, so alike colours need not be equal)."""
    far = np.abs(a.astype(int) - b.astype(int)).max(axis=2) > 24
    return (far | (solid(a) != solid(b))).mean()


def reversible(fr):
    """A c with frame k alike frame (c - k) mod n for every k, or None."""
    n = len(fr)
    for c in range(n):
        if all(differs(fr[k], fr[(c - k) % n]) < 0.01 for k in range(n)):
            return c
    return None


def check_crab(res, check, check_keyed, folder):
    base = "DATA\\LEVEL_%d\\" % folder
    got = {name: strip(res, check, check_keyed, base + name + ".GIF", n, (CRAB_W, CRAB_H))
           for name, n in CRAB_STRIPS.items()}
    walk = got["CRAB_WALK"]
    mask = res.image(base + "CRAB_WALK_MASK.GIF")
    if check("%sCRAB_WALK_MASK.GIF exists" % base, mask is not None, "missing"):
        m = np.array(mask.convert("RGB"))
        check("%sCRAB_WALK_MASK.GIF size" % base, m.shape[:2] == (CRAB_H, CRAB_W), "is %dx%d" % m.shape[1::-1])
        ms = solid(m)
        colours = {tuple(c) for c in m[ms]}
        check("%sCRAB_WALK_MASK.GIF one colour on magenta" % base, len(colours) == 1, "%d colours" % len(colours))
        if walk is not None and m.shape[:2] == (CRAB_H, CRAB_W):
            outside = ms & ~solid(walk[0])
            check("%sCRAB_WALK_MASK.GIF inside the standing frame" % base, ms.any() and not outside.any(),
                  "%d mask pixels outside" % outside.sum())
            rows = np.where(ms.any(axis=1))[0]
            feet = np.where(solid(walk[0]).any(axis=1))[0]
            check("%sCRAB_WALK_MASK.GIF reaches the feet" % base, len(rows) and rows[-1] >= feet[-1] - 3,
                  "mask rows %r" % (rows[[0, -1]].tolist() if len(rows) else []))
    for name in PLAYED_BACKWARDS:
        if got[name] is not None:
            check("%s%s.GIF plays the same backwards" % (base, name), reversible(got[name]) is not None,
                  "no frame order k -> c - k maps it onto itself")
    hide, sit = got["CRAB_HIDE"], got["CRAB_HIDESIT"]
    if hide is not None and walk is not None:
        check("%sCRAB_HIDE.GIF starts standing" % base, differs(hide[0], walk[0]) < 0.01, "frame 0 differs")
    if hide is not None and sit is not None:
        check("%sCRAB_HIDE.GIF ends hidden" % base, differs(hide[-1], sit[0]) < 0.03, "last frame differs")
        # a hidden crab: nothing below the hole's front edge (the hole's picture
        # sits 5 rows lower than the crab's box)
        lip = np.array([holegeom.lip_y(x + 0.5) - holegeom.CRAB_DY for x in range(CRAB_W)])
        rows = np.arange(CRAB_H)[:, None]
        for k, f in enumerate(sit):
            below = solid(f) & (rows > lip[None, :] + 0.5)
            check("%sCRAB_HIDESIT.GIF frame %d above the hole's front edge" % (base, k), not below.any(),
                  "%d pixels below" % below.sum())


def check_hunters(res, check, check_keyed):
    small = res.rgb("DATA\\CRAB_SMALL.GIF")
    for folder, strips in HUNTERS.items():
        got = {}
        for name, n in strips.items():
            got[name] = strip(res, check, check_keyed, "DATA\\LEVEL_%d\\%s.GIF" % (folder, name), n)
        for (f, name), scenes in TAKE_SCENES.items():
            if f != folder or got.get(name) is None or small is None:
                continue
            for variant, share in scenes:
                hunter = caughtscene.VARIANTS[variant]["hunter"]
                move = got.get(MOVING[hunter])
                if move is None:
                    continue
                _, ox, oy = caughtscene.take_origins(variant, move[0].shape[1])[0]
                cx, cy = caughtscene.VARIANTS[variant]["crab"]
                first = got[name][0]
                crab = solid(small)
                shown = np.zeros(crab.shape, bool)
                ys, xs = np.nonzero(crab)
                fy, fx = ys + cy - oy, xs + cx - ox
                inside = (fy >= 0) & (fy < first.shape[0]) & (fx >= 0) & (fx < first.shape[1])
                shown[ys[inside], xs[inside]] = solid(first)[fy[inside], fx[inside]]
                got_share = shown.sum() / max(1, crab.sum())
                check("DATA\\LEVEL_%d\\%s.GIF first frame shows the small crab (%s)" % (folder, name, variant),
                      got_share >= share, "covers %.0f %% of it" % (100 * got_share))


def run(res, check, check_keyed):
    for folder in (0, 9):
        check_crab(res, check, check_keyed, folder)
    check_hunters(res, check, check_keyed)
