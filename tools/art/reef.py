"""Scenery of the sea floor and the rocky shores: corals, weed, fish, the
wreck. Same conventions as props.py."""

import math
import random

from artlib import ellipse, set_col
from worldkit import DECO, blob, darker, lighter, oval, outlined_line, poly, shape, stroke_line


def weed(ctx, w, h, look=DECO, col="#3FA36B", n=5, seed=11):
    rnd = random.Random(seed)
    for i in range(n):
        x0 = w * (0.2 + 0.6 * i / max(1, n - 1)) + rnd.uniform(-3, 3)
        top = h * rnd.uniform(0.02, 0.3)
        amp = w * rnd.uniform(0.06, 0.14)
        pts = [(x0 + amp * math.sin(k * 1.3 + i) * (k / 8.0), h - 1 - (h - 1 - top) * k / 8.0) for k in range(9)]
        c = lighter(col, 0.15 * (i % 3))
        ctx.new_path()
        ctx.move_to(pts[0][0] - 3, pts[0][1])
        for x, y in pts[1:]:
            ctx.line_to(x - 3 * (1 - (h - y) / h) - 1, y)
        for x, y in reversed(pts[1:]):
            ctx.line_to(x + 3 * (1 - (h - y) / h) + 1, y)
        ctx.line_to(pts[0][0] + 3, pts[0][1])
        ctx.close_path()
        set_col(ctx, look.col(c))
        ctx.fill_preserve()
        set_col(ctx, look.line(c))
        ctx.set_line_width(0.9)
        ctx.stroke()


def coral_fan(ctx, w, h, look=DECO, col="#E8708A", seed=12):
    rnd = random.Random(seed)

    tips = []

    def branch(x, y, a, ln, d):
        x1, y1 = x + math.cos(a) * ln, y + math.sin(a) * ln
        outlined_line(ctx, [(x, y), (x1, y1)], col, max(2.0, 5.0 - d * 0.8), look)
        if d < 4:
            for s in (-1, 1):
                branch(x1, y1, a + s * rnd.uniform(0.3, 0.6), ln * 0.7, d + 1)
        else:
            tips.append((x1, y1))
    branch(w / 2, h - 2, -math.pi / 2, h * 0.3, 0)
    for x, y in tips:
        shape(ctx, oval(x, y, 2.6, 2.6), (x - 3, y - 3, x + 3, y + 3), lighter(col, 0.3), look)


def branch_coral(ctx, w, h, look=DECO, col="#F29A5A", seed=13):
    rnd = random.Random(seed)
    for i in range(5):
        x = w * (0.18 + 0.16 * i)
        top = h * rnd.uniform(0.1, 0.45)
        outlined_line(ctx, [(x, h - 2), (x + rnd.uniform(-6, 6), top)], col, 6, look)
        shape(ctx, oval(x, top, 4.5, 4.5), (0, 0, w, h), lighter(col, 0.2), look)


def brain_coral(ctx, w, h, look=DECO, col="#C9A85A"):
    shape(ctx, blob(w / 2, h * 0.62, w * 0.46, h * 0.42, 14, 10, 0.06, True), (0, 0, w, h), col, look)
    for k in range(5):
        ctx.new_path()
        ctx.move_to(w * 0.12, h * (0.4 + k * 0.1))
        for x in range(6):
            ctx.rel_curve_to(4, -4, 8, 4, w * 0.14, 0)
        set_col(ctx, look.col(darker(col, 0.3)))
        ctx.set_line_width(1.2)
        ctx.stroke()


def sponge(ctx, w, h, look=DECO, col="#9A6AC9"):
    for x, top in ((0.25, 0.3), (0.5, 0.05), (0.75, 0.4)):
        shape(ctx, lambda c, x=x, top=top: (c.move_to(w * x - 9, h - 2), c.line_to(w * x - 7, h * top),
                                            c.line_to(w * x + 7, h * top), c.line_to(w * x + 9, h - 2), c.close_path()),
              (0, 0, w, h), col, look)
        shape(ctx, oval(w * x, h * top + 1, 7, 3), (0, 0, w, h), darker(col, 0.45), look)


def anemone(ctx, w, h, look=DECO, col="#F28AB0", base="#8A5A9A", seed=15):
    rnd = random.Random(seed)
    for i in range(15):
        a = math.pi * (1.08 + 0.84 * i / 14)
        x1, y1 = w / 2 + math.cos(a) * w * 0.45, h * 0.62 + math.sin(a) * h * 0.6
        xm, ym = w / 2 + math.cos(a) * w * 0.2 + 3 * math.sin(i), h * 0.66 + math.sin(a) * h * 0.3
        outlined_line(ctx, [(w / 2, h * 0.72), (xm, ym), (xm, ym), (x1, y1)], col, 4, look, True)
        ellipse(ctx, x1, y1, 2.4, 2.4)
        set_col(ctx, look.col(lighter(col, 0.4)))
        ctx.fill()
    shape(ctx, oval(w / 2, h * 0.8, w * 0.3, h * 0.18), (0, 0, w, h), base, look)


