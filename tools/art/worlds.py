"""The ten places: which drawing makes each level picture, in which look, and
what colour its soft edge sits on. Sizes come from levelsizes.py."""

import food
import litter
import props
import reef
from worldkit import DECO, PLAY, Look

# the colours each level's pieces sit on: sky, water, ground
PLACES = {
    0: {"sky": "#B8E3F6", "sea": "#3FA6CE", "ground": "#EFCF98"},
    1: {"sky": "#B8E3F6", "sea": "#3FA6CE", "ground": "#D6C49F"},
    2: {"sky": "#B5E0F2", "sea": "#3A92B2", "ground": "#CFC2A4"},
    3: {"sky": "#FFB58A", "sea": "#D08A86", "ground": "#E8B07A"},
    4: {"sky": "#A8E2F6", "sea": "#35C3C8", "ground": "#F5E6C8"},
    5: {"sky": "#B79A9C", "sea": "#46687A", "ground": "#3C3638"},
    6: {"sky": "#2A9CC0", "sea": "#2A9CC0", "ground": "#C2B283"},
    7: {"sky": "#123F58", "sea": "#123F58", "ground": "#3A5250"},
    8: {"sky": "#5A5F78", "sea": "#4A5E62", "ground": "#857464"},
    9: {"sky": "#24345A", "sea": "#23355A", "ground": "#86829A"},
}

# scenery looks: softer, and tinted toward each place's light
LOOKS = {
    0: DECO, 1: DECO, 2: DECO, 4: DECO,
    3: Look(False, 0.8, 1.0, "#FF8A5A", 0.14),
    5: Look(False, 0.7, 0.9, "#4A3A4A", 0.18),
    6: Look(False, 0.8, 1.0, "#2A9CC0", 0.12),
    7: Look(False, 0.6, 0.8, "#0E3247", 0.35),
    8: Look(False, 0.6, 0.85, "#3E4460", 0.28),
    9: Look(False, 0.5, 0.75, "#24345A", 0.45),
}
NIGHT_PLAY = Look(True, 0.9, 0.88, "#5A6AA0", 0.18)

REGISTRY = {}


def _put(level, name, fn, on="ground", **kw):
    REGISTRY["DATA\\LEVEL_%d\\%s.GIF" % (level, name.upper())] = (fn, on, kw)


def deco(level, table):
    for name, (fn, on, kw) in table.items():
        kw = dict(kw)
        kw.setdefault("look", LOOKS[level])
        _put(level, name, fn, on, **kw)


def play(level, table, look=PLAY):
    for name, (fn, kw) in table.items():
        kw = dict(kw)
        kw.setdefault("look", look)
        _put(level, name, fn, "outline", **kw)


# ------------------------------------------------------------------ playable pieces

play(0, {"food_0": (food.shrimp, {}), "food_1": (food.fish, {}), "food_2": (food.seaweed, {}),
         "musor_0": (litter.bottle, {}), "musor_1": (litter.tyre, {}), "musor_2": (litter.can, {}),
         "musor_3": (litter.jug, {}), "musor_4": (litter.crate, {}), "musor_5": (litter.canister, {}),
         "musor_6": (litter.bucket, {})})
play(1, {"food_0": (food.fish, {"body": "#8FA8C0", "belly": "#E6EEF4", "fin": "#5E7A96"}),
         "food_1": (food.shell_food, {}), "food_2": (food.shrimp, {"body": "#F29A7A"}),
         "musor_0": (litter.trap, {}), "musor_1": (litter.crate, {"col": "#A07A50", "broken": False}),
         "musor_2": (litter.rope_float, {}), "musor_3": (litter.boot, {"col": "#C9A23A"}),
         "musor_4": (litter.crate, {"col": "#3F9F6A"}), "musor_5": (litter.netball, {}),
         "musor_6": (litter.barrel, {"col": "#4A6A8A"})})
play(2, {"food_2": (food.shell_food, {"col": "#D9B89A", "inner": "#F2A88A"}),
         "food_4": (food.snail, {}),
         "musor_2": (litter.can, {"col": "#8A8D90", "band": "#C9513F"}), "musor_3": (litter.jar, {}),
         "musor_4": (litter.boot, {}), "musor_5": (litter.fence, {}), "musor_6": (litter.bag, {})})
play(3, {"musor_0": (litter.bag, {"col": "#E8E0C8"}), "musor_1": (litter.cup, {}), "musor_2": (litter.chair, {}),
         "musor_3": (litter.umbrella, {}), "musor_7": (litter.ball, {})})
play(4, {"food_1": (food.coconut, {}), "food_2": (food.grapes, {}),
         "musor_0": (litter.cup, {"col": "#F2E6F0", "straw": "#3FA3D1"}), "musor_2": (litter.tube, {}),
         "musor_3": (litter.snorkel_mask, {}), "musor_4": (litter.bottle, {"glass": "#7FB8D8", "label": "#F2F2EA"})})
