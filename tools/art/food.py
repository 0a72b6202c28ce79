"""Food the crab eats, and the hole it hides in. Playable: full colour and
the dark 2 px outline; each drawer fills its w x h box."""

import math

import holegeom
from artlib import ellipse, set_col
from worldkit import OUT, PLAY, blob, contact_shadow, darker, lighter, oval, outlined_line, poly, shape, stroke_line

SHADOW = "#5E4C3E"


def shrimp(ctx, w, h, body="#F47A5A", look=PLAY):
    """A curled shrimp: a tapering, segmented curve ending in a tail fan."""
    contact_shadow(ctx, w / 2, h - 3.5, w * 0.4, 3, SHADOW)
    cx, cy = w * 0.48, h * 0.52
    segs = 6
    pts = []
    for i in range(segs):
        a = math.pi * (1.05 - 0.85 * i / (segs - 1))
        pts.append((cx + math.cos(a) * w * 0.3, cy - math.sin(a) * h * 0.3 + h * 0.08))
    fan = pts[-1]
    shape(ctx, poly([(fan[0], fan[1]), (fan[0] + w * 0.16, fan[1] + h * 0.2), (fan[0] - w * 0.02, fan[1] + h * 0.3)]),
          (0, 0, w, h), lighter(body, 0.1), look)
    for i, (x, y) in reversed(list(enumerate(pts))):
        r = (h * 0.22) * (1 - i * 0.1)
        shape(ctx, oval(x, y, r * 1.05, r), (x - r, y - r, x + r, y + r), body, look, hi=0.45)
    hx, hy = pts[0]
    for k in range(3):
        stroke_line(ctx, [(pts[k + 1][0], pts[k + 1][1] + h * 0.16), (pts[k + 1][0] - 2, h - 5)], OUT, 1.4)
    ctx.new_path()
    ctx.move_to(hx - 3, hy - 3)
    ctx.curve_to(hx - 8, hy - h * 0.4, hx + 6, hy - h * 0.5, hx + 12, 2)
    set_col(ctx, OUT)
    ctx.set_line_width(1.4)
    ctx.stroke()
    ellipse(ctx, hx - 2, hy - 1, 2.2, 2.2)
    set_col(ctx, "#1A0E08")
    ctx.fill()
    ellipse(ctx, hx - 2.6, hy - 1.8, 0.8, 0.8)
    set_col(ctx, "#FFFFFF")
    ctx.fill()


def fish(ctx, w, h, body="#4DB3E6", belly="#CFF0FB", fin="#2A86C2", look=PLAY):
    contact_shadow(ctx, w / 2, h - 3, w * 0.36, 2.6, SHADOW)
    cy = h * 0.45
    shape(ctx, poly([(w * 0.7, cy), (w - 2, cy - h * 0.34), (w - 4, cy + h * 0.34)]), (0, 0, w, h), fin, look)
    shape(ctx, oval(w * 0.4, cy, w * 0.36, h * 0.36), (0, cy - h * 0.36, 0, cy + h * 0.36), body, look)
    ctx.save()
    ctx.new_path()
    ellipse(ctx, w * 0.4, cy, w * 0.36, h * 0.36)
    ctx.clip()
    set_col(ctx, belly)
    ctx.rectangle(0, cy + h * 0.08, w, h)
    ctx.fill()
    ctx.restore()
    ellipse(ctx, w * 0.4, cy, w * 0.36, h * 0.36)
    set_col(ctx, OUT)
    ctx.set_line_width(2)
    ctx.stroke()
    stroke_line(ctx, [(w * 0.3, cy - h * 0.3), (w * 0.3, cy + h * 0.28)], darker(body, 0.3), 1.4)
    ellipse(ctx, w * 0.18, cy - h * 0.06, 3, 3)
    set_col(ctx, "#FFFFFF")
    ctx.fill_preserve()
    set_col(ctx, OUT)
    ctx.set_line_width(1)
    ctx.stroke()
    ellipse(ctx, w * 0.17, cy - h * 0.06, 1.5, 1.5)
    set_col(ctx, "#1A0E08")
    ctx.fill()


def seaweed(ctx, w, h, look=PLAY):
    contact_shadow(ctx, w / 2, h - 3, w * 0.42, 3, SHADOW)
    for ang, L, col in ((-0.5, 0.8, "#3FA36B"), (0.5, 0.75, "#58B879"), (0.0, 0.95, "#6CCB8A")):
        ctx.save()
        ctx.translate(w / 2, h - 4)
        ctx.rotate(ang)
        ln = (h - 6) * L
        shape(ctx, lambda c: (c.move_to(0, 0), c.curve_to(-w * 0.3, -ln * 0.4, -w * 0.2, -ln * 0.8, 0, -ln),
                              c.curve_to(w * 0.2, -ln * 0.8, w * 0.3, -ln * 0.4, 0, 0)),
              (-w * 0.3, -ln, w * 0.3, 0), col, look)
        stroke_line(ctx, [(0, -2), (0, -ln * 0.85)], "#2C7A4E", 1.2)
        ctx.restore()


def shell_food(ctx, w, h, col="#3A3F5A", inner="#F2B89A", look=PLAY, open_=True):
    """A mussel or clam, open to show its meat."""
    contact_shadow(ctx, w / 2, h - 3, w * 0.42, 3, SHADOW)
    shape(ctx, oval(w * 0.5, h * 0.62, w * 0.44, h * 0.3, -0.12), (0, 0, w, h), col, look)
    if open_:
        shape(ctx, oval(w * 0.5, h * 0.58, w * 0.3, h * 0.17, -0.12), (0, 0, w, h), inner, look, hi=0.4)
        shape(ctx, oval(w * 0.48, h * 0.3, w * 0.4, h * 0.22, 0.2), (0, 0, w, h), lighter(col, 0.15), look)
    for k in range(3):
        stroke_line(ctx, [(w * (0.2 + k * 0.18), h * 0.78), (w * (0.28 + k * 0.18), h * 0.86)], lighter(col, 0.4), 1.2)


