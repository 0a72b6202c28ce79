"""Characters and objects drawn as vector shapes, shared by every picture.

Each function draws into a cairo context around a given point at a given
scale, so the same crab, treasure and food appear on the menu, the help
pages, the game screens and (later) the levels.
"""

import math
import random

from artlib import (PAL, ellipse, fill_outlined, hexc, lgrad, rgrad, rrect,
                    set_col, shadow_oval, sparkle, star, vgrad)

OUT = PAL["outline"]

# ------------------------------------------------------------------ crab

CRAB_COLOURS = {
    "day": {"body": PAL["crab"], "hi": PAL["crab_hi"], "dark": PAL["crab_dark"], "belly": PAL["cream"]},
    "moon": {"body": "#6F5BC9", "hi": "#A596F0", "dark": "#47398F", "belly": "#E8E4FF"},
}


def _leg(ctx, x0, y0, dx, dy, s, col):
    ctx.new_path()
    ctx.move_to(x0, y0)
    ctx.line_to(x0 + dx * 0.55, y0 + dy * 0.35 - 6 * s)
    ctx.line_to(x0 + dx, y0 + dy)
    set_col(ctx, OUT)
    ctx.set_line_width(7.0 * s)
    ctx.stroke_preserve()
    set_col(ctx, col)
    ctx.set_line_width(3.6 * s)
    ctx.stroke()


def _claw(ctx, cx, cy, s, side, raised, c):
    """One claw: an arm from the body and a pincer at (cx, cy)."""
    # pincer
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(side, 1)
    ctx.rotate(-0.5 if raised else 0.25)
    ctx.new_path()
    ctx.move_to(-2 * s, 10 * s)
    ctx.curve_to(-16 * s, 6 * s, -16 * s, -16 * s, 0, -18 * s)
    ctx.curve_to(10 * s, -19 * s, 16 * s, -12 * s, 14 * s, -6 * s)
    ctx.line_to(3 * s, -4 * s)
    ctx.line_to(15 * s, 0 * s)
    ctx.curve_to(14 * s, 8 * s, 8 * s, 12 * s, -2 * s, 10 * s)
    ctx.close_path()
    fill_outlined(ctx, lambda: rgrad(ctx, -4 * s, -8 * s, 1 * s, 22 * s,
                                     [(0, c["hi"]), (0.6, c["body"]), (1, c["dark"])]), OUT, 2.0 * s)
    set_col(ctx, "#FFFFFF", 0.55)
    ellipse(ctx, -5 * s, -10 * s, 3.2 * s, 2.0 * s, -0.6)
    ctx.fill()
    ctx.restore()


