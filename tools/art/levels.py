"""Generator group of the level pictures: strips, scenery, food, garbage and
holes of the ten levels (the danger scenes are in danger.py)."""

import numpy as np

import food
import levelsizes
import strips
import worlds
from artlib import Canvas
from rgb565 import save_gif565, save_jpeg565


def level_of(name):
    return int(name.split("LEVEL_")[1][0])


def make_strips():
    for name, paint in strips.PAINTERS.items():
        rgb, alpha = paint()
        assert (rgb.shape[1], rgb.shape[0]) == levelsizes.size(name), name
        if name.endswith(".JPG"):
            save_jpeg565(name, np.clip(rgb * 255 + 0.5, 0, 255).astype(np.uint8))
        else:
            a = np.ones(rgb.shape[:2]) if alpha is None else alpha
            rgba = np.concatenate([rgb * a[..., None], a[..., None]], axis=2).astype(np.float32)
            save_gif565(name, rgba, strips.edge_colour(name), opaque_all=alpha is None)


def make_pieces():
    for name, (fn, on, kw) in worlds.REGISTRY.items():
        w, h = levelsizes.size(name)
        cv = Canvas(w, h)
        fn(cv.ctx, w, h, **kw)
        sits_on = worlds.PLACES[level_of(name)].get(on, "#3A2418")
        save_gif565(name, kw["look"].apply(cv.rgba()), sits_on)


def make_holes():
    for level, (ground, light, dark) in worlds.HOLES.items():
        name = "DATA\\LEVEL_%d\\HOLE.GIF" % level
        w, h = levelsizes.size(name)
        cv = Canvas(w, h)
        food.hole(cv.ctx, ground, light, dark)
        save_gif565(name, cv, ground)


def make_all():
    make_strips()
    make_pieces()
    make_holes()
