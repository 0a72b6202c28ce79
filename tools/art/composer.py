#!/usr/bin/python3
"""Build each level the way the game does and look at it as the player will.

    /usr/bin/python3 tools/art/composer.py [--data FILE.json] [level ...]

From the level data (tools/levels/levels.json, or a stand-in layout of
leveltable.py while that file is missing) and the pictures under assets/:
the background strips with their cursor moves, the decoration passes, the
foreground, food, treasure, garbage and holes; then 640 x 480 frames at
scroll 0, a quarter, half and the end with the crab at its start and the
gauges, in the game's drawing order, reduced to 5-6-5. Writes to
tools/art/out/ (not kept in git): level_N_scroll_S.png, one overview sheet
of all ten levels and its greyscale copy.
"""

import json
import os
import random
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import leveltable  # noqa: E402
import rgb565  # noqa: E402
from artlib import ASSETS, ROOT, asset_path  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "out")
LEVEL_DATA = os.path.join(ROOT, "tools", "levels", "levels.json")
MAGENTA = np.array([255, 0, 255])


def picture(name):
    """(rgb uint8, opaque bool) of a stored picture, or None."""
    p = asset_path(name)
    if not os.path.exists(p):
        return None
    rgb = np.array(Image.open(p).convert("RGB"))
    keyed = name.lower().endswith(".gif")
    opaque = ~np.all(rgb == MAGENTA, axis=2) if keyed else np.ones(rgb.shape[:2], bool)
    return rgb, opaque


def draw(dst, alpha_dst, pic, x, y):
    """Keyed draw of pic at (x, y), clipped; alpha_dst (bool) marks drawn pixels."""
    if pic is None:
        return
    rgb, op = pic
    h, w = rgb.shape[:2]
    H, W = dst.shape[:2]
    x0, y0, x1, y1 = max(0, x), max(0, y), min(W, x + w), min(H, y + h)
    if x1 <= x0 or y1 <= y0:
        return
    s = (slice(y0 - y, y1 - y), slice(x0 - x, x1 - x))
    m = op[s]
    dst[y0:y1, x0:x1][m] = rgb[s][m]
    if alpha_dst is not None:
        alpha_dst[y0:y1, x0:x1] |= m


def load_levels(stand_in=False, path=LEVEL_DATA):
    """The level data in the form of tools/levels/levels.json."""
    if not stand_in and os.path.exists(path):
        with open(path) as f:
            return {lv["index"]: lv for lv in json.load(f)["levels"]}
    return {n: leveltable.as_json(n) for n in range(10)}


def folder(index, own):
    return "data/level_%d/" % (own if index == -1 else index)


def build(lv, rng, only_background=False):
    """Compose a level: background, foreground, food and garbage layers (rgb,
    drawn mask) as the level constructor does."""
    n, width = lv["index"], lv["width"]
    bg = np.zeros((480, width, 3), np.uint8)
    cursor, mirror1 = 0, False
    for op in lv["strips"]:
        kind, arg = op[0], op[1]
        if kind == "set_cursor":
            cursor = arg
        elif kind == "move_cursor":
            cursor += arg
        elif kind == "mirror_bg_1":
            mirror1 = bool(arg)
        else:
            base = folder(arg, n)
            if kind == "bg_1":
                name = base + "bg_1.gif" if os.path.exists(asset_path(base + "bg_1.gif")) else base + "bg_1.jpg"
            else:
                name = base + kind + (".jpg" if kind == "bg_0" else ".gif")
            pic = picture(name)
            if pic is None:
                continue
            mirrored = kind == "bg_0" or (kind == "bg_1" and mirror1)
            w = pic[0].shape[1]
            mir = (pic[0][:, ::-1], pic[1][:, ::-1])
            x, k = 0, 0
            while x < width:
                draw(bg, None, mir if (mirrored and k % 2) else pic, x, cursor)
                x, k = x + w, k + 1
            if kind != "bg_2":
                cursor += pic[0].shape[0]
    fg = np.zeros_like(bg)
    fg_m = np.zeros((480, width), bool)
    for p in lv["passes"]:
        if p["kind"] == "scatter":
            pics = [picture(q) for q in p["pictures"]]
            step, x0, k = width // p["divisor"], p["x_spread"] // 3, 0
            while x0 < width:
                pic = pics[k]
                pw = pic[0].shape[1] if pic else 0
                r1, r2 = rng.randrange(32768), rng.randrange(32768)
                draw(bg, None, pic, min(width - pw, x0 + r1 % p["x_spread"]), p["cursor"] + r2 % p["y_spread"])
                x0, k = x0 + step, (k + 1) % len(pics)
        else:
            fore = p["kind"] in ("foreground", "fore")
            for rec in p.get("records", []):  # a loading step without a pass has none
                pic = picture(rec["picture"])
                for x, y in rec["positions"]:
                    if fore:
                        draw(fg, fg_m, pic, x, p["cursor"] + y)
                    else:
                        draw(bg, None, pic, x, p["cursor"] + y)
    layers = {"fg": (fg, fg_m)}
    if only_background:
        return bg, layers
    food = np.zeros_like(bg)
    food_m = np.zeros((480, width), bool)
    for rec in lv["food"] + lv["treasure"]:
        pic = picture(rec["picture"])
        for x, y in rec["positions"]:
            draw(food, food_m, pic, x, y)
    garb = np.zeros_like(bg)
    garb_m = np.zeros((480, width), bool)
    for rec in lv["garbage"]:
        pic = picture(rec["picture"])
        for x, y in rec["positions"]:
            draw(bg, None, pic, x, y)
            draw(garb, garb_m, pic, x, y)
    pic = picture(lv["holes"]["picture"])
    for x, y in lv["holes"]["positions"]:
        draw(bg, None, pic, x, y)
    layers.update(food=(food, food_m), garbage=(garb, garb_m))
    return bg, layers


