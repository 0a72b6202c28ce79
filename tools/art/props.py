"""Scenery of the levels: softer, less saturated pieces with a thin outline
tinted from their own colour (the `DECO` look). Each drawer fills its w x h
box; things that stand on the ground stand on the box's bottom edge."""

import math
import random

import sprites
from artlib import ellipse, rrect, set_col, star
from worldkit import DECO, blob, darker, flat, lighter, oval, outlined_line, poly, shape, stroke_line


def cloud(ctx, w, h, look=DECO, col="#FFFFFF", shade="#D5EAF5", seed=1):
    """Round puffs on a flat, shaded base: lit from the upper left."""
    rnd = random.Random(seed)
    n = max(3, int(w / 34))
    puffs = []
    for i in range(n):
        x = w * (0.16 + 0.68 * i / (n - 1))
        edge = 0 < i < n - 1
        r = h * rnd.uniform(0.3, 0.42) * (1.15 if edge else 0.8)
        puffs.append((x, h - r - 3, r))
    base = lambda c: (rrect(c, w * 0.06, h * 0.5, w * 0.88, h * 0.5 - 2, h * 0.25))
    flat(ctx, base, shade)
    for x, y, r in puffs:
        flat(ctx, oval(x + 1.5, y + 1.5, r, r), shade)
    for x, y, r in puffs:
        flat(ctx, oval(x - 1, y - 1, r * 0.94, r * 0.94), col)
    flat(ctx, lambda c: rrect(c, w * 0.1, h * 0.52, w * 0.78, h * 0.28, h * 0.14), col)


def pebbles(ctx, w, h, look=DECO, cols=("#B9A68A", "#9C8C78", "#D8CCB8"), seed=2):
    rnd = random.Random(seed)
    for i in range(4):
        x, r = w * (0.15 + 0.23 * i), h * rnd.uniform(0.25, 0.42)
        shape(ctx, oval(x, h - r - 1, r * 1.3, r), (0, 0, w, h), rnd.choice(cols), look)


def shell(ctx, w, h, look=DECO, col="#F8D8C4"):
    cx, cy = w / 2, h - 3
    p = lambda c: (c.move_to(cx - w * 0.42, cy), c.arc(cx, cy, w * 0.42, math.pi, 2 * math.pi), c.close_path())
    shape(ctx, p, (0, 0, w, h), col, look)
    for k in range(-2, 3):
        stroke_line(ctx, [(cx, cy), (cx + k * w * 0.15, cy - h * 0.55)], darker(col, 0.3), 0.9)


def strand(ctx, w, h, look=DECO, col="#5E8A4A"):
    outlined_line(ctx, [(2, h * 0.7), (w * 0.3, h * 0.2), (w * 0.6, h * 0.9), (w - 2, h * 0.4)], col, 2.4, look, True)


def rock(ctx, w, h, look=DECO, col="#9A9088", seed=3, n=3, wet=None):
    rnd = random.Random(seed)
    for i in range(n):
        rx = w * (0.42 if i == 0 else rnd.uniform(0.18, 0.3))
        ry = h * (0.46 if i == 0 else rnd.uniform(0.3, 0.42))
        cx = w / 2 if i == 0 else rnd.choice([rx + 2, w - rx - 2])
        cy = h - ry - 1
        shape(ctx, blob(cx, cy, rx, ry, seed + i, 9, 0.16, True), (cx - rx, cy - ry, cx + rx, cy + ry),
              lighter(col, 0.06 * i), look, hi=0.3, lo=0.35)
    if wet:
        ctx.rectangle(0, h - 5, w, 5)
        set_col(ctx, look.col(wet))
        ctx.fill()


