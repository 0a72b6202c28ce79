"""Each level's danger scene ("danger.jpg"): the place the hunter crosses to
take the crab, built from the level's own strips and scenery (the stand-in
layout, so the picture does not change with the playing layout), a stretch
of ground without garbage, the light turned toward evening."""

import random

import numpy as np

import composer
from rgb565 import save_jpeg565

# the level x at which each scene's window starts
WINDOW = {0: 0, 1: 1560, 2: 2350, 3: 260, 4: 1000, 5: 1650, 6: 800, 7: 2600, 8: 640, 9: 2950}
DUSK = "#2A1A40"


def scene(level, levels):
    bg, layers = composer.build(levels[level], random.Random(level), only_background=True)
    x = WINDOW[level]
    f = bg[:, x:x + 640].astype(np.float32)  # no foreground: the hunter's path stays clear
    # evening light: a little darker and cooler toward the edges
    yy, xx = np.mgrid[0:480, 0:640]
    d = np.sqrt(((xx - 320) / 420.0) ** 2 + ((yy - 300) / 360.0) ** 2)
    k = np.clip(d - 0.35, 0, 1)[..., None] * 0.45 + 0.08
    tint = np.array([int(DUSK[i:i + 2], 16) for i in (1, 3, 5)], np.float32)
    return f * (1 - k) + tint * k


def make_all():
    levels = composer.load_levels(stand_in=True)
    for n in range(10):
        save_jpeg565("DATA\\LEVEL_%d\\DANGER.JPG" % n, np.clip(scene(n, levels), 0, 255).astype(np.uint8))


# where the small crab waits and where the man stands to take it (review only)
CRAB_AT = {6: (350, 380), 7: (400, 295)}
MAN_AT = {6: (220, 188, "DATA\\LEVEL_6\\"), 7: (270, 103, "DATA\\LEVEL_6\\"), 9: (170, 138, "DATA\\LEVEL_9\\")}


def review(out):
    """Each danger scene with the small crab and the man at his stop, as the
    caught scene shows them, reduced to 5-6-5 (tools/art/out/danger_N.png)."""
    import os
    from PIL import Image
    import rgb565
    for n in range(10):
        f = np.array(Image.open(composer.asset_path("DATA\\LEVEL_%d\\DANGER.JPG" % n)).convert("RGB"))
        x, y, folder = MAN_AT.get(n, (170, 150, "DATA\\LEVEL_0\\"))
        man = composer.picture(folder + "MAN_WALK.GIF")
        if man is not None:
            fw = man[0].shape[1] // 12
            composer.draw(f, None, (man[0][:, :fw], man[1][:, :fw]), x, y)
        composer.draw(f, None, composer.picture("DATA\\CRAB_SMALL.GIF"), *CRAB_AT.get(n, (277, 319)))
        Image.fromarray(rgb565.preview(f)).save(os.path.join(out, "danger_%d.png" % n))