def fish_school(ctx, w, h, look=DECO, col="#F2C23A", stripe="#3F7FBF", n=7, seed=16):
    rnd = random.Random(seed)
    for i in range(n):
        x, y, s = rnd.uniform(10, w - 16), rnd.uniform(6, h - 8), rnd.uniform(0.8, 1.2)
        L = 14 * s
        shape(ctx, poly([(x + L * 0.5, y), (x + L * 0.9, y - 4 * s), (x + L * 0.9, y + 4 * s)]), (0, 0, w, h), col,
              look)
        shape(ctx, oval(x, y, L * 0.55, 4.5 * s), (x - L, y - 5, x + L, y + 5), col, look)
        stroke_line(ctx, [(x - 1, y - 3.5 * s), (x - 1, y + 3.5 * s)], look.col(stripe), 1.6)
        ellipse(ctx, x - L * 0.32, y - 1, 1, 1)
        set_col(ctx, "#1A0E08")
        ctx.fill()


def turtle(ctx, w, h, look=DECO, col="#6A9A5A"):
    for x, y, a in ((0.22, 0.3, -0.6), (0.24, 0.78, 0.6), (0.7, 0.32, -0.5), (0.7, 0.8, 0.5)):
        shape(ctx, oval(w * x, h * y, w * 0.14, h * 0.1, a), (0, 0, w, h), lighter(col, 0.1), look)
    shape(ctx, oval(w * 0.86, h * 0.52, w * 0.12, h * 0.14), (0, 0, w, h), lighter(col, 0.15), look)
    shape(ctx, oval(w * 0.46, h * 0.54, w * 0.34, h * 0.34), (0, 0, w, h), "#8A6A3A", look)
    for x, y in ((0.36, 0.45), (0.52, 0.42), (0.44, 0.64), (0.6, 0.6)):
        ellipse(ctx, w * x, h * y, w * 0.06, h * 0.07)
        set_col(ctx, look.col("#A8844A"))
        ctx.fill()
    ellipse(ctx, w * 0.9, h * 0.48, 1.5, 1.5)
    set_col(ctx, "#1A0E08")
    ctx.fill()


def jellyfish(ctx, w, h, look=DECO, col="#E8A8E0"):
    for k in range(5):
        x = w * (0.2 + 0.15 * k)
        outlined_line(ctx, [(x, h * 0.4), (x + 4, h * 0.6), (x - 3, h * 0.8), (x + 2, h - 2)], col, 1.4, look, True)
    shape(ctx, lambda c: (c.move_to(2, h * 0.44), c.curve_to(2, -h * 0.08, w - 2, -h * 0.08, w - 2, h * 0.44),
                          c.close_path()), (0, 0, w, h), col, look, hi=0.5)


def mast(ctx, w, h, look=DECO, col="#6E5A48"):
    shape(ctx, poly([(w * 0.42, h - 2), (w * 0.5, 2), (w * 0.62, 4), (w * 0.58, h - 2)]), (0, 0, w, h), col, look)
    shape(ctx, poly([(w * 0.05, h * 0.3), (w * 0.95, h * 0.22), (w * 0.95, h * 0.26), (w * 0.05, h * 0.35)]),
          (0, 0, w, h), col, look)
    for k in range(4):
        stroke_line(ctx, [(w * 0.5, h * 0.1), (w * (0.1 + k * 0.27), h - 2)], look.col("#8A8470"), 0.8)


def wreck(ctx, w, h, look=DECO, col="#5A4A3E"):
    hull = poly([(4, h * 0.5), (w * 0.55, h * 0.3), (w * 0.92, h * 0.12), (w - 4, h * 0.4), (w * 0.88, h - 2),
                 (w * 0.1, h - 2)])
    shape(ctx, hull, (0, 0, w, h), col, look, hi=0.2)
    for k in range(6):
        y = h * (0.5 + k * 0.08)
        stroke_line(ctx, [(w * 0.06, y + 2), (w * 0.9, y - h * 0.18 + k * 2)], look.col(darker(col, 0.3)), 1.4)
    for x in (0.3, 0.5, 0.7):
        shape(ctx, oval(w * x, h * (0.62 - x * 0.2), 6, 6), (0, 0, w, h), "#22303A", look)
    shape(ctx, poly([(w * 0.4, h * 0.5), (w * 0.52, h * 0.62), (w * 0.44, h * 0.84), (w * 0.3, h * 0.7)]),
          (0, 0, w, h), "#1E2A32", look)
    outlined_line(ctx, [(w * 0.6, h * 0.28), (w * 0.72, 2)], "#5A4A3E", 5, look)
    weed(ctx, w * 0.3, h, look, "#3F7A5A", 3, 17)