def snail(ctx, w, h, shell="#C97A4A", body="#E8D2A8", look=PLAY):
    contact_shadow(ctx, w / 2, h - 3, w * 0.44, 3, SHADOW)
    shape(ctx, poly([(3, h - 6), (w - 4, h - 6), (w - 6, h - 12), (w * 0.3, h - 14)]), (0, 0, w, h), body, look)
    for k in range(2):
        stroke_line(ctx, [(w * (0.12 + k * 0.1), h - 12), (w * (0.06 + k * 0.12), h * 0.42)], OUT, 1.4)
        ellipse(ctx, w * (0.06 + k * 0.12), h * 0.4, 1.8, 1.8)
        set_col(ctx, OUT)
        ctx.fill()
    cx, cy, r = w * 0.6, h * 0.45, min(w, h) * 0.36
    shape(ctx, oval(cx, cy, r, r), (cx - r, cy - r, cx + r, cy + r), shell, look)
    ctx.new_path()
    for i in range(60):
        a = i * 0.22
        rr = r * (0.86 - i * 0.013)
        (ctx.move_to if i == 0 else ctx.line_to)(cx + math.cos(a) * rr * 0.9, cy + math.sin(a) * rr * 0.9)
    set_col(ctx, darker(shell, 0.45))
    ctx.set_line_width(1.6)
    ctx.stroke()


def coconut(ctx, w, h, look=PLAY):
    contact_shadow(ctx, w / 2, h - 3, w * 0.44, 3, SHADOW)
    shape(ctx, lambda c: (c.move_to(3, h * 0.45), c.arc_negative(w / 2, h * 0.45, w / 2 - 3, math.pi, 0),
                          c.close_path()), (0, 0, w, h), "#6B4226", look)
    ctx.save()
    ctx.translate(w / 2, h * 0.45)
    ctx.scale(1, 0.34)
    ctx.new_path()
    ctx.arc(0, 0, w / 2 - 3, 0, 2 * math.pi)
    ctx.restore()
    set_col(ctx, "#FFF8EA")
    ctx.fill_preserve()
    set_col(ctx, OUT)
    ctx.set_line_width(2)
    ctx.stroke()
    ellipse(ctx, w / 2, h * 0.45, w / 2 - 9, (w / 2 - 9) * 0.28)
    set_col(ctx, "#EFE4CC")
    ctx.fill()


def grapes(ctx, w, h, col="#5FBF5A", look=PLAY):
    contact_shadow(ctx, w / 2, h - 3, w * 0.4, 3, SHADOW)
    outlined_line(ctx, [(w / 2, h - 5), (w / 2 - 2, h * 0.3), (w / 2 + 4, 4)], "#3F8A4A", 2, look, True)
    beads = [(0.5, 0.25), (0.36, 0.38), (0.64, 0.4), (0.28, 0.56), (0.5, 0.52), (0.72, 0.6), (0.4, 0.72),
             (0.6, 0.76), (0.22, 0.76), (0.78, 0.8)]
    for bx, by in beads:
        r = w * 0.12
        shape(ctx, oval(w * bx, h * by, r, r), (w * bx - r, h * by - r, w * bx + r, h * by + r), col, look, hi=0.55)


def krill(ctx, w, h, look=PLAY):
    shrimp(ctx, w, h, "#FF9A7A", look)


def hole(ctx, ground, rim_light, rim_dark, look=PLAY):
    """The burrow every level shares: a ring of dug sand around the one
    opening of holegeom, its front lip, and the dark inside."""
    cx, cy, rx, ry = holegeom.OPEN_CX, holegeom.OPEN_CY, holegeom.OPEN_RX, holegeom.OPEN_RY
    w, h = holegeom.HOLE_W, holegeom.HOLE_H
    # the mound of dug sand, lit from the upper left
    mound = blob(cx, cy + 1, w / 2 - 2, h / 2 - 3, 3, 12, 0.06)
    ctx.new_path()
    mound(ctx)
    g = __import__("cairo").LinearGradient(0, 2, 0, h)
    for t, c in ((0, rim_light), (0.55, ground), (1, rim_dark)):
        g.add_color_stop_rgb(t, *[int(c[i:i + 2], 16) / 255.0 for i in (1, 3, 5)])
    ctx.set_source(g)
    ctx.fill()
    for k in range(7):
        a = math.pi * (1.1 + 0.8 * k / 6)
        ellipse(ctx, cx + math.cos(a) * rx * 1.12, cy + math.sin(a) * ry * 1.9, 3.2, 1.6)
        set_col(ctx, rim_light)
        ctx.fill()
    # the dark opening, darkest at the back
    ctx.new_path()
    holegeom.opening_path(ctx)
    g = __import__("cairo").LinearGradient(0, cy - ry, 0, cy + ry)
    for t, c in ((0, "#5A3A22"), (0.3, "#24150C"), (1, "#0E0804")):
        g.add_color_stop_rgb(t, *[int(c[i:i + 2], 16) / 255.0 for i in (1, 3, 5)])
    ctx.set_source(g)
    ctx.fill_preserve()
    set_col(ctx, OUT)
    ctx.set_line_width(2.0)
    ctx.stroke()
    # the lip: a light line along the front edge
    ctx.new_path()
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1.0, 0.15, math.pi - 0.15)
    ctx.restore()
    set_col(ctx, rim_light)
    ctx.set_line_width(1.4)
    ctx.translate(0, 2.0)
    ctx.stroke()
    ctx.translate(0, -2.0)
