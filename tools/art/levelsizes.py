"""Sizes of every level picture, in one table for the artists and the level data.

    /usr/bin/python3 tools/art/levelsizes.py      # prints the table as JSON

SIZES maps a resource name to (width, height, top y hint). The hint is the
y (at build cursor 0) where a decoration or piece was drawn to stand: the
base of a palm meets the beach, a boat floats on the water line. Playable
pieces (food, garbage, holes) have no hint (None): they go anywhere on the
walking ground.

Playing sizes, with the crab's contact box of 106 x 50 walking at y 185..410:
- garbage blocks the crab only where the lower parts of both boxes overlap
  (rows below the top 30 of each), so every garbage picture is taller than
  30 rows (36..70); it is at most 100 wide, so a jump (250 pixels ahead)
  clears it; level 0 places musor_6 at y 440, so it is at most 40 tall.
- food is 34..44 wide and about 30 tall, treasure 56 x 50 and 40 x 34.
- every hole has one geometry (HOLE): the crab hides with its box at the
  hole's (x, y - 5), so in the crab's frame the opening's centre lies at
  (HOLE["cx"], HOLE["cy"] + 5) and the front lip is the lower half of that
  ellipse (holegeom.py).

STRIPS gives each level's background strips in build order with the build
cursor moves between them; their heights fill the 480 rows exactly.
"""

import json
import sys

import holegeom

L = "DATA\\LEVEL_%d\\"

# the hole picture of every level: size and the opening (an ellipse) whose
# lower half is the lip; the one geometry of holegeom.py
HOLE = {"w": holegeom.HOLE_W, "h": holegeom.HOLE_H, "cx": holegeom.OPEN_CX, "cy": holegeom.OPEN_CY,
        "rx": holegeom.OPEN_RX, "ry": holegeom.OPEN_RY}

# strips: ("bg0" | "bg1" | "bg2", folder, mirrored) and ("cursor", value) / ("move", delta)
STRIPS = {
    0: [("bg0", 0, True), ("bg1", 0, False), ("move", -5), ("bg2", 0, False)],
    1: [("bg0", 0, True), ("bg1", 0, False), ("move", -5), ("bg2", 1, False)],
    2: [("bg0", 2, True), ("bg1", 2, False), ("bg2", 2, False)],
    3: [("bg0", 3, True), ("bg1", 3, False), ("bg2", 3, False)],
    4: [("bg0", 4, True), ("bg2", 4, False)],
    5: [("bg0", 5, True), ("cursor", 60), ("bg1", 5, True), ("move", -8), ("bg2", 5, False)],
    6: [("bg0", 6, True), ("cursor", 0), ("bg1", 6, False), ("bg2", 6, False)],
    7: [("bg0", 7, True), ("bg2", 7, False)],
    8: [("bg0", 8, True), ("move", -25), ("bg2", 8, False)],
    9: [("bg0", 9, True), ("move", -25), ("bg2", 9, False)],
}

BG1_GIF = {5, 6}  # levels whose "bg_1" is a keyed GIF drawn over "bg_0"

_STRIP_H = {
    0: (150, 40, 295), 1: (None, None, 295), 2: (120, 80, 280), 3: (110, 90, 280), 4: (200, None, 280),
    5: (130, 150, 278), 6: (240, 200, 280), 7: (190, None, 290), 8: (230, None, 275), 9: (230, None, 275),
}
STRIP_W = 640


def strip_name(kind, level):
    ext = {"bg0": "JPG", "bg1": "GIF" if level in BG1_GIF else "JPG", "bg2": "GIF"}[kind]
    return L % level + "BG_%s.%s" % (kind[2], ext)


SIZES = {}
for _lv, (_h0, _h1, _h2) in _STRIP_H.items():
    for _kind, _h in (("bg0", _h0), ("bg1", _h1), ("bg2", _h2)):
        if _h:
            SIZES[strip_name(_kind, _lv)] = (STRIP_W, _h, None)