def crab(ctx, x, y, s=1.0, mood="happy", colours="day", claws_up=True, look=0.0, shadow=True):
    """The crab, centred on its body at (x, y); about 110*s wide, 80*s tall.

    mood: 'happy', 'worried' or 'sad'; look: -1..1 moves the pupils sideways.
    """
    c = CRAB_COLOURS[colours]
    ctx.save()
    ctx.translate(x, y)
    if shadow:
        shadow_oval(ctx, 0, 26 * s, 48 * s, 7 * s, 0.32)
    # legs (behind the body)
    for side in (-1, 1):
        for i in range(3):
            x0 = side * (18 + i * 7) * s
            _leg(ctx, x0, 6 * s, side * (18 + i * 3) * s, (16 - i * 2) * s, s, c["body"])
    # arms
    for side in (-1, 1):
        ctx.new_path()
        ctx.move_to(side * 24 * s, -2 * s)
        ctx.curve_to(side * 36 * s, -6 * s, side * 40 * s, -14 * s if claws_up else 2 * s,
                     side * 42 * s, -22 * s if claws_up else -4 * s)
        set_col(ctx, OUT)
        ctx.set_line_width(8 * s)
        ctx.stroke_preserve()
        set_col(ctx, c["body"])
        ctx.set_line_width(4.4 * s)
        ctx.stroke()
    # eye stalks
    for side in (-1, 1):
        ctx.new_path()
        ctx.move_to(side * 8 * s, -14 * s)
        ctx.line_to(side * 11 * s, -30 * s)
        set_col(ctx, OUT)
        ctx.set_line_width(6 * s)
        ctx.stroke_preserve()
        set_col(ctx, c["body"])
        ctx.set_line_width(3 * s)
        ctx.stroke()
    # body
    ctx.new_path()
    ctx.move_to(-34 * s, 4 * s)
    ctx.curve_to(-34 * s, -20 * s, -14 * s, -24 * s, 0, -24 * s)
    ctx.curve_to(14 * s, -24 * s, 34 * s, -20 * s, 34 * s, 4 * s)
    ctx.curve_to(34 * s, 18 * s, 16 * s, 22 * s, 0, 22 * s)
    ctx.curve_to(-16 * s, 22 * s, -34 * s, 18 * s, -34 * s, 4 * s)
    ctx.close_path()
    fill_outlined(ctx, lambda: rgrad(ctx, -4 * s, -6 * s, 2 * s, 44 * s,
                                     [(0, c["hi"]), (0.45, c["body"]), (1, c["dark"])],
                                     fx=-12 * s, fy=-16 * s), OUT, 2.2 * s)
    # belly band
    ctx.new_path()
    ctx.move_to(-24 * s, 10 * s)
    ctx.curve_to(-12 * s, 19 * s, 12 * s, 19 * s, 24 * s, 10 * s)
    ctx.curve_to(12 * s, 14 * s, -12 * s, 14 * s, -24 * s, 10 * s)
    set_col(ctx, c["belly"], 0.85)
    ctx.fill()
    # shell spots
    set_col(ctx, c["dark"], 0.45)
    for (sx, sy, r) in ((-18, -8, 2.6), (16, -10, 2.2), (22, 0, 1.8), (-24, 2, 1.6)):
        ellipse(ctx, sx * s, sy * s, r * s, r * 0.8 * s)
        ctx.fill()
    # rim light
    set_col(ctx, "#FFFFFF", 0.35)
    ellipse(ctx, -14 * s, -15 * s, 9 * s, 3.5 * s, -0.35)
    ctx.fill()
    # eyes
    for side in (-1, 1):
        ex, ey = side * 11 * s, -32 * s
        ellipse(ctx, ex, ey, 6.5 * s, 7.5 * s)
        fill_outlined(ctx, "#FFFFFF", OUT, 1.8 * s)
        px = ex + look * 2.2 * s
        py = ey + (1.5 if mood == "sad" else 0.5) * s
        ellipse(ctx, px, py, 3.4 * s, 4.2 * s)
        set_col(ctx, "#1A0E08")
        ctx.fill()
        ellipse(ctx, px - 1.2 * s, py - 1.6 * s, 1.2 * s, 1.3 * s)
        set_col(ctx, "#FFFFFF")
        ctx.fill()
        if mood in ("worried", "sad"):
            ctx.new_path()
            ctx.move_to(ex - side * 6 * s, ey - 11 * s)
            ctx.line_to(ex + side * 4 * s, ey - 8 * s - (2 if mood == "sad" else 0) * s)
            set_col(ctx, OUT)
            ctx.set_line_width(1.8 * s)
            ctx.stroke()
    # mouth
    ctx.new_path()
    if mood == "happy":
        ctx.move_to(-8 * s, -3 * s)
        ctx.curve_to(-4 * s, 4 * s, 4 * s, 4 * s, 8 * s, -3 * s)
        ctx.close_path()
        set_col(ctx, "#7A1E16")
        ctx.fill_preserve()
        set_col(ctx, OUT)
        ctx.set_line_width(1.6 * s)
        ctx.stroke()
    else:
        ctx.move_to(-6 * s, 2 * s)
        ctx.curve_to(-3 * s, -3 * s, 3 * s, -3 * s, 6 * s, 2 * s)
        set_col(ctx, OUT)
        ctx.set_line_width(1.8 * s)
        ctx.stroke()
    # cheeks
    set_col(ctx, "#FFB4A0", 0.55)
    for side in (-1, 1):
        ellipse(ctx, side * 15 * s, -2 * s, 4 * s, 2.4 * s)
        ctx.fill()
    # claws last, in front
    for side in (-1, 1):
        _claw(ctx, side * 46 * s, (-28 if claws_up else -8) * s, s, side, claws_up, c)
    ctx.restore()


# ------------------------------------------------------------------ treasure