def buoy_marker(ctx, w, h, look=DECO):
    shape(ctx, poly([(w * 0.2, h * 0.75), (w * 0.35, h * 0.1), (w * 0.65, h * 0.1), (w * 0.8, h * 0.75)]),
          (0, 0, w, h), "#E0503A", look)
    ctx.rectangle(w * 0.27, h * 0.38, w * 0.46, h * 0.14)
    set_col(ctx, look.col("#F4F1EA"))
    ctx.fill()
    shape(ctx, oval(w / 2, h * 0.8, w * 0.48, h * 0.12), (0, 0, w, h), "#2F7FA8", look)


def boat(ctx, w, h, look=DECO, hull="#F2EDE2", trim="#3F7FBF", sail=None, cabin=None, seed=4):
    """A boat on the water line at the box bottom: rowing boat, sailing boat
    (sail colour given) or fishing boat (cabin colour given)."""
    wl = h - 4
    hull_p = poly([(2, wl - h * 0.22), (w - 2, wl - h * 0.28), (w * 0.84, wl), (w * 0.12, wl)])
    if sail:
        outlined_line(ctx, [(w * 0.45, wl - h * 0.2), (w * 0.45, 3)], "#8A6A48", 2, look)
        shape(ctx, poly([(w * 0.47, 4), (w * 0.47, wl - h * 0.26), (w * 0.9, wl - h * 0.26)]), (0, 0, w, h), sail, look)
        shape(ctx, poly([(w * 0.43, 10), (w * 0.43, wl - h * 0.26), (w * 0.12, wl - h * 0.26)]), (0, 0, w, h),
              lighter(sail, 0.3), look)
    if cabin:
        shape(ctx, lambda c: c.rectangle(w * 0.5, wl - h * 0.62, w * 0.26, h * 0.36), (0, 0, w, h), cabin, look)
        ctx.rectangle(w * 0.55, wl - h * 0.54, w * 0.07, h * 0.1)
        set_col(ctx, look.col("#BFE6F7"))
        ctx.fill()
        outlined_line(ctx, [(w * 0.3, wl - h * 0.24), (w * 0.3, 2)], "#8A6A48", 2, look)
        outlined_line(ctx, [(w * 0.3, 4), (w * 0.08, wl - h * 0.3)], "#C9C3B0", 1, look)
    shape(ctx, hull_p, (0, 0, w, h), hull, look)
    stroke_line(ctx, [(w * 0.1, wl - h * 0.12), (w * 0.88, wl - h * 0.16)], look.col(trim), max(2, h * 0.06))


def dolphin(ctx, w, h, look=DECO):
    """A dolphin arching out of the water; the water line lies at 3/4 of the
    box, so it stays in the sea where the shore is close."""
    h = h * 0.75
    p = lambda c: (c.move_to(2, h - 2), c.curve_to(w * 0.2, h * 0.1, w * 0.7, -h * 0.05, w - 2, h * 0.6),
                   c.line_to(w * 0.8, h * 0.55), c.curve_to(w * 0.6, h * 0.3, w * 0.3, h * 0.4, w * 0.14, h - 2),
                   c.close_path())
    shape(ctx, p, (0, 0, w, h), "#6E8FA8", look)
    shape(ctx, poly([(w * 0.45, h * 0.2), (w * 0.52, -1), (w * 0.6, h * 0.22)]), (0, 0, w, h), "#5E7F98", look)
    ctx.rectangle(0, h - 4, w, 4)
    set_col(ctx, look.col("#E6F6FC"))
    ctx.fill()


def island(ctx, w, h, look=DECO, land="#7FA27A", sand="#E8D2A0", palms=2, peak=0.0, seed=5):
    rnd = random.Random(seed)
    base = h - 2
    if peak:
        shape(ctx, poly([(w * 0.04, base), (w * 0.42, h * (1 - peak)), (w * 0.5, h * (1 - peak) + 4),
                         (w * 0.58, h * (1 - peak)), (w * 0.96, base)]), (0, 0, w, h), land, look)
    else:
        shape(ctx, blob(w / 2, base, w * 0.46, h * 0.5, seed, 12, 0.12), (0, 0, w, h), land, look)
    flat(ctx, oval(w / 2, base, w * 0.44, 2.5), sand)
    for i in range(palms):
        x = w * (0.3 + 0.4 * i / max(1, palms - 1)) + rnd.uniform(-5, 5)
        ctx.save()
        ctx.translate(x, base - h * 0.25)
        ctx.scale(h / 120.0, h / 120.0)
        sprites.palm(ctx, 0, 0, 80, rnd.uniform(-0.2, 0.25), seed + i)
        ctx.restore()


