"""What each level places, for the composer and the catalogue check: its
width, walk box and start, decoration passes, items, garbage and holes.

Level 0's positions are the game's own; for levels 1..9 the composer reads
the positions from tools/levels/levels.json when that file exists and
otherwise spreads each record's count over the level (a stand-in layout
for judging the pictures, not the game's)."""

import random
import zlib

G = "data/gold_0.gif"
G1 = "data/gold_1.gif"


def _n(folder, spec):
    """'layer_2_0 x3, layer_2_1 x4' -> [('data/level_F/layer_2_0.gif', 3), ...]"""
    out = []
    for part in spec.split(","):
        name, count = part.strip().rsplit(" x", 1)
        if "/" not in name:
            name = "data/level_%d/%s.gif" % (folder, name)
        out.append((name, int(count)))
    return out


def _scatter(folder, prefix, count, divisor, xs, ys, cursor):
    return ("scatter", cursor, ["data/level_%d/%s_%d.gif" % (folder, prefix, i) for i in range(count)], divisor, xs, ys)


L0_SCATTER = [_scatter(0, "layer_0", 4, 7, 50, 20, 0), _scatter(0, "layer_1", 3, 30, 200, 50, 120)]

LEVELS = {
    0: dict(width=3840, walk=(1, 200, 3734, 410), start=(200, 200), passes=L0_SCATTER + [
        ("fixed", 10, _n(0, "layer_2_0 x3, layer_2_1 x4, layer_2_2 x2, layer_2_3 x3")),
        ("fixed", 0, _n(0, "layer_3_2 x4, layer_3_0 x3, layer_3_1 x3, layer_3_3 x3")),
        ("fixed", 0, _n(0, "layer_4_0 x3, layer_4_1 x4, layer_4_2 x4, layer_4_3 x4, layer_4_4 x7, layer_4_5 x3, "
                           "layer_4_6 x3")),
        ("fore", 0, _n(0, "layer_5_0 x3, layer_5_1 x4, layer_5_2 x2, layer_5_3 x3"))],
        food=_n(0, "food_0 x6, food_1 x7, food_2 x7"), gold=(7, 2, 4),
        garbage=_n(0, "musor_0 x7, musor_1 x3, musor_2 x6, musor_3 x6, musor_4 x7, musor_5 x6, musor_6 x5"),
        holes=("data/level_0/hole.gif", 2)),
    1: dict(width=3840, walk=(1, 200, 3734, 410), start=(100, 200), passes=L0_SCATTER + [
        ("fixed", 10, _n(0, "layer_2_0 x3, layer_2_1 x4, layer_2_2 x2, layer_2_3 x3")),
        ("fixed", 0, _n(1, "layer_0_0 x2, layer_0_1 x2, layer_0_2 x1, layer_0_3 x2")),
        ("fixed", 0, _n(1, "layer_1_0 x3, layer_1_1 x4, layer_1_2 x4, layer_1_3 x2, layer_1_4 x2, layer_1_5 x3, "
                           "layer_1_6 x1")),
        ("fore", 0, _n(1, "layer_2_0 x2, layer_2_1 x2, layer_2_2 x3, layer_2_3 x2"))],
        food=_n(1, "food_0 x6, food_1 x5, food_2 x5"), gold=(6, 10, 5),
        garbage=_n(1, "musor_0 x6, musor_1 x5, musor_2 x6, musor_3 x2, musor_4 x7, musor_5 x7, musor_6 x5"),
        holes=("data/level_1/hole.gif", 3)),
    2: dict(width=3840, walk=(1, 230, 3734, 410), start=(100, 250), passes=[
        ("fixed", 0, _n(2, "layer_0_0 x1, layer_0_1 x2, layer_0_2 x2")),
        ("fixed", 0, _n(2, "layer_3_0 x1, layer_3_1 x2, layer_3_2 x1, layer_4_0 x3, layer_4_1 x3, layer_4_2 x2"))],
        food=_n(1, "food_0 x5, food_1 x4, food_2 x5"), gold=(7, 9, 5),
        garbage=_n(0, "musor_4 x9, musor_1 x5") + _n(2, "musor_2 x3, musor_3 x2, musor_4 x3, musor_5 x4, musor_6 x5"),
        holes=("data/level_2/hole.gif", 3)),
    3: dict(width=3840, walk=(1, 230, 3734, 410), start=(200, 250), passes=[
        _scatter(0, "layer_1", 3, 10, 200, 50, 120),
        ("fixed", 0, _n(3, "layer_0_0 x2")),
        ("fixed", 0, _n(2, "musor_5 x7"))],
        food=_n(1, "food_0 x5, food_1 x5, food_2 x5"), gold=(8, 10, 4),
        garbage=_n(3, "musor_0 x9, musor_1 x8, musor_2 x2, musor_3 x2") + _n(1, "musor_0 x3") + _n(0, "musor_3 x2")
        + _n(3, "musor_7 x2"),
        holes=("data/level_3/hole.gif", 2)),
    4: dict(width=4480, walk=(1, 220, 4374, 410), start=(170, 250), passes=[
        ("fixed", 0, _n(4, "layer_0_0 x2, layer_0_1 x2, layer_0_2 x1, layer_0_3 x2, layer_1_0 x1, layer_1_1 x2, "
                           "layer_1_2 x2")),
        ("fixed", 0, _n(4, "layer_2_0 x6, layer_2_1 x3, layer_4_0 x3"))],
        food=_n(0, "food_0 x6") + _n(4, "food_1 x6, food_2 x8"), gold=(9, 10, 5),
        garbage=_n(4, "musor_0 x7") + _n(0, "musor_5 x3") + _n(4, "musor_2 x6, musor_3 x3, musor_4 x2")
        + _n(3, "musor_7 x5") + _n(0, "musor_6 x2"),
        holes=("data/level_4/hole.gif", 3)),
    5: dict(width=4480, walk=(1, 210, 4374, 410), start=(170, 250), passes=[
        ("fixed", 0, _n(5, "layer_0_0 x6, layer_0_1 x3, layer_0_2 x4") + _n(1, "layer_0_0 x4, layer_0_3 x4")),
        ("fore", 0, _n(5, "layer_1_0 x10"))],
        food=_n(1, "food_0 x6") + _n(0, "food_0 x6") + _n(4, "food_1 x6"), gold=(10, 10, 4),
        garbage=_n(0, "musor_4 x7, musor_2 x8") + _n(1, "musor_4 x7, musor_5 x4") + _n(3, "musor_7 x2")
        + _n(0, "musor_3 x5") + _n(1, "musor_2 x2"),
        holes=("data/level_5/hole.gif", 3)),
    6: dict(width=4480, walk=(1, 220, 4374, 410), start=(225, 250), passes=[
        ("fixed", 0, _n(6, "layer_0_0 x7, layer_1_0 x2")),
        ("fixed", 0, _n(6, "layer_2_0 x8, layer_2_1 x3")),
        ("fixed", 0, _n(6, "unit_0 x3, unit_1 x2, unit_2 x5")),
        ("fore", 0, _n(6, "layer_3_0 x6, layer_3_1 x4"))],
        food=_n(2, "food_2 x9, food_4 x6") + _n(6, "food_2 x7"), gold=(10, 10, 7),
        garbage=_n(2, "musor_2 x7, musor_4 x6") + _n(0, "musor_2 x3, musor_3 x7") + _n(1, "musor_4 x4")
        + _n(6, "musor_5 x4, musor_6 x3"),
        holes=("data/level_6/hole.gif", 3)),
    7: dict(width=5120, walk=(1, 185, 5014, 395), start=(130, 350), passes=[
        ("fixed", 0, _n(7, "layer_0_0 x5, layer_1_0 x4, layer_1_1 x7, layer_1_2 x5, layer_3_0 x5")
         + _n(6, "layer_3_1 x4") + _n(7, "layer_4_0 x3")),
        ("fixed", 0, _n(6, "unit_0 x5, unit_1 x4, unit_2 x3") + _n(7, "layer_5_1 x3")),
        ("fore", 0, _n(6, "layer_0_0 x5, layer_3_1 x5"))],
        food=_n(2, "food_2 x10, food_4 x8") + _n(6, "food_2 x10"), gold=(10, 10, 8),
        garbage=_n(2, "musor_2 x8") + _n(7, "musor_1 x1, musor_2 x4, musor_3 x6, musor_4 x5, musor_5 x6")
        + _n(2, "musor_3 x7"),
        holes=("data/level_7/hole.gif", 3)),
    8: dict(width=5120, walk=(1, 210, 5014, 410), start=(280, 330), passes=[
        ("fixed", 0, _n(8, "layer_0_0 x8, layer_1_0 x5, layer_1_1 x8, layer_1_2 x5"))],
        food=_n(8, "food_0 x8, food_1 x7, food_2 x10"), gold=(10, 10, 10),
        garbage=_n(8, "musor_0 x6, musor_1 x4, musor_2 x5, musor_3 x5, musor_4 x4") + _n(0, "musor_5 x6")
        + _n(1, "musor_4 x4") + _n(8, "musor_5 x5, musor_6 x4"),
        holes=("data/level_5/hole.gif", 4)),
    9: dict(width=5120, walk=(1, 210, 5014, 410), start=(170, 250), passes=[
        ("fixed", 0, _n(9, "layer_0_0 x7, layer_0_1 x8, layer_1_0 x3, layer_1_1 x2, layer_1_2 x3")),
        ("fixed", 0, _n(9, "layer_4_0 x3, layer_4_1 x4")),
        ("fore", 0, _n(9, "layer_2_0 x4, layer_3_0 x5"))],
        food=_n(9, "food_0 x8") + _n(8, "food_1 x7") + _n(4, "food_2 x10"), gold=(10, 10, 10),
        garbage=_n(9, "musor_0 x6, musor_1 x4, musor_2 x5, musor_3 x5, musor_4 x4, musor_5 x6"),
        holes=("data/level_9/hole.gif", 4)),
}