def coin(ctx, x, y, r, tilt=1.0):
    """A gold coin seen slightly from the side (tilt 1 = face on)."""
    ellipse(ctx, x, y, r * tilt, r)
    fill_outlined(ctx, lambda: rgrad(ctx, x - r * 0.3, y - r * 0.4, 0, r * 1.4,
                                     [(0, PAL["gold_hi"]), (0.45, PAL["gold"]), (1, PAL["gold_dark"])]),
                  OUT, max(1.2, r * 0.16))
    ellipse(ctx, x, y, r * tilt * 0.62, r * 0.62)
    set_col(ctx, PAL["gold_dark"], 0.55)
    ctx.set_line_width(max(0.8, r * 0.12))
    ctx.stroke()
    if tilt > 0.6:
        star(ctx, x, y, r * 0.38, r * 0.16, 5)
        set_col(ctx, PAL["gold_hi"], 0.9)
        ctx.fill()


def chest(ctx, x, y, w, open_=True, seed=3):
    """A treasure chest with its base centre at (x, y), w wide."""
    h = w * 0.58
    rnd = random.Random(seed)
    shadow_oval(ctx, x, y - 1, w * 0.55, w * 0.08, 0.35)
    left, top = x - w / 2, y - h
    # back of the open lid
    if open_:
        ctx.new_path()
        ctx.move_to(left + w * 0.04, top + h * 0.05)
        ctx.line_to(left + w * 0.12, top - h * 0.55)
        ctx.line_to(left + w * 0.88, top - h * 0.55)
        ctx.line_to(left + w * 0.96, top + h * 0.05)
        ctx.close_path()
        fill_outlined(ctx, lambda: vgrad(ctx, top - h * 0.55, top, [(0, PAL["wood_dark"]), (1, "#5A3418")]),
                      OUT, w * 0.035)
        # heap of coins
        for i in range(9):
            cx = left + w * (0.18 + 0.64 * rnd.random())
            cy = top + h * (0.05 - 0.25 * rnd.random())
            coin(ctx, cx, cy, w * 0.11, 0.55 + 0.45 * rnd.random())
        for i in range(3):
            sparkle(ctx, left + w * (0.2 + 0.6 * rnd.random()), top - h * (0.1 + 0.4 * rnd.random()),
                    w * 0.07, "#FFFFFF", 0.95)
    # body
    rrect(ctx, left, top + h * 0.05, w, h * 0.95, w * 0.06)
    fill_outlined(ctx, lambda: vgrad(ctx, top, y, [(0, PAL["wood_hi"]), (0.5, PAL["wood"]), (1, PAL["wood_dark"])]),
                  OUT, w * 0.04)
    # planks
    set_col(ctx, PAL["wood_dark"], 0.6)
    ctx.set_line_width(w * 0.018)
    for k in (0.45, 0.72):
        ctx.move_to(left + w * 0.04, top + h * k)
        ctx.line_to(left + w * 0.96, top + h * k)
        ctx.stroke()
    # gold bands and lock
    for bx in (0.16, 0.84):
        ctx.rectangle(left + w * bx - w * 0.05, top + h * 0.05, w * 0.1, h * 0.95)
        fill_outlined(ctx, lambda: lgrad(ctx, left, top, left + w, y, [(0, PAL["gold_hi"]), (1, PAL["gold_dark"])]),
                      OUT, w * 0.02)
    rrect(ctx, x - w * 0.09, top + h * 0.18, w * 0.18, h * 0.3, w * 0.03)
    fill_outlined(ctx, lambda: vgrad(ctx, top, y, [(0, PAL["gold_hi"]), (1, PAL["gold"])]), OUT, w * 0.025)
    ellipse(ctx, x, top + h * 0.31, w * 0.022, w * 0.03)
    set_col(ctx, OUT)
    ctx.fill()
    if not open_:
        rrect(ctx, left - w * 0.02, top - h * 0.25, w * 1.04, h * 0.34, w * 0.08)
        fill_outlined(ctx, lambda: vgrad(ctx, top - h * 0.25, top, [(0, PAL["wood_hi"]), (1, PAL["wood"])]),
                      OUT, w * 0.04)