for _lv in range(10):
    SIZES[L % _lv + "DANGER.JPG"] = (640, 480, None)
    if _lv != 8:
        SIZES[L % _lv + "HOLE.GIF"] = (HOLE["w"], HOLE["h"], None)


def _add(level, table):
    for name, size in table.items():
        SIZES[L % level + name.upper() + ".GIF"] = size + (None,) * (3 - len(size))


# food and garbage: (w, h)
_add(0, {"food_0": (40, 30), "food_1": (44, 28), "food_2": (34, 36),
         "musor_0": (66, 36), "musor_1": (72, 54), "musor_2": (40, 44), "musor_3": (46, 54),
         "musor_4": (70, 50), "musor_5": (56, 60), "musor_6": (46, 40)})
_add(1, {"food_0": (44, 24), "food_1": (36, 30), "food_2": (40, 32),
         "musor_0": (80, 56), "musor_1": (76, 50), "musor_2": (60, 40), "musor_3": (50, 48),
         "musor_4": (66, 48), "musor_5": (70, 44), "musor_6": (76, 50)})
_add(2, {"food_2": (38, 30), "food_4": (36, 34),
         "musor_2": (40, 44), "musor_3": (42, 46), "musor_4": (48, 54), "musor_5": (96, 60), "musor_6": (56, 40)})
_add(3, {"musor_0": (58, 40), "musor_1": (40, 44), "musor_2": (86, 60), "musor_3": (100, 40), "musor_7": (54, 38)})
_add(4, {"food_1": (40, 32), "food_2": (36, 36),
         "musor_0": (40, 50), "musor_2": (44, 50), "musor_3": (60, 38), "musor_4": (62, 34)})
_add(6, {"food_2": (38, 32), "musor_5": (76, 50), "musor_6": (56, 54)})
_add(7, {"musor_1": (80, 70), "musor_2": (64, 56), "musor_3": (70, 40), "musor_4": (50, 56), "musor_5": (46, 56)})
_add(8, {"food_0": (44, 26), "food_1": (40, 34), "food_2": (42, 34),
         "musor_0": (96, 36), "musor_1": (66, 44), "musor_2": (56, 60), "musor_3": (50, 52),
         "musor_4": (76, 46), "musor_5": (70, 48), "musor_6": (52, 54)})
_add(9, {"food_0": (38, 32),
         "musor_0": (66, 36), "musor_1": (40, 44), "musor_2": (56, 46), "musor_3": (54, 42),
         "musor_4": (64, 50), "musor_5": (48, 54)})

# decorations: (w, h, top y hint at cursor 0)
_add(0, {"layer_0_0": (150, 44, 4), "layer_0_1": (120, 36, 8), "layer_0_2": (180, 50, 2), "layer_0_3": (100, 30, 10),
         "layer_1_0": (30, 14, 150), "layer_1_1": (22, 16, 150), "layer_1_2": (36, 14, 150),
         "layer_2_0": (80, 40, 100), "layer_2_1": (26, 38, 85), "layer_2_2": (70, 34, 100), "layer_2_3": (50, 30, 105),
         "layer_3_0": (150, 40, 65), "layer_3_1": (50, 50, 45), "layer_3_2": (200, 30, 75), "layer_3_3": (44, 20, 50),
         "layer_4_0": (140, 60, 130), "layer_4_1": (34, 30, 150), "layer_4_2": (34, 26, 155),
         "layer_4_3": (80, 24, 160), "layer_4_4": (16, 12, 160), "layer_4_5": (44, 36, 170), "layer_4_6": (60, 48, 160),
         "layer_5_0": (96, 96, 383), "layer_5_1": (80, 120, 355), "layer_5_2": (110, 118, 360),
         "layer_5_3": (84, 100, 370)})
