"""Soft background scenery shared by the full-screen pictures."""

import math
import random

from artlib import PAL, ellipse, hexc, rrect, set_col, star, vgrad


def sky(ctx, w, h, top, low, y0=0):
    ctx.rectangle(0, y0, w, h)
    vgrad(ctx, y0, y0 + h, [(0, top), (1, low)])
    ctx.fill()


def sun(ctx, x, y, r, col="#FFF6C8", glow="#FFE9A0"):
    for k, a in ((3.0, 0.10), (2.0, 0.16), (1.45, 0.25)):
        ellipse(ctx, x, y, r * k, r * k)
        set_col(ctx, glow, a)
        ctx.fill()
    ellipse(ctx, x, y, r, r)
    set_col(ctx, col)
    ctx.fill()


def cloud(ctx, x, y, s, alpha=0.95):
    set_col(ctx, "#FFFFFF", alpha)
    for dx, dy, r in ((-30, 4, 16), (-12, -8, 20), (10, -12, 24), (32, -2, 18), (48, 6, 12), (0, 6, 20)):
        ellipse(ctx, x + dx * s, y + dy * s, r * s, r * s * 0.85)
        ctx.fill()
    set_col(ctx, "#D6ECF7", 0.7)
    ctx.rectangle(x - 42 * s, y + 6 * s, 96 * s, 8 * s)
    ctx.fill()


def sea(ctx, w, y0, y1, seed=11, deep=PAL["sea_deep"], light=PAL["sea"]):
    rnd = random.Random(seed)
    ctx.rectangle(0, y0, w, y1 - y0)
    vgrad(ctx, y0, y1, [(0, deep), (1, light)])
    ctx.fill()
    # sparkles and ripples
    for i in range(int(w / 9)):
        x = rnd.uniform(0, w)
        y = y0 + (y1 - y0) * rnd.random() ** 1.6
        L = rnd.uniform(6, 22) * (0.4 + (y - y0) / max(1, y1 - y0))
        set_col(ctx, "#FFFFFF", rnd.uniform(0.18, 0.42))
        ctx.rectangle(x, y, L, 1.3)
        ctx.fill()


def foam_line(ctx, w, y, amp=4.0, seed=12):
    rnd = random.Random(seed)
    ctx.new_path()
    ctx.move_to(0, y)
    x = 0
    while x < w + 30:
        nx = x + rnd.uniform(22, 40)
        ctx.curve_to(x + (nx - x) * 0.3, y - amp, x + (nx - x) * 0.7, y + amp, nx, y)
        x = nx
    ctx.line_to(w + 30, y + 14)
    ctx.line_to(0, y + 14)
    ctx.close_path()
    set_col(ctx, PAL["foam"], 0.95)
    ctx.fill()


def sand(ctx, w, y0, y1, seed=13, top=PAL["sand"], low=PAL["sand_dark"], speckles=True):
    rnd = random.Random(seed)
    ctx.new_path()
    ctx.move_to(0, y0)
    x = 0
    while x < w + 40:
        nx = x + rnd.uniform(60, 120)
        ctx.curve_to(x + 20, y0 - 5, nx - 20, y0 + 5, nx, y0 + rnd.uniform(-3, 3))
        x = nx
    ctx.line_to(w + 40, y1)
    ctx.line_to(0, y1)
    ctx.close_path()
    vgrad(ctx, y0, y1, [(0, top), (1, low)])
    ctx.fill()
    # wet band
    ctx.rectangle(0, y0, w, 10)
    vgrad(ctx, y0, y0 + 10, [(0, "#C9A46A", 0.45), (1, "#C9A46A", 0.0)])
    ctx.fill()
    if speckles:
        for i in range(int(w * (y1 - y0) / 90)):
            x = rnd.uniform(0, w)
            y = rnd.uniform(y0 + 6, y1)
            set_col(ctx, "#B88A4E" if rnd.random() < 0.6 else "#FFF3D6", rnd.uniform(0.3, 0.6))
            ellipse(ctx, x, y, rnd.uniform(0.6, 1.4), rnd.uniform(0.5, 1.0))
            ctx.fill()


def shells(ctx, pts, seed=21):
    rnd = random.Random(seed)
    for (x, y) in pts:
        s = rnd.uniform(3.5, 6)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rnd.uniform(-0.6, 0.6))
        ctx.new_path()
        ctx.move_to(0, s * 0.5)
        ctx.arc(0, s * 0.5, s, math.pi, 2 * math.pi)
        ctx.close_path()
        set_col(ctx, rnd.choice(["#FFE2D2", "#FFD6A8", "#F8F1E4"]))
        ctx.fill_preserve()
        set_col(ctx, "#B0805A", 0.9)
        ctx.set_line_width(0.8)
        ctx.stroke()
        for k in range(-2, 3):
            ctx.move_to(0, s * 0.5)
            ctx.line_to(k * s * 0.4, -s * 0.35)
        ctx.stroke()
        ctx.restore()


def starfish(ctx, x, y, r, col="#FF9F5A", rot=0.2):
    star(ctx, x, y, r, r * 0.45, 5, rot)
    set_col(ctx, col)
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"], 0.8)
    ctx.set_line_width(max(0.8, r * 0.1))
    ctx.stroke()
    set_col(ctx, "#FFE0B8", 0.8)
    for i in range(5):
        a = rot - math.pi / 2 + i * 2 * math.pi / 5
        ellipse(ctx, x + math.cos(a) * r * 0.45, y + math.sin(a) * r * 0.45, r * 0.08, r * 0.08)
        ctx.fill()


def confetti(ctx, w, h, n, seed=31, y0=0):
    rnd = random.Random(seed)
    cols = ["#FF6B6B", "#FFD93D", "#6BCB77", "#4D96FF", "#FF9F45", "#FFFFFF"]
    for i in range(n):
        x, y = rnd.uniform(0, w), rnd.uniform(y0, y0 + h)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rnd.uniform(0, math.pi))
        set_col(ctx, rnd.choice(cols), 0.9)
        ctx.rectangle(-3, -1.5, 6, 3)
        ctx.fill()
        ctx.restore()


def beach(ctx, w, h, horizon=200, shore=290, seed=1, sun_at=(520, 70), clouds=True):
    """Day beach: sky, sun, clouds, sea with foam, sand."""
    sky(ctx, w, horizon + 2, PAL["sky_top"], PAL["sky_low"])
    if sun_at:
        sun(ctx, sun_at[0], sun_at[1], 26)
    if clouds:
        rnd = random.Random(seed)
        for i in range(4):
            cloud(ctx, rnd.uniform(30, w - 30), rnd.uniform(30, horizon - 60), rnd.uniform(0.5, 0.9), 0.85)
    sea(ctx, w, horizon, shore + 6, seed + 1)
    foam_line(ctx, w, shore - 2, 3.5, seed + 2)
    sand(ctx, w, shore + 6, h, seed + 3)