def coin_stack(ctx, x, y, r, n):
    """A stack of n coins seen from the side, base centre at (x, y)."""
    th = r * 0.32
    for i in range(n):
        cy = y - r * 0.42 - i * th
        ctx.new_path()
        ctx.move_to(x - r, cy)
        ctx.line_to(x - r, cy + th)
        ctx.save()
        ctx.translate(x, cy + th)
        ctx.scale(r, r * 0.42)
        ctx.arc_negative(0, 0, 1, math.pi, 0)
        ctx.restore()
        ctx.line_to(x + r, cy)
        ctx.close_path()
        fill_outlined(ctx, lambda: lgrad(ctx, x - r, 0, x + r, 0,
                                         [(0, PAL["gold_hi"]), (0.4, PAL["gold"]), (1, PAL["gold_dark"])]),
                      OUT, max(1.0, r * 0.12))
    top = y - r * 0.42 - (n - 1) * th
    ellipse(ctx, x, top, r, r * 0.42)
    fill_outlined(ctx, lambda: rgrad(ctx, x - r * 0.3, top - r * 0.1, 0, r * 1.2,
                                     [(0, PAL["gold_hi"]), (0.6, PAL["gold"]), (1, PAL["gold_dark"])]),
                  OUT, max(1.0, r * 0.12))
    ellipse(ctx, x, top, r * 0.6, r * 0.24)
    set_col(ctx, PAL["gold_dark"], 0.5)
    ctx.set_line_width(max(0.7, r * 0.08))
    ctx.stroke()


def coin_pile(ctx, x, y, w, seed=5):
    """Two little stacks of gold coins and a coin leaning on them, base
    centre at (x, y), about w wide."""
    shadow_oval(ctx, x, y - 1, w * 0.5, w * 0.09, 0.35)
    r = w * 0.2
    coin_stack(ctx, x - w * 0.2, y - 1, r, 4)
    coin_stack(ctx, x + w * 0.14, y + 1, r, 2)
    coin(ctx, x + w * 0.3, y - r * 1.05, r * 0.95, 0.8)


# ------------------------------------------------------------------ food and things