# level 0's own positions, in record order
L0_POS = {
    "layer_2_0": [(111, 90), (1065, 90), (2404, 90)], "layer_2_1": [(322, 75), (1668, 75), (2631, 75), (3674, 75)],
    "layer_2_2": [(1267, 90), (2960, 95)], "layer_2_3": [(598, 95), (1919, 100), (3369, 95)],
    "layer_3_2": [(272, 75), (1768, 75), (2530, 75), (3440, 75)], "layer_3_0": [(11, 65), (1215, 70), (2154, 70)],
    "layer_3_1": [(767, 65), (1620, 60), (3235, 45)], "layer_3_3": [(498, 50), (1369, 50), (3069, 50)],
    "layer_4_0": [(-20, 130), (1045, 130), (2984, 130)],
    "layer_4_1": [(172, 150), (1768, 150), (2500, 150), (3700, 150)],
    "layer_4_2": [(510, 155), (867, 150), (1567, 155), (3210, 150)],
    "layer_4_3": [(410, 160), (840, 154), (1950, 160), (3410, 160)],
    "layer_4_4": [(580, 160), (820, 150), (1420, 162), (1430, 158), (1445, 162), (1455, 160), (3243, 155)],
    "layer_4_5": [(610, 170), (1595, 175), (3020, 175)], "layer_4_6": [(350, 160), (1450, 165), (3279, 161)],
    "layer_5_0": [(111, 383), (1065, 375), (2404, 382)], "layer_5_1": [(322, 355), (1668, 360), (2631, 360), (3674, 355)],
    "layer_5_2": [(1267, 360), (2960, 360)], "layer_5_3": [(598, 376), (1919, 376), (3369, 367)],
    "food_0": [(250, 380), (820, 300), (1150, 220), (1680, 200), (2380, 380), (3250, 380)],
    "food_1": [(352, 210), (900, 350), (1480, 310), (2010, 250), (2610, 210), (3000, 310), (3450, 210)],
    "food_2": [(570, 250), (960, 210), (1600, 350), (2350, 310), (2700, 320), (2960, 210), (3270, 260)],
    "gold_0": [(250, 290), (770, 230), (1050, 300), (1580, 250), (2010, 370), (2910, 270), (3330, 350)],
    "gold_1a": [(352, 350), (400, 300)], "gold_1b": [(2570, 390), (2680, 250), (3050, 350), (3240, 220)],
    "musor_0": [(115, 250), (500, 400), (1065, 250), (1800, 350), (2500, 280), (3100, 200), (3500, 320)],
    "musor_1": [(850, 200), (1668, 250), (3674, 250)],
    "musor_2": [(450, 250), (960, 400), (1500, 200), (2150, 275), (2900, 190), (3470, 360)],
    "musor_3": [(50, 330), (680, 230), (1350, 340), (2350, 160), (2800, 325), (3350, 400)],
    "musor_4": [(150, 330), (750, 350), (1260, 200), (1490, 420), (2150, 190), (2750, 240), (3240, 335)],
    "musor_5": [(50, 210), (630, 300), (1080, 200), (1780, 250), (2280, 350), (3600, 230)],
    "musor_6": [(850, 420), (1300, 300), (1920, 310), (2210, 440), (3095, 285)],
    "hole": [(910, 320), (2350, 250)],
}


