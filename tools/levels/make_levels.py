#!/usr/bin/python3
"""Lays out levels 1..9 in tools/levels/levels.json.

    make_levels.py           rewrite the positions of levels 1..9
    make_levels.py --check   exit 1 when levels.json differs from the layout

Level 0's positions are fixed by hand; every other level keeps its records
(pictures, counts, values, passes) and gets its positions from here. The
layout is deterministic (one seed per level), so running the script again
reproduces the committed file. After it, run make_level_code.py.

Rules of the layout, with the crab's contact box of 106 x 50 and its walk
box (min y .. max y) of the level:
- scenery stands at the top y the artist drew it for (levelsizes.py), with
  a few pixels of play, spread over the whole width; foreground pieces stand
  near the bottom; level 3's scenery copies of a garbage picture at y 165.
- garbage lies between y 150 and 429 and never forms a wall: two pieces that
  share columns (with some air between them) leave a lane at least as high
  as the crab's lower part between them;
- food and treasure lie between y 189 and 439 and inside the band the
  crab's box sweeps, away from garbage, so walking over them takes them;
- holes lie between y 189 and 428 with a clear space around them, so the
  crab can walk in, hide and come out again;
- later levels pack their garbage tighter and spread their items wider over
  the ground, nearer its edges.
"""

import copy
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

import levelsizes  # noqa: E402
from PIL import Image  # noqa: E402

SOURCE = os.path.join(HERE, "levels.json")

CRAB_W, CRAB_H = 106, 50


def size(name):
    """(width, height, top y the artist drew it to stand at, or None)."""
    key = name.replace("/", "\\").upper()
    if key in levelsizes.SIZES:
        return levelsizes.SIZES[key]
    with Image.open(os.path.join(ROOT, "assets", *key.split("\\"))) as im:
        return im.width, im.height, None


class Field:
    """The rectangles placed so far on the walking ground."""

    def __init__(self):
        self.garbage = []
        self.items = []
        self.holes = []

    @staticmethod
    def hits(a, b, mx, my):
        return (a[0] - mx < b[0] + b[2] and b[0] - mx < a[0] + a[2]
                and a[1] - my < b[1] + b[3] and b[1] - my < a[1] + a[3])

    def garbage_ok(self, r, lane):
        for g in self.garbage:
            # pieces sharing columns keep a lane for the crab's lower part
            if self.hits(r, g, 24, lane):
                return False
        for h in self.holes:
            if self.hits(r, h, CRAB_W + 10, CRAB_H + 10):
                return False
        return not any(self.hits(r, i, 24, 24) for i in self.items)

    def item_ok(self, r):
        if any(self.hits(r, g, 24, 24) for g in self.garbage):
            return False
        if any(self.hits(r, h, 10, 10) for h in self.holes):
            return False
        return not any(self.hits(r, i, 16, 16) for i in self.items)


def spread_x(rng, count, width, w, slots, used):
    """x positions for count pictures of width w, one per slot of the width
    (slots chosen apart from those already used), jittered within it."""
    span = width / slots
    free = [s for s in range(slots) if s not in used] or list(range(slots))
    chosen = sorted(rng.sample(free, min(count, len(free))))
    while len(chosen) < count:
        chosen.append(rng.randrange(slots))
    out = []
    for s in chosen:
        used.add(s)
        lo = int(s * span)
        hi = max(lo, int((s + 1) * span) - w)
        out.append(max(0, min(width - w, rng.randint(lo, hi))))
    return out


def place_scenery(rng, lvl, ps, foreground):
    """Positions for a fixed or foreground pass: each picture at its top y."""
    width = lvl["width"]
    used = set()
    slots = max(8, sum(len(r["positions"]) for r in ps["records"]) + 3)
    for rec in ps["records"]:
        w, h, top = size(rec["picture"])
        n = len(rec["positions"])
        if lvl["index"] == 3 and "musor_5" in rec["picture"]:
            y0, jitter = 165, 0
        elif lvl["index"] == 7 and rec["picture"].endswith("level_6/layer_3_1.gif") and not foreground:
            y0, jitter = -20, 0  # hanging from the top edge: -20 .. -10
        elif foreground:
            y0 = top if top is not None and top >= 250 else 480 - h
            y0, jitter = min(y0, 450), 0
        else:
            y0, jitter = top, 3
        xs = spread_x(rng, n, width, w, slots, used)
        ys = []
        for _ in xs:
            if lvl["index"] == 7 and y0 == -20:
                ys.append(rng.randint(-20, -10))
            elif foreground:
                ys.append(max(250, min(450, y0 - rng.randint(0, 6))))
            else:
                lo, hi = -20, 166
                if lvl["index"] == 8 and "layer_1_" in rec["picture"]:
                    lo, hi = 260, 431  # lying on the ground behind the crab
                ys.append(max(lo, min(hi, y0 + rng.randint(-jitter, jitter))))
        rec["positions"] = [[x, y] for x, y in zip(xs, ys)]