def half_barrel(ctx, w, h, look=DECO, col="#7A5A3A"):
    shape(ctx, lambda c: c.rectangle(4, h * 0.2, w - 8, h * 0.8 - 2), (0, 0, w, h), col, look)
    shape(ctx, oval(w / 2, h * 0.2, w / 2 - 4, h * 0.12), (0, 0, w, h), darker(col, 0.4), look)
    for y in (0.45, 0.75):
        stroke_line(ctx, [(5, h * y), (w - 5, h * y)], look.col("#4A4440"), 2.4)
    ctx.rectangle(0, h - 6, w, 6)
    set_col(ctx, look.col("#3E5755"))
    ctx.fill()


def arch(ctx, w, h, look=DECO, col="#8A8278"):
    p = lambda c: (c.move_to(2, h - 2), c.curve_to(w * 0.02, h * 0.2, w * 0.3, 2, w * 0.55, h * 0.08),
                   c.curve_to(w * 0.85, h * 0.12, w - 4, h * 0.4, w - 2, h - 2), c.line_to(w * 0.72, h - 2),
                   c.curve_to(w * 0.7, h * 0.5, w * 0.4, h * 0.45, w * 0.34, h - 2), c.close_path())
    shape(ctx, p, (0, 0, w, h), col, look, hi=0.25, lo=0.35)
    for k in range(4):
        stroke_line(ctx, [(w * 0.05, h * (0.3 + k * 0.15)), (w * 0.3, h * (0.28 + k * 0.15))],
                    look.col(darker(col, 0.25)), 1.2)


def stack(ctx, w, h, look=DECO, col="#8A8278", seed=18):
    shape(ctx, poly([(4, h - 2), (w * 0.2, h * 0.2), (w * 0.45, 2), (w * 0.75, h * 0.15), (w - 4, h - 2)]),
          (0, 0, w, h), col, look, hi=0.25, lo=0.35)
    for k in range(4):
        stroke_line(ctx, [(w * 0.15, h * (0.35 + k * 0.16)), (w * 0.85, h * (0.33 + k * 0.16))],
                    look.col(darker(col, 0.22)), 1.2)
    ctx.rectangle(0, h - 5, w, 5)
    set_col(ctx, look.col("#E6F6FC"))
    ctx.fill()


def tidepool(ctx, w, h, look=DECO, rock="#8A8278", water="#4AA7C2"):
    shape(ctx, blob(w / 2, h * 0.55, w * 0.48, h * 0.42, 19, 12, 0.08), (0, 0, w, h), rock, look)
    shape(ctx, oval(w / 2, h * 0.55, w * 0.36, h * 0.24), (0, 0, w, h), water, look, hi=0.4)
    from props import starfish
    ctx.save()
    ctx.translate(w * 0.3, h * 0.38)
    starfish(ctx, 18, 16, look, "#F08A5A")
    ctx.restore()
    ellipse(ctx, w * 0.66, h * 0.55, 5, 3)
    set_col(ctx, look.col("#F28AB0"))
    ctx.fill()


def fern(ctx, w, h, look=DECO, col="#6A9A4A"):
    for i, a in enumerate((-2.3, -1.9, -1.57, -1.2, -0.85)):
        L = h * (0.75 if i == 2 else 0.6)
        x1, y1 = w / 2 + math.cos(a) * L, h - 2 + math.sin(a) * L
        outlined_line(ctx, [(w / 2, h - 2), (x1, y1)], col, 2, look)
        for k in range(1, 6):
            t = k / 6.0
            px, py = w / 2 + (x1 - w / 2) * t, h - 2 + (y1 - h + 2) * t
            stroke_line(ctx, [(px, py), (px - 5 * (1 - t), py - 3)], look.col(lighter(col, 0.2)), 1.6)
            stroke_line(ctx, [(px, py), (px + 5 * (1 - t), py - 3)], look.col(lighter(col, 0.2)), 1.6)


def puddle(ctx, w, h, look=DECO, col="#7A8A96", sky="#C9A0A0"):
    shape(ctx, blob(w / 2, h / 2, w * 0.48, h * 0.4, 21, 10, 0.12), (0, 0, w, h), col, look)
    ctx.rectangle(w * 0.25, h * 0.4, w * 0.4, 2)
    set_col(ctx, look.col(sky))
    ctx.fill()


def volcano(ctx, w, h, look=DECO, col="#5A4E56", smoke="#9A9098"):
    for i, (x, y, r) in enumerate(((0.52, 0.22, 0.1), (0.58, 0.12, 0.08), (0.64, 0.04, 0.06))):
        ellipse(ctx, w * x, h * y + 6, w * r, w * r * 0.7)
        set_col(ctx, look.col(lighter(smoke, 0.1 * i)))
        ctx.fill()
    shape(ctx, poly([(2, h - 2), (w * 0.42, h * 0.3), (w * 0.5, h * 0.34), (w * 0.58, h * 0.28), (w - 2, h - 2)]),
          (0, 0, w, h), col, look, hi=0.25, lo=0.3)
    stroke_line(ctx, [(w * 0.5, h * 0.34), (w * 0.46, h * 0.6), (w * 0.5, h * 0.8)], look.col("#E8703A"), 2.4)