def bottle(ctx, x, y, L, angle=-0.35, glass="#8FD9C8", note=True):
    """A glass bottle lying at (x, y) (centre), L long, with a rolled note."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.new_path()
    ctx.move_to(-L * 0.5, -L * 0.17)
    ctx.line_to(L * 0.12, -L * 0.17)
    ctx.curve_to(L * 0.25, -L * 0.17, L * 0.28, -L * 0.07, L * 0.36, -L * 0.07)
    ctx.line_to(L * 0.46, -L * 0.07)
    ctx.line_to(L * 0.46, L * 0.07)
    ctx.line_to(L * 0.36, L * 0.07)
    ctx.curve_to(L * 0.28, L * 0.07, L * 0.25, L * 0.17, L * 0.12, L * 0.17)
    ctx.line_to(-L * 0.5, L * 0.17)
    ctx.close_path()
    fill_outlined(ctx, lambda: vgrad(ctx, -L * 0.17, L * 0.17, [(0, "#D8FFF4"), (0.4, glass), (1, "#4FA393")]),
                  OUT, L * 0.025)
    if note:
        rrect(ctx, -L * 0.36, -L * 0.09, L * 0.42, L * 0.18, L * 0.04)
        fill_outlined(ctx, "#FFF4D8", "#9C7A50", L * 0.015)
        set_col(ctx, "#C9A56B")
        ctx.set_line_width(L * 0.012)
        for k in (-0.04, 0.0, 0.04):
            ctx.move_to(-L * 0.3, L * k)
            ctx.line_to(L * 0.0, L * k)
            ctx.stroke()
        ctx.rectangle(-L * 0.12, -L * 0.1, L * 0.05, L * 0.2)
        set_col(ctx, "#D9534F")
        ctx.fill()
    ctx.rectangle(L * 0.44, -L * 0.085, L * 0.08, L * 0.17)
    fill_outlined(ctx, "#B9825A", OUT, L * 0.02)
    set_col(ctx, "#FFFFFF", 0.6)
    rrect(ctx, -L * 0.44, -L * 0.14, L * 0.5, L * 0.04, L * 0.02)
    ctx.fill()
    ctx.restore()


def palm(ctx, x, y, h, lean=0.18, seed=7, base=False):
    """A palm tree standing at (x, y), h tall. base: a contact shadow and a
    root flare where the trunk meets the ground (for a palm standing on open
    sand in a scene)."""
    rnd = random.Random(seed)
    ctx.save()
    ctx.translate(x, y)
    top = (h * lean, -h)
    if base:
        shadow_oval(ctx, h * 0.03, 0, h * 0.2, h * 0.03, 0.45)
    # trunk segments
    n = 9
    for i in range(n):
        t0, t1 = i / n, (i + 1) / n
        x0, y0 = top[0] * t0 * t0, -h * t0
        x1, y1 = top[0] * t1 * t1, -h * t1
        wdt = h * (0.075 - 0.03 * t0)
        ctx.new_path()
        ctx.move_to(x0 - wdt, y0)
        ctx.line_to(x1 - wdt * 0.9, y1 + 2)
        ctx.line_to(x1 + wdt * 0.9, y1 + 2)
        ctx.line_to(x0 + wdt, y0)
        ctx.close_path()
        fill_outlined(ctx, lambda: lgrad(ctx, x0 - wdt, 0, x0 + wdt, 0,
                                         [(0, "#D9A86A"), (0.6, "#B98449"), (1, "#8A5A2E")]), OUT, h * 0.008 + 0.8)
    if base:
        _palm_roots(ctx, h)
    # fronds
    for k in range(7):
        ang = -math.pi / 2 + (k - 3) * 0.55 + rnd.uniform(-0.1, 0.1)
        L = h * rnd.uniform(0.42, 0.55)
        ctx.save()
        ctx.translate(*top)
        ctx.rotate(ang)
        ctx.new_path()
        ctx.move_to(0, 0)
        ctx.curve_to(L * 0.3, -L * 0.22, L * 0.7, -L * 0.18, L, L * 0.25)
        ctx.curve_to(L * 0.7, L * 0.02, L * 0.3, L * 0.1, 0, 0)
        fill_outlined(ctx, lambda: lgrad(ctx, 0, -L * 0.2, 0, L * 0.2,
                                         [(0, PAL["leaf_hi"]), (1, "#2C7A4E")]), OUT, h * 0.008 + 0.8)
        set_col(ctx, "#2C7A4E", 0.8)
        ctx.set_line_width(h * 0.006 + 0.5)
        ctx.move_to(0, 0)
        ctx.curve_to(L * 0.35, -L * 0.1, L * 0.7, -L * 0.02, L * 0.95, L * 0.22)
        ctx.stroke()
        ctx.restore()
    # coconuts
    for dx, dy in ((-0.04, 0.03), (0.04, 0.04), (0.0, 0.07)):
        ellipse(ctx, top[0] + dx * h, top[1] + dy * h, h * 0.035, h * 0.035)
        fill_outlined(ctx, "#6B4226", OUT, h * 0.006 + 0.6)
    ctx.restore()


def _palm_roots(ctx, h):
    """The trunk's foot: it widens into the sand with a few short roots."""
    w0 = h * 0.075
    ctx.new_path()
    ctx.move_to(-w0, -h * 0.06)
    ctx.curve_to(-w0, -h * 0.02, -w0 * 1.5, -h * 0.004, -w0 * 2.0, h * 0.006)
    ctx.curve_to(-w0 * 0.8, h * 0.016, w0 * 0.8, h * 0.016, w0 * 2.0, h * 0.006)
    ctx.curve_to(w0 * 1.5, -h * 0.004, w0, -h * 0.02, w0, -h * 0.06)
    ctx.close_path()
    fill_outlined(ctx, lambda: lgrad(ctx, -w0 * 2, 0, w0 * 2, 0,
                                     [(0, "#D9A86A"), (0.6, "#B98449"), (1, "#8A5A2E")]), OUT, h * 0.008 + 0.8)
    set_col(ctx, "#8A5A2E")
    ctx.set_line_width(h * 0.005 + 0.6)
    for dx in (-0.9, 0.0, 0.9):
        ctx.move_to(w0 * dx * 0.8, -h * 0.045)
        ctx.line_to(w0 * dx * 1.4, h * 0.004)
    ctx.stroke()


def cage(ctx, x, y, w, h, bars=7):
    """A wooden cage (a hunter's crab trap) with its top-left at (x, y)."""
    ctx.save()
    ctx.translate(x, y)
    shadow_oval(ctx, w / 2, h - 2, w * 0.52, h * 0.05, 0.35)
    # back bars
    for i in range(bars):
        bx = w * (0.1 + 0.8 * i / (bars - 1))
        rrect(ctx, bx - w * 0.012, h * 0.12, w * 0.024, h * 0.8, w * 0.01)
        set_col(ctx, "#7A4A24", 0.8)
        ctx.fill()
    # floor
    rrect(ctx, w * 0.02, h * 0.84, w * 0.96, h * 0.12, h * 0.03)
    fill_outlined(ctx, lambda: vgrad(ctx, h * 0.84, h * 0.96, [(0, PAL["wood_hi"]), (1, PAL["wood_dark"])]), OUT, 2.0)
    ctx.restore()