GAUGES = [("data/score.gif", 45, 30), ("data/time.gif", 450, 30), ("data/energy.gif", 45, 422),
          ("data/catch_danger.gif", 300, 422), ("data/bar.gif", 150, 420), ("data/bar_energy.gif", 152, 422),
          ("data/bar.gif", 490, 420), ("data/bar_danger.gif", 492, 422)]


def crab_picture(lv):
    pic = picture("data/level_%d/crab_walk.gif" % lv["crab_folder"])
    if pic is not None:
        w = pic[0].shape[1] // 13
        return pic[0][:, :w], pic[1][:, :w]
    rgb = np.zeros((50, 106, 3), np.uint8)
    rgb[:] = (229, 83, 61)
    return rgb, np.ones((50, 106), bool)


def frame(lv, bg, layers, scroll, crab_at=None):
    """One 640 x 480 frame: background window, crab, garbage in front of it
    (every piece whose top is at or below the crab's), food, foreground, gauges."""
    s = slice(scroll, scroll + 640)
    f = bg[:, s].copy()
    cx, cy = crab_at or lv["start"]
    draw(f, None, crab_picture(lv), cx - scroll, cy)
    garb, garb_m = layers["garbage"]
    for rec in lv["garbage"]:
        pic = picture(rec["picture"])
        for x, y in rec["positions"]:
            if pic is not None and y >= cy and x + pic[0].shape[1] >= cx and x <= cx + 106 and y <= cy + 50:
                draw(f, None, pic, x - scroll, y)
    for key in ("food", "fg"):
        rgb, m = layers[key]
        f[m[:, s]] = rgb[:, s][m[:, s]]
    for name, x, y in GAUGES:
        draw(f, None, picture(name), x, y)
    return rgb565.preview(f)


def compose(levels, which, out=OUT):
    os.makedirs(out, exist_ok=True)
    thumbs = []
    for n in which:
        lv = levels[n]
        bg, layers = build(lv, random.Random(n))
        maxs = lv["width"] - 640
        for label, sc in (("0", 0), ("quarter", maxs // 4), ("half", maxs // 2), ("end", maxs)):
            crab = lv["start"] if sc == 0 else (sc + 260, 300)
            Image.fromarray(frame(lv, bg, layers, sc, crab)).save(os.path.join(out, "level_%d_scroll_%s.png" % (n, label)))
        pano = bg.copy()
        for key in ("food", "fg"):
            rgb, m = layers[key]
            pano[m] = rgb[m]
        thumbs.append(Image.fromarray(rgb565.preview(pano[:, :1920])).resize((960, 240), Image.LANCZOS))
    if len(thumbs) > 1:
        sheet = Image.new("RGB", (960, 240 * len(thumbs)))
        for i, t in enumerate(thumbs):
            sheet.paste(t, (0, 240 * i))
        sheet.save(os.path.join(out, "overview.png"))
        sheet.convert("L").save(os.path.join(out, "overview_grey.png"))
        sheet.save(os.path.join(out, "overview.jpg"), quality=80)


def main(argv):
    path = LEVEL_DATA
    if argv[:1] == ["--data"] and len(argv) > 1:
        path, argv = argv[1], argv[2:]
    which = [int(a) for a in argv] or list(range(10))
    compose(load_levels(path=path), which)
    print("frames in %s" % OUT)


if __name__ == "__main__":
    main(sys.argv[1:])
