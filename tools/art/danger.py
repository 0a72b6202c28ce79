"""Each level's danger scene ("danger.jpg"): the place the hunter crosses to
take the crab, built from the level's own strips and scenery (the stand-in
layout, so the picture does not change with the playing layout), a stretch
of ground without garbage, the light turned toward evening."""

import random

import numpy as np

import composer
from rgb565 import save_jpeg565

# the level x at which each scene's window starts
WINDOW = {0: 0, 1: 1280, 2: 640, 3: 1920, 4: 0, 5: 1280, 6: 640, 7: 1280, 8: 640, 9: 1920}
DUSK = "#2A1A40"


def scene(level, levels):
    bg, layers = composer.build(levels[level], random.Random(level), only_background=True)
    x = WINDOW[level]
    f = bg[:, x:x + 640].astype(np.float32)
    fg, m = layers["fg"]
    f[m[:, x:x + 640]] = fg[:, x:x + 640][m[:, x:x + 640]]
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