play(6, {"food_2": (food.krill, {}), "musor_5": (litter.netball, {}), "musor_6": (litter.bag, {"col": "#D8E4E6"})})
play(7, {"musor_1": (litter.wheel, {}), "musor_2": (litter.barrel, {"col": "#6A5040", "lying": False}),
         "musor_3": (litter.chain, {}), "musor_4": (litter.amphora, {}), "musor_5": (litter.lantern, {})})
play(8, {"food_0": (food.fish, {"body": "#9AAAB8", "belly": "#E8EEF2", "fin": "#6A7E92"}),
         "food_1": (food.shell_food, {"col": "#2E3450"}), "food_2": (food.shrimp, {"body": "#FF8A62"}),
         "musor_0": (litter.plank, {}), "musor_1": (litter.rope_float, {}), "musor_2": (litter.barrel, {"col": "#A8453A", "lying": False}),
         "musor_3": (litter.buoy, {}), "musor_4": (litter.tarp, {}), "musor_5": (litter.crate, {"col": "#8A7A60", "broken": False}),
         "musor_6": (litter.canister, {"col": "#3F6FA6"})})
play(9, {"food_0": (food.snail, {"shell": "#C98AD0", "body": "#EDE0F2"}),
         "musor_0": (litter.bottle, {}), "musor_1": (litter.can, {"col": "#6A8AC0"}), "musor_2": (litter.bag, {}),
         "musor_3": (litter.shoe, {}), "musor_4": (litter.crate, {"col": "#9A8A6A"}), "musor_5": (litter.jug, {})},
     NIGHT_PLAY)

# ------------------------------------------------------------------ scenery

deco(0, {"layer_0_0": (props.cloud, "sky", {"seed": 1}), "layer_0_1": (props.cloud, "sky", {"seed": 2}),
         "layer_0_2": (props.cloud, "sky", {"seed": 3}), "layer_0_3": (props.cloud, "sky", {"seed": 4}),
         "layer_1_0": (props.pebbles, "ground", {}), "layer_1_1": (props.shell, "ground", {}),
         "layer_1_2": (props.strand, "ground", {}),
         "layer_2_0": (props.rock, "sea", {"col": "#8C8F8A"}),
         "layer_2_1": (props.buoy_marker, "sea", {}), "layer_2_2": (props.boat, "sea", {}),
         "layer_2_3": (props.dolphin, "sea", {}),
         "layer_3_0": (props.island, "sea", {}), "layer_3_1": (props.boat, "sea", {"sail": "#F6F1E4"}),
         "layer_3_2": (props.island, "sea", {"palms": 0, "land": "#8FB0A8", "seed": 3}),
         "layer_3_3": (props.gulls, "sky", {}),
         "layer_4_0": (props.rock, "ground", {"col": "#A39A90", "n": 4}), "layer_4_1": (props.starfish, "ground", {}),
         "layer_4_2": (props.conch, "ground", {}), "layer_4_3": (props.driftwood, "ground", {}),
         "layer_4_4": (props.shell, "ground", {"col": "#FFE2D2"}), "layer_4_5": (props.grass, "ground", {"blades": 7}),
         "layer_4_6": (props.sandcastle, "ground", {}),
         "layer_5_0": (props.grass, "ground", {"blades": 18, "seed": 21}),
         "layer_5_1": (props.grass, "ground", {"blades": 12, "seeds": True, "col": "#9AAA5A", "seed": 22}),
         "layer_5_2": (props.bush, "ground", {}),
         "layer_5_3": (props.grass, "ground", {"blades": 15, "seed": 23, "col": "#6E9A4A"})})
deco(1, {"layer_0_0": (props.boat, "sea", {"hull": "#3F7FA6", "trim": "#F2EDE2", "cabin": "#F2EDE2"}),
         "layer_0_1": (props.pier, "sea", {}), "layer_0_2": (props.lighthouse, "sea", {}),
         "layer_0_3": (props.hut, "sea", {}),
         "layer_1_0": (props.pots, "ground", {}), "layer_1_1": (props.coil, "ground", {}),
         "layer_1_2": (props.buoy_marker, "ground", {}), "layer_1_3": (props.bollard, "ground", {}),
         "layer_1_4": (props.dinghy, "ground", {}), "layer_1_5": (props.netpile, "ground", {}),
         "layer_1_6": (props.anchor, "ground", {}),
         "layer_2_0": (props.crates, "ground", {}), "layer_2_1": (props.coil, "ground", {"col": "#B8945A"}),
         "layer_2_2": (props.bollard, "ground", {}), "layer_2_3": (props.netpile, "ground", {})})