def cage_front(ctx, x, y, w, h, bars=7):
    """Front bars and roof of the cage, drawn after its prisoner."""
    ctx.save()
    ctx.translate(x, y)
    for i in range(bars):
        bx = w * (0.06 + 0.88 * i / (bars - 1))
        rrect(ctx, bx - w * 0.018, h * 0.1, w * 0.036, h * 0.78, w * 0.015)
        fill_outlined(ctx, lambda: lgrad(ctx, bx - w * 0.02, 0, bx + w * 0.02, 0,
                                         [(0, PAL["wood_hi"]), (1, PAL["wood_dark"])]), OUT, 1.8)
    # rope lashings
    for i in range(bars):
        bx = w * (0.06 + 0.88 * i / (bars - 1))
        for yy in (0.3, 0.62):
            ctx.rectangle(bx - w * 0.026, h * yy, w * 0.052, h * 0.035)
            fill_outlined(ctx, "#E8D3A0", OUT, 1.0)
    # roof beam
    ctx.new_path()
    ctx.move_to(0, h * 0.16)
    ctx.line_to(w * 0.08, 0)
    ctx.line_to(w * 0.92, 0)
    ctx.line_to(w, h * 0.16)
    ctx.close_path()
    fill_outlined(ctx, lambda: vgrad(ctx, 0, h * 0.16, [(0, PAL["wood_hi"]), (1, PAL["wood"])]), OUT, 2.0)
    # handle ring
    ctx.new_path()
    ctx.arc(w / 2, -h * 0.02, w * 0.06, math.pi, 2 * math.pi)
    set_col(ctx, OUT)
    ctx.set_line_width(w * 0.03)
    ctx.stroke()
    ctx.restore()


def hole(ctx, cx, cy, rx, ry):
    """A dark burrow in the sand."""
    ellipse(ctx, cx, cy, rx * 1.25, ry * 1.35)
    set_col(ctx, "#D9B071")
    ctx.fill()
    ellipse(ctx, cx, cy - ry * 0.2, rx * 1.25, ry * 1.1)
    set_col(ctx, "#F5DDAE", 0.8)
    ctx.fill()
    ellipse(ctx, cx, cy, rx, ry)
    fill_outlined(ctx, lambda: rgrad(ctx, cx, cy + ry * 0.4, 0, rx, [(0, "#120A05"), (0.7, "#2E1C10"), (1, "#5A3A20")]),
                  OUT, 1.8)


def hunter_hat(ctx, x, y, w):
    """A hunter's wide hat (used as the hunters' sign on the story page)."""
    ellipse(ctx, x, y, w * 0.5, w * 0.12)
    fill_outlined(ctx, "#7C6A3E", OUT, 2.0)
    ctx.new_path()
    ctx.move_to(x - w * 0.28, y)
    ctx.curve_to(x - w * 0.28, y - w * 0.35, x + w * 0.28, y - w * 0.35, x + w * 0.28, y)
    ctx.close_path()
    fill_outlined(ctx, lambda: vgrad(ctx, y - w * 0.3, y, [(0, "#A08C55"), (1, "#6B5A32")]), OUT, 2.0)
    ctx.rectangle(x - w * 0.28, y - w * 0.1, w * 0.56, w * 0.07)
    set_col(ctx, "#3A2418")
    ctx.fill()


def net(ctx, x, y, w, h):
    """A hand net: handle and mesh bag, bag top-left at (x, y)."""
    ctx.new_path()
    ctx.move_to(x + w * 0.5, y + h * 0.1)
    ctx.line_to(x + w * 1.35, y - h * 0.6)
    set_col(ctx, OUT)
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    set_col(ctx, "#B98449")
    ctx.set_line_width(3.4)
    ctx.stroke()
    ellipse(ctx, x + w * 0.5, y + h * 0.1, w * 0.5, h * 0.14)
    set_col(ctx, OUT)
    ctx.set_line_width(3.2)
    ctx.stroke()
    ctx.save()
    ctx.new_path()
    ctx.move_to(x, y + h * 0.1)
    ctx.curve_to(x, y + h * 0.9, x + w, y + h * 0.9, x + w, y + h * 0.1)
    ctx.close_path()
    ctx.clip()
    set_col(ctx, "#F4F0E0", 0.85)
    ctx.set_line_width(1.3)
    for i in range(-8, 14):
        ctx.move_to(x + i * w * 0.1, y)
        ctx.line_to(x + i * w * 0.1 + h, y + h)
        ctx.move_to(x + i * w * 0.1, y)
        ctx.line_to(x + i * w * 0.1 - h, y + h)
    ctx.stroke()
    ctx.restore()