def gulls(ctx, w, h, look=DECO, col="#5A6470"):
    for x, y, s in ((0.25, 0.5, 1.0), (0.7, 0.35, 0.8)):
        cx, cy, r = w * x, h * y, w * 0.18 * s
        ctx.new_path()
        ctx.move_to(cx - r, cy)
        ctx.curve_to(cx - r * 0.6, cy - r * 0.6, cx - r * 0.2, cy - r * 0.4, cx, cy + r * 0.1)
        ctx.curve_to(cx + r * 0.2, cy - r * 0.4, cx + r * 0.6, cy - r * 0.6, cx + r, cy)
        set_col(ctx, look.col(col))
        ctx.set_line_width(2)
        ctx.stroke()


def starfish(ctx, w, h, look=DECO, col="#F08A5A"):
    r = min(w, h) / 2 - 2
    shape(ctx, lambda c: star(c, w / 2, h / 2 + 1, r, r * 0.45, 5, -math.pi / 2 + 0.2), (0, 0, w, h), col, look)
    for i in range(5):
        a = 0.2 - math.pi / 2 + i * 2 * math.pi / 5
        ellipse(ctx, w / 2 + math.cos(a) * r * 0.45, h / 2 + 1 + math.sin(a) * r * 0.45, 1.2, 1.2)
        set_col(ctx, look.col("#FFE0B8"))
        ctx.fill()


def conch(ctx, w, h, look=DECO, col="#F2C2A0"):
    shape(ctx, poly([(2, h * 0.7), (w * 0.3, h * 0.1), (w * 0.7, h * 0.2), (w - 2, h * 0.55), (w * 0.6, h - 2),
                     (w * 0.2, h - 2)]), (0, 0, w, h), col, look)
    shape(ctx, oval(w * 0.42, h * 0.62, w * 0.18, h * 0.18), (0, 0, w, h), "#F8A8A0", look)


def driftwood(ctx, w, h, look=DECO, col="#B0967A"):
    shape(ctx, poly([(2, h * 0.55), (w * 0.3, h * 0.35), (w - 4, h * 0.3), (w - 2, h * 0.6), (w * 0.4, h - 2),
                     (4, h - 3)]), (0, 0, w, h), col, look)
    outlined_line(ctx, [(w * 0.3, h * 0.4), (w * 0.36, 2)], col, 2.4, look)
    stroke_line(ctx, [(w * 0.1, h * 0.7), (w * 0.8, h * 0.5)], darker(col, 0.2), 1)


def grass(ctx, w, h, look=DECO, col="#7FA85A", blades=9, seed=6, seeds=False):
    rnd = random.Random(seed)
    for i in range(blades):
        x0 = w * 0.5 + rnd.uniform(-w * 0.16, w * 0.16)
        x1 = x0 + rnd.uniform(-w * 0.42, w * 0.42)
        y1 = rnd.uniform(2, h * 0.5)
        c = lighter(col, rnd.uniform(-0.1, 0.25)) if i % 2 else darker(col, 0.15)
        bw = max(2.5, w * 0.035)
        ctx.new_path()
        ctx.move_to(x0 - bw, h - 1)
        ctx.curve_to(x0 - bw * 0.5, h * 0.6, x1 - 1, y1 + h * 0.2, x1, y1)
        ctx.curve_to(x1 + 1.5, y1 + h * 0.2, x0 + bw * 0.6, h * 0.6, x0 + bw, h - 1)
        ctx.close_path()
        set_col(ctx, look.col(c))
        ctx.fill_preserve()
        set_col(ctx, look.line(c))
        ctx.set_line_width(0.8)
        ctx.stroke()
        if seeds and i % 3 == 0:
            shape(ctx, oval(x1, y1 + 4, 2.2, 5, 0.2), (0, 0, w, h), "#D9B86A", look)


