#!/usr/bin/python3
"""Review material for the crab and the hunters (never packed, git-ignored):
animated previews at the game's true timing and contact sheets, composed the
way the game draws them, reduced to 5-6-5. Written to tools/art/out/.

    /usr/bin/python3 tools/art/review.py

Run it after the generator. The caught scenes are drawn over the level's
"danger.jpg" when it exists, else over a plain beach.
"""

import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib  # noqa: E402
import caughtscene  # noqa: E402
import crabrig  # noqa: E402
import spritestrip as ss  # noqa: E402

LEVEL_OF = {"man0": 0, "man8": 8, "man9": 9, "man6": 6, "man7": 7, "bird0": 0, "bird5": 5, "fish6": 6, "fish7": 7}
STRIP_NAMES = {"man": ("MAN_WALK", "MAN_TAKE"), "bird": ("BIRD_FLY", "BIRD_TAKE"), "fish": ("FISH_SAIL", "FISH_TAKE")}


def load(resname):
    p = artlib.asset_path(resname)
    return Image.open(p).convert("RGB") if os.path.exists(p) else None


def backdrop(level, ground=None):
    pic = load("DATA\\LEVEL_%d\\DANGER.JPG" % level)
    if pic is not None and pic.size == (640, 480):
        return pic
    img = Image.new("RGB", (640, 480), (242, 210, 155))
    ImageDraw.Draw(img).rectangle((0, 0, 640, 200), fill=(143, 211, 244))
    if ground:
        ImageDraw.Draw(img).line((0, ground, 640, ground), fill=(200, 160, 110))
    return img


def caught_frames(variant):
    v = caughtscene.VARIANTS[variant]
    hunter = v["hunter"]
    folder = v["folder"]
    n_move, n_take = caughtscene.FRAMES[hunter]
    move = load("DATA\\LEVEL_%d\\%s.GIF" % (folder, STRIP_NAMES[hunter][0]))
    take = load("DATA\\LEVEL_%d\\%s.GIF" % (folder, STRIP_NAMES[hunter][1]))
    crab = load("DATA\\CRAB_SMALL.GIF")
    mf, tf = ss.frames_of(move, n_move), ss.frames_of(take, n_take)
    bg = backdrop(LEVEL_OF[variant])
    frames = []
    ps = caughtscene.passes(variant, mf[0].width)
    for what, k, x, y in ps:
        img = bg.copy()
        if what == "approach":
            ss.paste_keyed(img, crab, *v["crab"])
        ss.paste_keyed(img, (tf if what == "take" else mf)[k], x, y)
        frames.append(img)
    return frames, 60 + v["delay"], ps


def crab_scene(colours, folder):
    """The crab strips composed on the ground, in the order the game plays
    them: walk right and left (30 ms), push, jump and landing, hide, sit,
    emerge, hop (60 / 80 ms)."""
    strips = {}
    for name, n, _ in crabrig.STRIPS:
        strips[name] = ss.frames_of(load("DATA\\LEVEL_%d\\%s.GIF" % (folder, name.upper())), n)
    mirror = {k: [f.transpose(Image.FLIP_LEFT_RIGHT) for f in v] for k, v in strips.items()}
    bgcol = (242, 210, 155) if colours == "day" else (143, 139, 158)
    seq = []  # (picture, x, y, ms)
    x = 100
    for k in range(26):
        seq.append((strips["crab_walk"][k % 13], x, 300, 30))
        x += 5
    for k in range(26):
        seq.append((mirror["crab_walk"][12 - k % 13], x, 300, 30))
        x -= 5
    for k in range(14):
        seq.append((strips["crab_prep"][k % 7], x, 300, 60))
    fx, fy = float(x), 300.0
    for k in range(6):
        fx += 150 / 7
        fy -= 150 / 7
        seq.append((strips["crab_jump"][k], int(fx), int(fy), 60))
    for k in range(7):
        fx += 100 / 7
        fy += 150 / 7
        seq.append((strips["crab_jump"][5 - k % 6 if k < 6 else 5], int(fx), int(fy), 60))
    seq.append((strips["crab_walk"][0], int(fx), int(fy), 300))
    hole = load("DATA\\LEVEL_%d\\HOLE.GIF" % folder)
    hx, hy = 420, 305
    for k in range(13):
        seq.append((strips["crab_hide"][k], hx, hy - 5, 60))
    for k in range(18):
        seq.append((strips["crab_hidesit"][k % 9], hx, hy - 5, 80))
    for k in range(13):
        seq.append((strips["crab_hide"][12 - k], hx, hy - 5, 60))
    seq.append((strips["crab_walk"][0], hx, hy - 5, 300))
    frames, times = [], []
    for pic, px, py, ms in seq:
        img = Image.new("RGB", (640, 420), bgcol)
        if hole is not None:
            ss.paste_keyed(img, hole, hx, hy)
        else:
            d = ImageDraw.Draw(img)
            import holegeom as hg
            d.ellipse((hx + hg.OPEN_CX - hg.OPEN_RX, hy + hg.OPEN_CY - hg.OPEN_RY,
                       hx + hg.OPEN_CX + hg.OPEN_RX, hy + hg.OPEN_CY + hg.OPEN_RY), fill=(40, 26, 16))
        ss.paste_keyed(img, pic, px, py)
        frames.append(img.crop((0, 120, 640, 420)))
        times.append(ms)
    return frames, times