def ground(lvl):
    """The y range (top of a picture of height h) where the crab's box can
    take an item and the walking ground for garbage and holes."""
    min_y, max_y = lvl["walk_box"][1], lvl["walk_box"][3]
    return min_y, max_y


def place_holes(rng, lvl, field):
    rec = lvl["holes"]
    w, h, _ = size(rec["picture"])
    n = len(rec["positions"])
    width = lvl["width"]
    min_y, max_y = ground(lvl)
    out = []
    for k in range(n):
        # one hole per stretch of the level, away from the start
        lo = int((k + 0.25) * width / n)
        hi = int((k + 0.75) * width / n)
        x = rng.randint(lo, hi - w)
        y = rng.randint(max(189, min_y + 20), min(428, max_y - 10))
        r = (x, y, w, h)
        field.holes.append(r)
        out.append([x, y])
    rec["positions"] = out


def place_garbage(rng, lvl, field, lane, start):
    width = lvl["width"]
    total = sum(len(r["positions"]) for r in lvl["garbage"])
    slots = total
    span = width / slots
    order = list(range(slots))
    rng.shuffle(order)
    k = 0
    min_y, _ = ground(lvl)
    for rec in lvl["garbage"]:
        w, h, _ = size(rec["picture"])
        out = []
        for _ in rec["positions"]:
            for attempt in range(400):
                s = order[k % slots] if attempt < 200 else rng.randrange(slots)
                lo = int(s * span)
                x = rng.randint(max(0, lo - 20), max(0, min(width - w, lo + int(span) - w // 2)))
                y = rng.randint(max(150, min_y - 20), 429 - max(0, h - 50))
                r = (x, y, w, h)
                if field.hits(r, start, 60, 40):
                    continue
                if field.garbage_ok(r, lane):
                    break
            k += 1
            field.garbage.append(r)
            out.append([r[0], r[1]])
        rec["positions"] = out


def place_items(rng, lvl, field, records, bias):
    """Items spread over the width; bias > 0 pushes them toward the edges of
    the walking band (farther from the crab's usual line)."""
    width = lvl["width"]
    min_y, max_y = ground(lvl)
    total = sum(len(r["positions"]) for r in records)
    span = width / total
    order = list(range(total))
    rng.shuffle(order)
    k = 0
    for rec in records:
        w, h, _ = size(rec["picture"])
        y_lo = max(189, min_y)
        y_hi = min(439 - h, max_y + CRAB_H - h - 5)
        # early levels keep their items near the middle of the ground
        narrow = (y_hi - y_lo) * max(0, 6 - lvl["index"]) // 16
        y_lo, y_hi = y_lo + narrow, y_hi - narrow
        out = []
        for _ in rec["positions"]:
            for attempt in range(400):
                s = order[k % total] if attempt < 200 else rng.randrange(total)
                x = rng.randint(int(s * span), max(int(s * span), int((s + 1) * span) - w))
                x = max(10, min(width - w - 10, x))
                if rng.random() < bias:
                    y = rng.choice([rng.randint(y_lo, y_lo + 30), rng.randint(y_hi - 30, y_hi)])
                else:
                    y = rng.randint(y_lo, y_hi)
                r = (x, y, w, h)
                if field.item_ok(r):
                    break
            k += 1
            field.items.append(r)
            out.append([x, y])
        rec["positions"] = out


def layout(lvl):
    n = lvl["index"]
    rng = random.Random(1000 + n)
    for ps in lvl["passes"]:
        if ps["kind"] in ("fixed", "foreground"):
            if n == 1 and ps.get("cursor") == 10:
                continue  # level 0's own pass, positions and all
            place_scenery(rng, lvl, ps, ps["kind"] == "foreground")
    field = Field()
    start = (lvl["start"][0] - 40, lvl["start"][1] - 20, CRAB_W + 80, CRAB_H + 40)
    place_holes(rng, lvl, field)
    # treasure first, so it gets the best places; garbage keeps away from it
    place_items(rng, lvl, field, lvl["treasure"], bias=0.05 * n)
    place_items(rng, lvl, field, lvl["food"], bias=0.05 * n)
    lane = 62 - 2 * n  # later levels pack their garbage tighter
    place_garbage(rng, lvl, field, lane, start)


def designed(data):
    out = copy.deepcopy(data)
    level0 = out["levels"][0]
    for lvl in out["levels"][1:]:
        layout(lvl)
    # level 1 shows level 0's cursor-10 pass exactly
    l0_pass = [p for p in level0["passes"] if p.get("cursor") == 10][0]
    for p in out["levels"][1]["passes"]:
        if p.get("cursor") == 10:
            p["records"] = copy.deepcopy(l0_pass["records"])
    out["levels"][5]["target"] = 850  # all of its treasure: 10 x 50 + 14 x 25
    return out


def pictures(lvl):
    """Every picture the level names, with the role it plays."""
    for ps in lvl["passes"]:
        for name in ps.get("pictures", []):
            yield name, "scatter"
        for rec in ps.get("records", []):
            yield rec["picture"], ps["kind"]
    for key in ("food", "treasure", "garbage"):
        for rec in lvl[key]:
            yield rec["picture"], key
    yield lvl["holes"]["picture"], "holes"


def asset_size(name):
    path = os.path.join(ROOT, "assets", *name.replace("/", "\\").upper().split("\\"))
    if not os.path.exists(path):
        return None
    with Image.open(path) as im:
        return im.width, im.height


def verify(data):
    """Faults of the layout: missing pictures or sizes other than the
    table's, positions outside the level's bounds."""
    faults = []
    bounds = {"food": (189, 439), "treasure": (189, 439), "garbage": (150, 429), "holes": (189, 428),
              "foreground": (250, 450)}
    for lvl in data["levels"]:
        n, width = lvl["index"], lvl["width"]
        for name, role in pictures(lvl):
            have = asset_size(name)
            key = name.replace("/", "\\").upper()
            if have is None:
                faults.append("level %d: %s is missing" % (n, name))
            elif key in levelsizes.SIZES and have != tuple(levelsizes.SIZES[key][:2]):
                faults.append("level %d: %s is %s, the layout assumes %s" %
                              (n, name, have, levelsizes.SIZES[key][:2]))
        if n == 0:
            continue
        records = [(k, r) for k in ("food", "treasure", "garbage") for r in lvl[k]]
        records.append(("holes", lvl["holes"]))
        for ps in lvl["passes"]:
            records += [(ps["kind"], r) for r in ps.get("records", [])]
        for role, rec in records:
            lo, hi = bounds.get(role, (260, 431) if n == 8 and "layer_1_" in rec["picture"] else (-20, 166))
            for x, y in rec["positions"]:
                if not (lo <= y <= hi and -30 <= x <= width):
                    faults.append("level %d: %s at (%d, %d) is out of bounds" % (n, rec["picture"], x, y))
    return faults


def main(argv):
    with open(SOURCE, encoding="utf-8") as f:
        text = f.read()
    data = json.loads(text)
    new = designed(data)
    if "--check" in argv:
        faults = verify(new)
        if json.loads(text) != new:
            faults.append("levels.json differs from the layout of make_levels.py")
        for f in faults:
            print(f, file=sys.stderr)
        return 1 if faults else 0
    with open(SOURCE, "w", encoding="utf-8") as f:
        f.write(format_json(new))
    return 0


def format_json(data):
    """The file's layout: records on one line each."""
    lines = ["{", '  "comment": %s,' % json.dumps(data["comment"]), '  "levels": [']
    levels = []
    for lvl in data["levels"]:
        parts = []
        for key, value in lvl.items():
            if key == "passes":
                passes = []
                for p in value:
                    fields = []
                    for k, v in p.items():
                        if k == "records":
                            recs = ",\n".join("            " + json.dumps(r) for r in v)
                            fields.append('          "records": [\n%s\n          ]' % recs)
                        else:
                            fields.append("          %s: %s" % (json.dumps(k), json.dumps(v)))
                    passes.append("        {\n%s\n        }" % ",\n".join(fields))
                parts.append('      "passes": [\n%s\n      ]' % ",\n".join(passes))
            elif key in ("food", "treasure", "garbage"):
                recs = ",\n".join("        " + json.dumps(r) for r in value)
                parts.append('      %s: [\n%s\n      ]' % (json.dumps(key), recs))
            else:
                parts.append("      %s: %s" % (json.dumps(key), json.dumps(value)))
        levels.append("    {\n%s\n    }" % ",\n".join(parts))
    lines.append(",\n".join(levels))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