def sandcastle(ctx, w, h, look=DECO, col="#E6C58C"):
    shape(ctx, lambda c: c.rectangle(w * 0.12, h * 0.5, w * 0.76, h * 0.5 - 2), (0, 0, w, h), col, look)
    for x in (0.12, 0.62):
        shape(ctx, lambda c, x=x: c.rectangle(w * x, h * 0.22, w * 0.26, h * 0.3), (0, 0, w, h), col, look)
        for k in range(3):
            ctx.rectangle(w * x + k * w * 0.09, h * 0.16, w * 0.06, h * 0.08)
            set_col(ctx, look.col(col))
            ctx.fill()
    outlined_line(ctx, [(w * 0.25, h * 0.22), (w * 0.25, 2)], "#8A6A48", 1, look)
    shape(ctx, poly([(w * 0.26, 2), (w * 0.44, 5), (w * 0.26, 9)]), (0, 0, w, h), "#E0503A", look)
    shape(ctx, lambda c: (c.move_to(w * 0.42, h - 2), c.arc(w * 0.5, h - 2, w * 0.08, math.pi, 0), c.close_path()),
          (0, 0, w, h), darker(col, 0.4), look)


def bush(ctx, w, h, look=DECO, col="#5FA05A", flower="#F28AB0", seed=7):
    rnd = random.Random(seed)
    for i in range(6):
        x, y, r = w * rnd.uniform(0.2, 0.8), h * rnd.uniform(0.35, 0.75), w * rnd.uniform(0.16, 0.26)
        shape(ctx, blob(x, y, r, r * 0.8, seed + i, 8, 0.2), (x - r, y - r, x + r, y + r),
              lighter(col, 0.1 * (i % 3)), look)
    for i in range(7):
        x, y = w * rnd.uniform(0.3, 0.7), h * rnd.uniform(0.4, 0.68)
        star(ctx, x, y, 4.5, 2, 5)
        set_col(ctx, look.col(flower))
        ctx.fill()
        ellipse(ctx, x, y, 1.3, 1.3)
        set_col(ctx, look.col("#FFF3B0"))
        ctx.fill()


def palm(ctx, w, h, look=DECO, lean=0.15, seed=8):
    ctx.save()
    sprites.palm(ctx, w * 0.4, h - 2, h * 0.72, lean, seed)
    ctx.restore()


def pier(ctx, w, h, look=DECO, wood="#8A6A4E", posts=5, deck_y=0.45):
    dy = h * deck_y
    for i in range(posts):
        x = 6 + i * (w - 16) / (posts - 1)
        shape(ctx, lambda c, x=x: c.rectangle(x, dy, 8, h - dy - 2), (0, 0, w, h), darker(wood, 0.15), look)
    shape(ctx, lambda c: c.rectangle(0, dy - 8, w, 10), (0, 0, w, h), wood, look)
    for i in range(posts * 2):
        x = 4 + i * (w - 8) / (posts * 2 - 1)
        outlined_line(ctx, [(x, dy - 8), (x, dy - 24)], wood, 2.2, look)
    stroke_line(ctx, [(0, dy - 20), (w, dy - 20)], look.col(wood), 3)