def sheet(frames, cols, scale=1):
    w, h = frames[0].size
    rows = (len(frames) + cols - 1) // cols
    out = Image.new("RGB", (cols * w, rows * h), (40, 40, 40))
    for i, f in enumerate(frames):
        out.paste(f, ((i % cols) * w, (i // cols) * h))
    if scale != 1:
        out = out.resize((out.width * scale, out.height * scale), Image.NEAREST)
    return ss.as565(out)


CONTACT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "contact")


def crab_sheet():
    """Every crab strip, day and moonlit, on its ground (kept in git, small)."""
    rows = []
    for folder, bgcol in ((0, (242, 210, 155)), (9, (143, 139, 158))):
        for name, n, _ in crabrig.STRIPS:
            row = Image.new("RGB", (13 * 108, 52), bgcol)
            for k, f in enumerate(ss.frames_of(load("DATA\\LEVEL_%d\\%s.GIF" % (folder, name.upper())), n)):
                ss.paste_keyed(row, f, k * 108 + 1, 1)
            rows.append(row)
    out = Image.new("RGB", (rows[0].width, 52 * len(rows)))
    for i, r in enumerate(rows):
        out.paste(r, (0, i * 52))
    ss.as565(out).save(os.path.join(CONTACT, "CRAB.png"), optimize=True)


def hunter_sheet(picks):
    """Each caught scene at its taking moment, half size (kept in git, small)."""
    out = Image.new("RGB", (4 * 320, ((len(picks) + 3) // 4) * 240))
    for i, f in enumerate(picks):
        out.paste(f.resize((320, 240), Image.LANCZOS), ((i % 4) * 320, (i // 4) * 240))
    ss.as565(out).quantize(256).save(os.path.join(CONTACT, "HUNTERS.png"), optimize=True)


def main():
    for colours, folder in (("day", 0), ("moon", 9)):
        frames, times = crab_scene(colours, folder)
        ss.save_animation("crab_%s.gif" % colours, frames, times)
    crab_sheet()
    picks = []
    for variant in caughtscene.VARIANTS:
        frames, ms, ps = caught_frames(variant)
        ss.save_animation("caught_%s.gif" % variant, frames, ms)
        takes = [i for i, f in enumerate(ps) if f[0] == "take"]
        picks += [frames[takes[0] - 1], frames[takes[-1] + 3]]
        pick = frames[max(0, takes[0] - 3):takes[-1] + 4] if takes else frames[:8]
        small = [f.resize((320, 240), Image.LANCZOS) for f in pick]
        sheet(small, 4).save(ss.out_path("caught_%s.png" % variant))
    hunter_sheet(picks)
    print("review material in", ss.OUT, "and the CRAB and HUNTERS sheets in", CONTACT)


if __name__ == "__main__":
    main()
