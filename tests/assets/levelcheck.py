"""Catalogue checks of the ten levels' pictures (called by check_catalogue.py).

- every picture a level loads exists, is GIF or JPEG by content as its name
  says, has the size of the art table and an even width; keyed GIFs use
  exact magenta and nothing near it;
- each level's background strips, laid with its cursor moves and tiling,
  cover all 480 rows of the whole level width with opaque pixels;
- plainly tiled strips join at their edges;
- every hole picture has the one hole geometry: the same outline and the
  dark opening in the same place, so one set of hide frames fits them all;
- garbage is tall enough to block the crab (more than 30 rows) and narrow
  enough to jump over; level 0's lowest garbage fits the screen;
- the strips stay calm in the rows where the gauges sit.
"""

import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "art"))

import holegeom  # noqa: E402
import levelsizes  # noqa: E402
import leveltable  # noqa: E402
import tiling  # noqa: E402

MAGENTA = np.array([255, 0, 255], np.uint8)
GAUGE_ROWS = ((25, 60), (420, 452))


def res_name(name):
    return name.replace("/", "\\").upper()


def all_names():
    names = set(levelsizes.SIZES)
    for n in range(10):
        names |= {res_name(x) for x in leveltable.names(n) if "LEVEL_" in x.upper()}
    return sorted(names)


def opaque_of(rgb, name):
    if name.endswith(".GIF"):
        return ~np.all(rgb == MAGENTA, axis=2)
    return np.ones(rgb.shape[:2], bool)


def check_pictures(res, check, check_keyed):
    for name in all_names():
        im = res.image(name)
        if not check("%s exists and decodes" % name, im is not None, "missing or undecodable"):
            continue
        fmt = "GIF" if name.endswith(".GIF") else "JPEG"
        check("%s format" % name, im.format == fmt, "is %s, want %s" % (im.format, fmt))
        check("%s even width" % name, im.size[0] % 2 == 0, "width %d" % im.size[0])
        if name in levelsizes.SIZES:
            want = levelsizes.size(name)
            check("%s size" % name, im.size == want, "is %dx%d, want %dx%d" % (im.size + want))
        if fmt == "GIF":
            check_keyed(name, np.array(im.convert("RGB")))


def check_strips(res, check):
    for n in range(10):
        width = leveltable.LEVELS[n]["width"]
        covered = np.zeros((480, width), bool)
        luma = np.zeros((480, width))
        for name, top, h, mirrored in levelsizes.strip_rows(n):
            rgb = res.rgb(name)
            if rgb is None:
                continue
            op = opaque_of(rgb, name)
            if not mirrored:
                ok, seam, typical = tiling.seam_joins(rgb, False)
                check("%s edges join" % name, ok, "seam step %.1f against %.1f inside" % (seam, typical))
            lay, lop = tiling.tile(rgb, width, mirrored), tiling.tile(op, width, mirrored)
            h = rgb.shape[0]
            y0, y1 = max(0, top), min(480, top + h)
            m = lop[y0 - top:y1 - top]
            covered[y0:y1] |= m
            luma[y0:y1][m] = (lay[y0 - top:y1 - top][m] * [0.3, 0.59, 0.11]).sum(axis=1)
        rows = np.where(~covered.all(axis=1))[0]
        check("level %d strips fill 480 rows" % n, rows.size == 0,
              "rows not covered: %s" % (rows[:8].tolist()))
        for a, b in GAUGE_ROWS:
            band = luma[a:b, :640]
            busy = np.abs(np.diff(band, axis=1)).mean()
            check("level %d calm under the gauges (rows %d-%d)" % (n, a, b), busy < 6.0,
                  "mean column step %.1f" % busy)


def check_holes(res, check):
    shapes = {}
    for n in range(10):
        name = "DATA\\LEVEL_%d\\HOLE.GIF" % n
        rgb = res.rgb(name)
        if rgb is not None:
            shapes[name] = rgb
    inside = np.zeros((holegeom.HOLE_H, holegeom.HOLE_W), bool)
    yy, xx = np.mgrid[0:holegeom.HOLE_H, 0:holegeom.HOLE_W]
    e = ((xx + 0.5 - holegeom.OPEN_CX) / (holegeom.OPEN_RX - 3)) ** 2 + \
        ((yy + 0.5 - holegeom.OPEN_CY) / (holegeom.OPEN_RY - 3)) ** 2
    inside = e <= 1
    first = None
    for name, rgb in sorted(shapes.items()):
        check("%s has the hole size" % name, rgb.shape[:2] == (holegeom.HOLE_H, holegeom.HOLE_W),
              "%dx%d" % (rgb.shape[1], rgb.shape[0]))
        if rgb.shape[:2] != inside.shape:
            continue
        dark = (rgb[inside].astype(float) @ [0.3, 0.59, 0.11]).mean()
        check("%s opening dark where the hide frames expect it" % name, dark < 60, "mean light %.0f" % dark)
        row = int(math.ceil(holegeom.lip_y(holegeom.OPEN_CX)))
        cols = slice(int(holegeom.OPEN_CX) - 8, int(holegeom.OPEN_CX) + 8)
        lip = (rgb[row - 1:row + 3, cols].astype(float) @ [0.3, 0.59, 0.11]).max()
        check("%s lip in front of the opening" % name, lip > dark + 25, "lip as dark as inside")
        op = opaque_of(rgb, name)
        if first is None:
            first = op
        else:
            check("%s outline as every other hole" % name, (op != first).mean() < 0.01,
                  "%d pixels differ" % (op != first).sum())


def check_play_sizes(res, check):
    for name in all_names():
        if "\\MUSOR_" not in name:
            continue
        im = res.image(name)
        if im is None:
            continue
        w, h = im.size
        check("%s blocks the crab (taller than 30)" % name, h > 30, "height %d" % h)
        check("%s can be jumped over (at most 100 wide)" % name, w <= 100, "width %d" % w)
    im = res.image("DATA\\LEVEL_0\\MUSOR_6.GIF")
    if im is not None:
        check("level 0 musor_6 fits below y 440", 440 + im.size[1] <= 480, "height %d" % im.size[1])


def run(res, check, check_keyed):
    check_pictures(res, check, check_keyed)
    check_strips(res, check)
    check_holes(res, check)
    check_play_sizes(res, check)