def lighthouse(ctx, w, h, look=DECO, beam=False):
    if beam:
        ctx.new_path()
        ctx.move_to(w / 2, h * 0.12)
        ctx.line_to(w, 0)
        ctx.line_to(w, h * 0.22)
        ctx.close_path()
        set_col(ctx, look.col("#FFF3B0"), 0.35)
        ctx.fill()
    shape(ctx, poly([(w * 0.3, h - 12), (w * 0.4, h * 0.2), (w * 0.6, h * 0.2), (w * 0.7, h - 12)]), (0, 0, w, h),
          "#F2EDE2", look)
    for k in (0.35, 0.6):
        ctx.rectangle(w * 0.3, h * k, w * 0.4, h * 0.09)
        set_col(ctx, look.col("#D9534F"))
        ctx.fill()
    shape(ctx, lambda c: c.rectangle(w * 0.36, h * 0.1, w * 0.28, h * 0.1), (0, 0, w, h), "#FFF3B0", look)
    shape(ctx, poly([(w * 0.32, h * 0.1), (w * 0.5, 2), (w * 0.68, h * 0.1)]), (0, 0, w, h), "#C24A3A", look)
    shape(ctx, blob(w / 2, h - 6, w * 0.48, 8, 9, 8, 0.2, True), (0, 0, w, h), "#7E7A74", look)


def hut(ctx, w, h, look=DECO, wall="#C9A070", roof="#A8553A", stilts=True):
    base = h * 0.62 if stilts else h - 2
    if stilts:
        for x in (0.15, 0.45, 0.8):
            shape(ctx, lambda c, x=x: c.rectangle(w * x, base, 6, h - base - 2), (0, 0, w, h), "#7A5A40", look)
    shape(ctx, lambda c: c.rectangle(w * 0.1, h * 0.3, w * 0.78, base - h * 0.3), (0, 0, w, h), wall, look)
    shape(ctx, poly([(w * 0.02, h * 0.34), (w * 0.5, h * 0.04), (w * 0.98, h * 0.34)]), (0, 0, w, h), roof, look)
    shape(ctx, lambda c: c.rectangle(w * 0.22, h * 0.4, w * 0.16, h * 0.14), (0, 0, w, h), "#4A6A80", look)
    shape(ctx, lambda c: c.rectangle(w * 0.56, h * 0.4, w * 0.14, base - h * 0.4), (0, 0, w, h), "#6B4A30", look)


def pots(ctx, w, h, look=DECO, col="#8A6A4E"):
    for i, (x, y) in enumerate(((0.05, 0.4), (0.5, 0.4), (0.27, 0.0))):
        shape(ctx, lambda c, x=x, y=y: rrect(c, w * x, h * y + 2, w * 0.45, h * 0.55, 4), (0, 0, w, h), col, look)
        for k in range(3):
            stroke_line(ctx, [(w * x + 3 + k * w * 0.13, h * y + 3), (w * x + 3 + k * w * 0.13, h * y + h * 0.55)],
                        darker(col, 0.3), 1)


def coil(ctx, w, h, look=DECO, col="#C9A86A"):
    for k in range(3):
        shape(ctx, oval(w / 2, h * 0.62 - k * 3, w * (0.46 - k * 0.1), h * (0.36 - k * 0.06)), (0, 0, w, h), col, look)
    ellipse(ctx, w / 2, h * 0.5, w * 0.1, h * 0.1)
    set_col(ctx, look.col(darker(col, 0.5)))
    ctx.fill()


def bollard(ctx, w, h, look=DECO, col="#3E4A55", rope=True):
    shape(ctx, lambda c: rrect(c, w * 0.2, h * 0.2, w * 0.6, h * 0.8 - 2, 4), (0, 0, w, h), col, look)
    shape(ctx, oval(w / 2, h * 0.2, w * 0.42, h * 0.08), (0, 0, w, h), lighter(col, 0.2), look)
    if rope:
        for k in range(3):
            outlined_line(ctx, [(w * 0.16, h * (0.42 + k * 0.08)), (w * 0.84, h * (0.38 + k * 0.08))], "#C9A86A",
                          2.4, look)


def dinghy(ctx, w, h, look=DECO, col="#D9534F"):
    shape(ctx, lambda c: (c.move_to(2, h - 2), c.curve_to(w * 0.1, 2, w * 0.9, 2, w - 2, h - 2), c.close_path()),
          (0, 0, w, h), col, look)
    stroke_line(ctx, [(w * 0.1, h * 0.6), (w * 0.9, h * 0.6)], look.col("#F4F1EA"), 2)