def names(level):
    """Every picture name a level loads (lower case, as the table writes them)."""
    lv = LEVELS[level]
    out = []
    for p in lv["passes"]:
        out += p[2] if p[0] == "scatter" else [n for n, _ in p[2]]
    out += [n for n, _ in lv["food"]] + [n for n, _ in lv["garbage"]] + [lv["holes"][0], G, G1]
    return out


def stand_in(level, name, count, kind, size, seed):
    """Stand-in positions: the count spread over the level width, y in the
    bounds of its kind (items 189..439, garbage 150..429, holes 189..428;
    scenery at the picture's own hint)."""
    rnd = random.Random(zlib.crc32(("%d %s %d" % (level, name, seed)).encode()))
    width = LEVELS[level]["width"]
    w, h, hint = size
    lo, hi = {"item": (189, 439 - h), "garbage": (190, min(429, 462 - h)), "hole": (200, 420)}.get(kind, (0, 0))
    pos = []
    for i in range(count):
        x = int((i + rnd.uniform(0.15, 0.85)) * (width - w) / max(1, count))
        if kind == "deco":
            y = 165 if hint is None else hint + rnd.randint(-6, 6)
        else:
            y = rnd.randint(lo, max(lo, hi))
        pos.append((x, y))
    return pos


def _res(name):
    return name.replace("/", "\\").upper()