_add(1, {"layer_0_0": (160, 80, 40), "layer_0_1": (220, 90, 45), "layer_0_2": (70, 150, -20), "layer_0_3": (120, 100, 35),
         "layer_1_0": (50, 34, 160), "layer_1_1": (40, 22, 168), "layer_1_2": (28, 28, 165),
         "layer_1_3": (30, 44, 150), "layer_1_4": (110, 40, 155), "layer_1_5": (70, 24, 168), "layer_1_6": (50, 56, 140),
         "layer_2_0": (100, 90, 385), "layer_2_1": (90, 50, 425), "layer_2_2": (60, 90, 385),
         "layer_2_3": (110, 70, 405)})
_add(2, {"layer_0_0": (220, 110, 10), "layer_0_1": (90, 100, 15), "layer_0_2": (130, 60, 45),
         "layer_3_0": (150, 44, 150), "layer_3_1": (90, 60, 135), "layer_3_2": (60, 34, 160),
         "layer_4_0": (60, 30, 162), "layer_4_1": (56, 24, 165), "layer_4_2": (70, 44, 150)})
_add(3, {"layer_0_0": (100, 100, 8)})
_add(4, {"layer_0_0": (180, 90, 30), "layer_0_1": (120, 80, 50), "layer_0_2": (260, 70, 40), "layer_0_3": (100, 30, 120),
         "layer_1_0": (60, 70, 40), "layer_1_1": (160, 50, 0), "layer_1_2": (90, 24, 150),
         "layer_2_0": (120, 210, -14), "layer_2_1": (100, 70, 132), "layer_4_0": (50, 30, 168)})
_add(5, {"layer_0_0": (100, 60, 130), "layer_0_1": (240, 120, -10), "layer_0_2": (60, 50, 150),
         "layer_1_0": (100, 70, 400)})
_add(6, {"layer_0_0": (70, 110, 90), "layer_1_0": (200, 120, 60),
         "layer_2_0": (80, 80, 110), "layer_2_1": (90, 60, 30),
         "unit_0": (80, 50, 150), "unit_1": (60, 80, 120), "unit_2": (70, 60, 140),
         "layer_3_0": (110, 80, 400), "layer_3_1": (120, 50, 330)})
_add(7, {"layer_0_0": (60, 160, 20), "layer_1_0": (60, 170, -10), "layer_1_1": (90, 50, 140),
         "layer_1_2": (60, 46, 145), "layer_3_0": (40, 56, 30), "layer_4_0": (300, 150, 40),
         "layer_5_1": (70, 80, 110)})
_add(8, {"layer_0_0": (260, 120, 40), "layer_1_0": (90, 24, 300), "layer_1_1": (60, 26, 320),
         "layer_1_2": (44, 20, 350)})
_add(9, {"layer_0_0": (120, 60, 0), "layer_0_1": (160, 40, 60), "layer_1_0": (90, 90, 10),
         "layer_1_1": (90, 170, 20), "layer_1_2": (60, 60, 120),
         "layer_4_0": (130, 200, 10), "layer_4_1": (80, 60, 150),
         "layer_2_0": (96, 100, 380), "layer_3_0": (70, 50, 420)})


def size(name):
    w, h, _ = SIZES[name.replace("/", "\\").upper()]
    return w, h


def strip_rows(level, heights=None):
    """[(name, top row, height, mirrored)] of a level's strips as the level
    lays them; heights maps a name to its height (default: this table)."""
    cursor, out = 0, []
    for op in STRIPS[level]:
        if op[0] == "cursor":
            cursor = op[1]
        elif op[0] == "move":
            cursor += op[1]
        else:
            name = strip_name(op[0], op[1])
            h = (heights or {}).get(name, SIZES.get(name, (0, 0))[1])
            out.append((name, cursor, h, op[2]))
            if op[0] != "bg2":
                cursor += h
    return out


if __name__ == "__main__":
    json.dump({"sizes": {k: list(v) for k, v in sorted(SIZES.items())}, "hole": HOLE}, sys.stdout, indent=1)
    print()