def netpile(ctx, w, h, look=DECO, col="#6E8F86"):
    b = blob(w / 2, h * 0.6, w * 0.48, h * 0.4, 13, 12, 0.15, True)
    shape(ctx, b, (0, 0, w, h), col, look)
    ctx.save()
    ctx.new_path()
    b(ctx)
    ctx.clip()
    for k in range(-4, 20):
        stroke_line(ctx, [(k * 7, 0), (k * 7 + h, h)], lighter(col, 0.35), 0.8)
        stroke_line(ctx, [(k * 7, h), (k * 7 + h, 0)], lighter(col, 0.35), 0.8)
    ctx.restore()
    for x in (0.2, 0.5, 0.8):
        shape(ctx, oval(w * x, h * 0.55, 3.5, 3.5), (0, 0, w, h), "#E8802E", look)


def anchor(ctx, w, h, look=DECO, col="#5E6A72"):
    outlined_line(ctx, [(w / 2, h * 0.14), (w / 2, h - 6)], col, 4, look)
    outlined_line(ctx, [(w * 0.22, h * 0.3), (w * 0.78, h * 0.3)], col, 3, look)
    ctx.new_path()
    ctx.arc(w / 2, h * 0.55, w * 0.4, 0.15, math.pi - 0.15)
    set_col(ctx, look.line(col))
    ctx.set_line_width(6.5)
    ctx.stroke_preserve()
    set_col(ctx, look.col(col))
    ctx.set_line_width(4)
    ctx.stroke()
    ellipse(ctx, w / 2, h * 0.1, w * 0.1, w * 0.1)
    set_col(ctx, look.line(col))
    ctx.set_line_width(3)
    ctx.stroke()


def crates(ctx, w, h, look=DECO, col="#A07A50"):
    for x, y, s in ((0.02, 0.45, 0.5), (0.5, 0.45, 0.48), (0.22, 0.02, 0.5)):
        shape(ctx, lambda c, x=x, y=y, s=s: c.rectangle(w * x, h * y + 1, w * s - 2, h * 0.53),
              (0, 0, w, h), col, look)
        stroke_line(ctx, [(w * x + 2, h * y + 3), (w * (x + s) - 4, h * (y + 0.52))], darker(col, 0.3), 2)


def sun(ctx, w, h, look=DECO, col="#FFE9A8", glow="#FFC98A"):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    for k, t in ((1.0, 0.0), (0.8, 0.5), (0.6, 1.0)):
        ellipse(ctx, cx, cy, r * k, r * k)
        set_col(ctx, look.col(glow if t < 1 else col), 1.0)
        ctx.fill()
    ellipse(ctx, cx, cy, r * 0.6, r * 0.6)
    set_col(ctx, look.col(lighter(col, 0.4)))
    ctx.fill()


def moon(ctx, w, h, look=DECO):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 1
    ellipse(ctx, cx, cy, r, r)
    set_col(ctx, "#3E5080")
    ctx.fill()
    ellipse(ctx, cx, cy, r * 0.72, r * 0.72)
    set_col(ctx, "#F6EFC8")
    ctx.fill()
    for x, y, s in ((-0.25, -0.2, 0.14), (0.2, 0.15, 0.1), (-0.05, 0.3, 0.08)):
        ellipse(ctx, cx + x * r, cy + y * r, s * r, s * r)
        set_col(ctx, "#E2D8A8")
        ctx.fill()


def stars(ctx, w, h, look=DECO, seed=9):
    rnd = random.Random(seed)
    for i in range(6):
        x, y, r = rnd.uniform(6, w - 6), rnd.uniform(6, h - 6), rnd.uniform(2.5, 4.5)
        star(ctx, x, y, r, r * 0.35, 4, 0)
        set_col(ctx, "#F6EFC8" if i % 2 else "#CAD6F6")
        ctx.fill()