deco(2, {"layer_0_0": (reef.arch, "sea", {}), "layer_0_1": (reef.stack, "sea", {}),
         "layer_0_2": (props.island, "sea", {"palms": 0, "land": "#8A8278", "seed": 8}),
         "layer_3_0": (reef.tidepool, "ground", {}), "layer_3_1": (props.rock, "ground", {"col": "#8E867C", "seed": 9}),
         "layer_3_2": (reef.anemone, "ground", {}), "layer_4_0": (props.rock, "ground", {"seed": 10, "n": 3}),
         "layer_4_1": (props.strand, "ground", {"col": "#4A7A4A"}),
         "layer_4_2": (props.rock, "ground", {"col": "#7E7A70", "seed": 11, "n": 2})})
deco(3, {"layer_0_0": (props.sun, "sky", {})})
deco(4, {"layer_0_0": (props.island, "sea", {"palms": 3, "land": "#6FB06A"}), "layer_0_1": (props.hut, "sea", {"wall": "#D9B88A", "roof": "#B8945A"}),
         "layer_0_2": (props.island, "sea", {"palms": 0, "peak": 0.95, "land": "#7FA8A0", "seed": 12}),
         "layer_0_3": (props.boat, "sea", {"hull": "#C98A4A", "trim": "#3F9F6A"}),
         "layer_1_0": (props.boat, "sea", {"sail": "#F28A5A"}), "layer_1_1": (props.cloud, "sky", {"seed": 7}),
         "layer_1_2": (reef.brain_coral, "sea", {"col": "#7FB8A0"}),
         "layer_2_0": (props.palm, "ground", {}), "layer_2_1": (props.bush, "ground", {"flower": "#F26A5A"}),
         "layer_4_0": (props.conch, "ground", {})})
deco(5, {"layer_0_0": (props.rock, "ground", {"col": "#4A4248", "n": 3, "seed": 13}),
         "layer_0_1": (reef.volcano, "sky", {}), "layer_0_2": (reef.fern, "ground", {}),
         "layer_1_0": (props.rock, "ground", {"col": "#3A3438", "n": 3, "seed": 14})})
deco(6, {"layer_0_0": (reef.weed, "sea", {}), "layer_1_0": (reef.arch, "sea", {"col": "#5A9A9A"}),
         "layer_2_0": (reef.coral_fan, "sea", {}), "layer_2_1": (reef.turtle, "sea", {}),
         "unit_0": (reef.brain_coral, "sea", {}), "unit_1": (reef.sponge, "sea", {}),
         "unit_2": (reef.branch_coral, "sea", {}),
         "layer_3_0": (reef.anemone, "ground", {}), "layer_3_1": (reef.fish_school, "sea", {})})
deco(7, {"layer_0_0": (reef.weed, "sea", {"col": "#3F7A5A", "n": 3}), "layer_1_0": (reef.mast, "sea", {}),
         "layer_1_1": (props.rock, "ground", {"col": "#4A5A58", "seed": 15}), "layer_1_2": (reef.half_barrel, "ground", {}),
         "layer_3_0": (reef.jellyfish, "sea", {}), "layer_4_0": (reef.wreck, "sea", {}),
         "layer_5_1": (props.anchor, "ground", {"col": "#5A5048"})})
deco(8, {"layer_0_0": (props.pier, "sea", {"wood": "#6E5A4A", "posts": 6, "deck_y": 0.3}),
         "layer_1_0": (reef.puddle, "ground", {}), "layer_1_1": (props.strand, "ground", {"col": "#4A6A4A"}),
         "layer_1_2": (props.pebbles, "ground", {"cols": ("#8A7E72", "#6E6258", "#A89A8A")})})
deco(9, {"layer_0_0": (props.stars, "sky", {}), "layer_0_1": (props.cloud, "sky", {"col": "#46587E", "shade": "#34466C"}),
         "layer_1_0": (props.moon, "sky", {}), "layer_1_1": (props.lighthouse, "sky", {"beam": True}),
         "layer_1_2": (props.boat, "sea", {"sail": "#C8C8D8"}),
         "layer_4_0": (props.palm, "ground", {"lean": -0.12, "seed": 9}), "layer_4_1": (props.grass, "ground", {}),
         "layer_2_0": (props.grass, "ground", {"blades": 11, "seed": 31}),
         "layer_3_0": (props.shell, "ground", {"col": "#C8C0E0"})})

# levels whose hole pictures exist, with ground, lit rim and shaded rim colours
HOLES = {0: ("#EACB94", "#FFF0CC", "#C9A46A"), 1: ("#D6C49F", "#F2E6C8", "#B09A74"),
         2: ("#CFC2A4", "#EDE4CC", "#A89A80"), 3: ("#E8B07A", "#FFD5A2", "#C48A52"),
         4: ("#F5E6C8", "#FFFAEC", "#D8C49A"), 5: ("#3C3638", "#6A6266", "#262224"),
         6: ("#C2B283", "#E6D8AC", "#9C8C62"), 7: ("#3A5250", "#5E7A74", "#243634"),
         9: ("#86829A", "#B6B2C8", "#625E76")}