def _positions(level, name, count, kind, seed=0):
    key = name.rsplit("/", 1)[1][:-4]
    if level == 0 and key in L0_POS and kind != "gold":
        return [list(p) for p in L0_POS[key]]
    import levelsizes
    size = levelsizes.SIZES.get(_res(name), (56, 50, 0))
    return [list(p) for p in stand_in(level, name, count, kind, size, seed)]


def as_json(level):
    """A level in the form of tools/levels/levels.json (stand-in positions
    for levels 1..9)."""
    import levelsizes
    lv = LEVELS[level]
    strips = []
    for op in levelsizes.STRIPS[level]:
        if op[0] == "cursor":
            strips.append(["set_cursor", op[1]])
        elif op[0] == "move":
            strips.append(["move_cursor", op[1]])
        else:
            if op[0] == "bg1" and level in (5, 6):
                strips.append(["mirror_bg_1", int(op[2])])
            strips.append(["bg_" + op[0][2], -1 if op[1] == level else op[1]])
    passes = []
    for p in lv["passes"]:
        if p[0] == "scatter":
            passes.append({"kind": "scatter", "cursor": p[1], "pictures": p[2], "divisor": p[3],
                           "x_spread": p[4], "y_spread": p[5]})
        else:
            passes.append({"kind": "foreground" if p[0] == "fore" else "fixed", "cursor": p[1],
                           "records": [{"picture": n, "positions": _positions(level, n, c, "deco")}
                                       for n, c in p[2]]})
    g0, g1a, g1b = lv["gold"]
    if level == 0:
        gold = [(G, L0_POS["gold_0"]), (G1, L0_POS["gold_1a"]), (G1, L0_POS["gold_1b"])]
    else:
        gold = [(G, _positions(level, G, g0, "item", 1)), (G1, _positions(level, G1, g1a, "item", 2)),
                (G1, _positions(level, G1, g1b, "item", 3))]
    return {"index": level, "width": lv["width"], "walk_box": list(lv["walk"]), "start": list(lv["start"]),
            "crab_folder": 9 if level == 9 else 0, "strips": strips, "passes": passes,
            "food": [{"picture": n, "positions": _positions(level, n, c, "item")} for n, c in lv["food"]],
            "treasure": [{"picture": n, "positions": [list(q) for q in pos]} for n, pos in gold],
            "garbage": [{"picture": n, "positions": _positions(level, n, c, "garbage", i)}
                        for i, (n, c) in enumerate(lv["garbage"])],
            "holes": {"picture": lv["holes"][0], "positions": _positions(level, lv["holes"][0], lv["holes"][1], "hole")}}
