"""Garbage: the pieces the crab pushes against and jumps over.

Each drawer fills a w x h box with its object standing on the box's bottom
edge, in dull man-made colours, with the dark 2 px outline and a small
opaque contact shadow mostly hidden under it. Shared pieces keep neutral
colours so they sit on light sand, black sand and the sea floor alike.
"""

import math

from artlib import ellipse, rrect, set_col
from worldkit import OUT, PLAY, blob, contact_shadow, darker, lighter, oval, outlined_line, poly, shape, stroke_line

SHADOW = "#5E4C3E"


def _ground(ctx, w, h, rx=0.44, ry=4.0):
    contact_shadow(ctx, w / 2 + 2, h - ry - 0.5, w * rx, ry, SHADOW)


def bottle(ctx, w, h, glass="#4F8F5A", label="#D8C9A0", look=PLAY):
    _ground(ctx, w, h, 0.42, 3.5)
    cy, r = h - 2 - h * 0.36, h * 0.34
    body = poly([(4, cy - r), (w * 0.62, cy - r), (w * 0.78, cy - r * 0.42), (w - 6, cy - r * 0.42),
                 (w - 6, cy + r * 0.42), (w * 0.78, cy + r * 0.42), (w * 0.62, cy + r), (4, cy + r)])
    shape(ctx, body, (0, cy - r, 0, cy + r), glass, look, hi=0.45, lo=0.35)
    shape(ctx, lambda c: rrect(c, w * 0.2, cy - r * 0.75, w * 0.28, r * 1.5, 2), (0, cy - r, 0, cy + r), label, look)
    shape(ctx, lambda c: c.rectangle(w - 8, cy - r * 0.5, 5, r), (0, cy - r, 0, cy + r), "#8A6A48", look)
    stroke_line(ctx, [(8, cy - r * 0.6), (w * 0.58, cy - r * 0.6)], lighter(glass, 0.6), 2)


def tyre(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 5)
    cx, cy, rx, ry = w / 2, h * 0.56, w / 2 - 3, h * 0.4
    shape(ctx, oval(cx, cy, rx, ry), (0, cy - ry, 0, cy + ry), "#3C3A3A", look, hi=0.25, lo=0.3)
    shape(ctx, oval(cx, cy - ry * 0.12, rx * 0.55, ry * 0.45), (0, cy, 0, cy - ry), "#8C7A5E", look)
    for k in range(10):
        a = math.pi * 2 * k / 10
        x, y = cx + math.cos(a) * rx * 0.8, cy + math.sin(a) * ry * 0.8
        ellipse(ctx, x, y, 2.4, 1.6)
        set_col(ctx, "#2A2828")
        ctx.fill()
    stroke_line(ctx, [(cx - rx * 0.7, cy - ry * 0.6), (cx - rx * 0.2, cy - ry * 0.9)], "#6E6A66", 2)


def can(ctx, w, h, col="#B5643A", band="#D9D2C4", look=PLAY):
    _ground(ctx, w, h, 0.42, 3.5)
    x0, x1, top = 5, w - 5, 6
    body = poly([(x0, top + 3), (x1, top + 3), (x1 - 1, h - 6), (x0 + 1, h - 6)])
    shape(ctx, body, (x0, 0, x1, 0), col, look, hi=0.4, lo=0.4)
    shape(ctx, lambda c: c.rectangle(x0 + 1, h * 0.42, x1 - x0 - 2, h * 0.18), (x0, 0, x1, 0), band, look)
    shape(ctx, oval(w / 2, top + 3, (x1 - x0) / 2, 3.5), (x0, top, x1, top + 6), "#C9C3B8", look)
    stroke_line(ctx, [(x0 + 6, h * 0.68), (x0 + 12, h * 0.74), (x0 + 9, h * 0.84)], darker(col, 0.4), 1.6)
    ellipse(ctx, w / 2 + 2, top + 3, 3, 1.4)
    set_col(ctx, "#5A544C")
    ctx.fill()


def jug(ctx, w, h, col="#D9DCD2", cap="#3F7FBF", look=PLAY):
    _ground(ctx, w, h, 0.42, 3.5)
    body = blob(w * 0.5, h * 0.6, w * 0.42, h * 0.36, 3, 10, 0.05, True)
    shape(ctx, body, (0, h * 0.2, w, h), col, look)
    shape(ctx, lambda c: rrect(c, w * 0.56, 4, w * 0.22, h * 0.22, 2), (0, 0, w, h * 0.3), col, look)
    shape(ctx, lambda c: rrect(c, w * 0.54, 2, w * 0.26, 6, 2), (0, 0, w, 8), cap, look)
    ctx.new_path()
    ctx.arc(w * 0.3, h * 0.38, w * 0.14, math.pi * 1.0, math.pi * 2.0)
    set_col(ctx, OUT)
    ctx.set_line_width(5)
    ctx.stroke()
    shape(ctx, lambda c: c.rectangle(w * 0.18, h * 0.55, w * 0.5, h * 0.18), (0, 0, w, h), "#E8B84A", look)


def crate(ctx, w, h, col="#3F8FB8", slats=True, look=PLAY, broken=True):
    _ground(ctx, w, h, 0.46, 4)
    top = h * 0.18
    front = poly([(3, top + 6), (w * 0.72, top + 6), (w * 0.72, h - 5), (3, h - 5)])
    shape(ctx, front, (0, top, w, h), col, look)
    side = poly([(w * 0.72, top + 6), (w - 3, top), (w - 3, h - 11), (w * 0.72, h - 5)])
    shape(ctx, side, (0, top, w, h), darker(col, 0.25), look)
    lid = poly([(3, top + 6), (w * 0.3, top), (w - 3, top), (w * 0.72, top + 6)])
    shape(ctx, lid, (0, 0, w, h), lighter(col, 0.2), look)
    if slats:
        for k in range(1, 4):
            y = top + 6 + (h - 11 - top) * k / 4
            stroke_line(ctx, [(6, y), (w * 0.72 - 3, y)], darker(col, 0.4), 2)
    if broken:
        shape(ctx, poly([(w * 0.2, top + 6), (w * 0.34, top + 18), (w * 0.26, top + 28), (w * 0.12, top + 6)]),
              (0, 0, w, h), "#2A2622", look)


def canister(ctx, w, h, col="#B8463A", look=PLAY):
    _ground(ctx, w, h, 0.44, 4)
    body = lambda c: rrect(c, 4, h * 0.2, w - 10, h * 0.8 - 5, 6)
    shape(ctx, body, (0, 0, w, h), col, look, hi=0.35, lo=0.4)
    shape(ctx, lambda c: rrect(c, w * 0.18, h * 0.04, w * 0.3, h * 0.2, 3), (0, 0, w, h), col, look)
    shape(ctx, lambda c: rrect(c, w * 0.62, h * 0.08, w * 0.18, h * 0.14, 2), (0, 0, w, h), "#5A5450", look)
    stroke_line(ctx, [(10, h * 0.45), (w - 14, h * 0.8)], darker(col, 0.35), 2.4)
    stroke_line(ctx, [(10, h * 0.8), (w - 14, h * 0.45)], darker(col, 0.35), 2.4)
    ellipse(ctx, w * 0.3, h * 0.62, 5, 3.4)
    set_col(ctx, "#7A4A2E")
    ctx.fill()


def bucket(ctx, w, h, col="#E0B23A", look=PLAY):
    _ground(ctx, w, h, 0.44, 3.5)
    body = poly([(4, h * 0.24), (w - 4, h * 0.24), (w - 9, h - 5), (9, h - 5)])
    shape(ctx, body, (0, 0, w, h), col, look)
    shape(ctx, oval(w / 2, h * 0.24, w / 2 - 4, 4), (0, 0, w, h), darker(col, 0.45), look)
    ctx.new_path()
    ctx.arc(w / 2, h * 0.26, w * 0.36, math.pi * 1.05, math.pi * 1.95)
    set_col(ctx, OUT)
    ctx.set_line_width(3.6)
    ctx.stroke()
    shape(ctx, poly([(w * 0.55, h * 0.3), (w * 0.72, h * 0.55), (w * 0.6, h * 0.7)]), (0, 0, w, h), "#3A302A", look)


def trap(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 4)
    shape(ctx, lambda c: rrect(c, 4, h * 0.2, w - 8, h * 0.8 - 5, 10), (0, 0, w, h), "#3E7FA6", look)
    ctx.save()
    rrect(ctx, 8, h * 0.26, w - 16, h * 0.68 - 8, 8)
    ctx.clip()
    set_col(ctx, "#1E3040")
    ctx.paint()
    for k in range(-10, 20):
        stroke_line(ctx, [(k * 8, h * 0.2), (k * 8 + h, h)], "#8FC1D8", 1.6)
        stroke_line(ctx, [(k * 8, h), (k * 8 + h, h * 0.2)], "#8FC1D8", 1.6)
    ctx.restore()
    shape(ctx, poly([(w * 0.6, h * 0.26), (w * 0.8, h * 0.26), (w * 0.7, h * 0.55)]), (0, 0, w, h), "#C9A86A", look)


def rope_float(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 4)
    for k in range(3):
        shape(ctx, oval(w * 0.42, h * 0.7 - k * 5, w * (0.36 - k * 0.06), h * 0.16), (0, 0, w, h), "#C9A86A", look)
    shape(ctx, oval(w * 0.78, h * 0.48, w * 0.18, h * 0.3), (0, 0, w, h), "#E8642E", look)
    stroke_line(ctx, [(w * 0.62, h * 0.5), (w * 0.94, h * 0.46)], "#FFFFFF", 2.2)


def boot(ctx, w, h, col="#3F5E3A", look=PLAY):
    _ground(ctx, w, h, 0.44, 3.5)
    p = poly([(w * 0.14, 4), (w * 0.5, 4), (w * 0.52, h * 0.6), (w - 4, h * 0.66), (w - 4, h - 6), (6, h - 6)])
    shape(ctx, p, (0, 0, w, h), col, look)
    shape(ctx, lambda c: c.rectangle(6, h - 11, w - 10, 5), (0, 0, w, h), "#2A2A26", look)
    stroke_line(ctx, [(w * 0.16, h * 0.2), (w * 0.48, h * 0.2)], lighter(col, 0.3), 2)


def netball(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 4)
    b = blob(w / 2, h * 0.56, w * 0.46, h * 0.4, 11, 11, 0.16, True)
    shape(ctx, b, (0, 0, w, h), "#5E8A7E", look)
    ctx.save()
    ctx.new_path()
    b(ctx)
    ctx.clip()
    for k in range(-6, 14):
        stroke_line(ctx, [(k * 7, 0), (k * 7 + h * 0.8, h)], "#A8CBB8", 1.3)
        stroke_line(ctx, [(k * 7, h), (k * 7 + h * 0.8, 0)], "#A8CBB8", 1.3)
    ctx.restore()
    for x, y in ((0.2, 0.5), (0.62, 0.34), (0.78, 0.7)):
        shape(ctx, oval(w * x, h * y, 5, 5), (0, 0, w, h), "#F09A2E", look)


def barrel(ctx, w, h, col="#7A5A3A", lying=True, look=PLAY):
    _ground(ctx, w, h, 0.46, 4)
    if lying:
        body = lambda c: rrect(c, 6, h * 0.12, w - 18, h * 0.88 - 6, h * 0.3)
        shape(ctx, body, (0, 0, w, h), col, look, lo=0.4)
        shape(ctx, oval(w - 12, h * 0.53, 8, h * 0.38), (0, 0, w, h), lighter(col, 0.15), look)
        for x in (0.22, 0.62):
            stroke_line(ctx, [(w * x, h * 0.14), (w * x, h - 7)], "#4A4440", 3)
    else:
        body = lambda c: rrect(c, 5, 6, w - 10, h - 11, 8)
        shape(ctx, body, (0, 0, w, h), col, look, lo=0.4)
        for y in (0.3, 0.7):
            stroke_line(ctx, [(6, h * y), (w - 6, h * y)], darker(col, 0.45), 3)
        shape(ctx, oval(w / 2, 8, w / 2 - 5, 4), (0, 0, w, h), lighter(col, 0.2), look)


def jar(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.42, 3.5)
    shape(ctx, lambda c: rrect(c, 4, h * 0.24, w - 8, h * 0.76 - 5, 8), (0, 0, w, h), "#9CC7B8", look, hi=0.5)
    shape(ctx, lambda c: rrect(c, 7, h * 0.1, w - 14, h * 0.16, 2), (0, 0, w, h), "#8A8D90", look)
    stroke_line(ctx, [(10, h * 0.36), (10, h * 0.8)], "#E6FFF6", 2.4)
    shape(ctx, lambda c: c.rectangle(7, h * 0.62, w - 14, h * 0.28), (0, 0, w, h), "#6E8A58", look)


def fence(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 3.5)
    wood = "#A78058"
    shape(ctx, poly([(2, h * 0.34), (w - 2, h * 0.28), (w - 2, h * 0.4), (2, h * 0.46)]), (0, 0, w, h), wood, look)
    shape(ctx, poly([(2, h * 0.68), (w - 2, h * 0.62), (w - 2, h * 0.74), (2, h * 0.8)]), (0, 0, w, h), wood, look)
    for k, top in enumerate((0.1, 0.04, 0.22, 0.08, 0.16)):
        x = 6 + k * (w - 20) / 4.0
        shape(ctx, poly([(x, h * top + 4), (x + 5, h * top), (x + 10, h * top + 4), (x + 10, h - 5), (x, h - 5)]),
              (0, 0, w, h), lighter(wood, 0.12 * (k % 2)), look)
    set_col(ctx, "#4A4440")
    for k in range(5):
        ellipse(ctx, 11 + k * (w - 20) / 4.0, h * 0.36, 1.2, 1.2)
        ctx.fill()


def bag(ctx, w, h, col="#D8DDE0", look=PLAY):
    _ground(ctx, w, h, 0.44, 3.5)
    b = blob(w / 2, h * 0.6, w * 0.44, h * 0.36, 5, 9, 0.14, True)
    shape(ctx, b, (0, 0, w, h), col, look, hi=0.2, lo=0.25)
    shape(ctx, poly([(w * 0.34, h * 0.3), (w * 0.28, 4), (w * 0.42, h * 0.26)]), (0, 0, w, h), col, look)
    shape(ctx, poly([(w * 0.6, h * 0.28), (w * 0.72, 6), (w * 0.68, h * 0.3)]), (0, 0, w, h), col, look)
    stroke_line(ctx, [(w * 0.24, h * 0.55), (w * 0.5, h * 0.78)], darker(col, 0.25), 1.6)
    stroke_line(ctx, [(w * 0.6, h * 0.5), (w * 0.74, h * 0.74)], darker(col, 0.25), 1.6)
    shape(ctx, oval(w * 0.56, h * 0.62, w * 0.1, h * 0.1), (0, 0, w, h), "#D9534F", look)


def cup(ctx, w, h, col="#E8E4DA", straw="#E8584E", look=PLAY):
    _ground(ctx, w, h, 0.42, 3.5)
    outlined_line(ctx, [(w * 0.55, h * 0.3), (w * 0.72, 3)], straw, 2.6, look)
    shape(ctx, poly([(5, h * 0.28), (w - 5, h * 0.28), (w - 9, h - 5), (9, h - 5)]), (0, 0, w, h), col, look)
    shape(ctx, lambda c: rrect(c, 3, h * 0.22, w - 6, 6, 3), (0, 0, w, h), "#CFCAC0", look)
    shape(ctx, lambda c: c.rectangle(9, h * 0.52, w - 18, h * 0.16), (0, 0, w, h), "#4FA3D1", look)


def chair(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 4)
    frame = "#9A9C9E"
    for pts in (((6, h - 5), (w * 0.42, h * 0.2)), ((w * 0.3, h - 5), (w * 0.6, h * 0.45)),
                ((w * 0.5, h * 0.5), (w - 6, h - 5)), ((w * 0.1, h * 0.62), (w - 10, h * 0.56))):
        outlined_line(ctx, pts, frame, 3, look)
    ctx.save()
    shape(ctx, poly([(w * 0.12, h * 0.58), (w * 0.4, h * 0.2), (w * 0.52, h * 0.3), (w * 0.26, h * 0.7)]),
          (0, 0, w, h), "#3F9FD0", look)
    for k in range(3):
        stroke_line(ctx, [(w * (0.16 + k * 0.08), h * (0.55 - k * 0.1)), (w * (0.28 + k * 0.08), h * (0.64 - k * 0.1))],
                    "#F2F2EA", 3)
    ctx.restore()


def umbrella(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 3.5)
    outlined_line(ctx, [(4, h * 0.76), (w - 6, h * 0.5)], "#B0B4B8", 3, look)
    shape(ctx, poly([(w * 0.2, h * 0.6), (w * 0.72, h * 0.18), (w * 0.86, h * 0.3), (w * 0.78, h * 0.62),
                     (w * 0.3, h * 0.86)]), (0, 0, w, h), "#E0584A", look)
    stroke_line(ctx, [(w * 0.3, h * 0.66), (w * 0.78, h * 0.34)], "#F6E6C8", 4)
    shape(ctx, oval(w - 6, h * 0.5, 4, 4), (0, 0, w, h), "#7A5A3A", look)


def ball(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 3.5)
    b = blob(w / 2, h * 0.58, w * 0.46, h * 0.38, 7, 9, 0.12, True)
    shape(ctx, b, (0, 0, w, h), "#E9E2D0", look)
    ctx.save()
    ctx.new_path()
    b(ctx)
    ctx.clip()
    for k, col in enumerate(("#E0584A", "#F2C23A", "#3F8FD0")):
        ctx.new_path()
        ctx.move_to(w / 2, h * 0.6)
        ctx.arc(w / 2, h * 0.6, w, -math.pi / 2 + k * 2.1, -math.pi / 2 + k * 2.1 + 0.9)
        ctx.close_path()
        set_col(ctx, col)
        ctx.fill()
    ctx.restore()
    ctx.new_path()
    b(ctx)
    set_col(ctx, OUT)
    ctx.set_line_width(2)
    ctx.stroke()
    stroke_line(ctx, [(w * 0.2, h * 0.6), (w * 0.5, h * 0.72), (w * 0.74, h * 0.56)], darker("#E9E2D0", 0.4), 1.6)


def tube(ctx, w, h, col="#F2F0E6", cap="#F29A2E", look=PLAY):
    _ground(ctx, w, h, 0.42, 3.5)
    shape(ctx, poly([(8, 6), (w - 8, 6), (w - 6, h - 12), (w / 2 + 5, h - 6), (w / 2 - 5, h - 6), (6, h - 12)]),
          (0, 0, w, h), col, look)
    shape(ctx, lambda c: rrect(c, w * 0.3, 1, w * 0.4, 8, 2), (0, 0, w, h), cap, look)
    shape(ctx, oval(w / 2, h * 0.48, w * 0.22, h * 0.14), (0, 0, w, h), "#F2C23A", look)


def snorkel_mask(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 3.5)
    outlined_line(ctx, [(w * 0.05, h * 0.6), (w * 0.3, h * 0.82), (w * 0.7, h * 0.82), (w * 0.95, h * 0.6)], "#2A2A2A",
                  3, look)
    shape(ctx, lambda c: rrect(c, w * 0.16, h * 0.14, w * 0.68, h * 0.6, 10), (0, 0, w, h), "#F2C23A", look)
    shape(ctx, lambda c: rrect(c, w * 0.24, h * 0.24, w * 0.52, h * 0.4, 7), (0, 0, w, h), "#8FD8EA", look, hi=0.6)
    stroke_line(ctx, [(w * 0.3, h * 0.3), (w * 0.4, h * 0.5)], "#FFFFFF", 2)


def plank(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 3.5)
    shape(ctx, poly([(3, h * 0.42), (w * 0.86, h * 0.22), (w - 3, h * 0.3), (w - 8, h * 0.5), (w * 0.7, h * 0.46),
                     (6, h - 6)]), (0, 0, w, h), "#8C6A4A", look)
    for x in (0.3, 0.62):
        stroke_line(ctx, [(w * x, h * (0.5 - x * 0.25)), (w * x - 2, h * (0.5 - x * 0.25) - 9)], "#6E6A66", 2)
    stroke_line(ctx, [(12, h * 0.62), (w * 0.8, h * 0.34)], "#6A4A30", 1.6)


def tarp(ctx, w, h, col="#3F6FA6", look=PLAY):
    _ground(ctx, w, h, 0.46, 4)
    b = blob(w / 2, h * 0.6, w * 0.48, h * 0.38, 13, 12, 0.2, True)
    shape(ctx, b, (0, 0, w, h), col, look)
    for x0, x1 in ((0.2, 0.4), (0.5, 0.7), (0.3, 0.62)):
        stroke_line(ctx, [(w * x0, h * 0.4), (w * x1, h * 0.84)], darker(col, 0.35), 2)
    shape(ctx, oval(w * 0.22, h * 0.5, 3, 3), (0, 0, w, h), "#C9C9C9", look)


def buoy(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.44, 3.5)
    shape(ctx, oval(w / 2, h * 0.56, w / 2 - 4, h * 0.38), (0, 0, w, h), "#E8642E", look)
    ctx.save()
    ctx.new_path()
    ellipse(ctx, w / 2, h * 0.56, w / 2 - 4, h * 0.38)
    ctx.clip()
    set_col(ctx, "#F4F1EA")
    ctx.rectangle(0, h * 0.46, w, h * 0.14)
    ctx.fill()
    ctx.restore()
    shape(ctx, lambda c: c.rectangle(w / 2 - 3, 2, 6, h * 0.2), (0, 0, w, h), "#8A8D90", look)
    ellipse(ctx, w / 2, h * 0.56, w / 2 - 4, h * 0.38)
    set_col(ctx, OUT)
    ctx.set_line_width(2)
    ctx.stroke()


def lantern(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.42, 3.5)
    ctx.new_path()
    ctx.arc(w / 2, h * 0.16, w * 0.18, math.pi, 2 * math.pi)
    set_col(ctx, OUT)
    ctx.set_line_width(3)
    ctx.stroke()
    shape(ctx, lambda c: rrect(c, 7, h * 0.18, w - 14, h * 0.12, 3), (0, 0, w, h), "#5E6A5A", look)
    shape(ctx, lambda c: rrect(c, 9, h * 0.3, w - 18, h * 0.5, 4), (0, 0, w, h), "#C9B86A", look, hi=0.5)
    for x in (0.36, 0.64):
        stroke_line(ctx, [(w * x, h * 0.3), (w * x, h * 0.8)], "#4A5448", 2.4)
    shape(ctx, lambda c: rrect(c, 5, h * 0.8, w - 10, h * 0.2 - 5, 3), (0, 0, w, h), "#5E6A5A", look)


def wheel(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 4)
    cx, cy, r = w / 2, h * 0.55, min(w, h) * 0.36
    for k in range(8):
        if k == 3:
            continue
        a = k * math.pi / 4 + 0.2
        outlined_line(ctx, [(cx, cy), (cx + math.cos(a) * r * 1.3, cy + math.sin(a) * r * 1.3 * 0.8)], "#8A6040", 3.4,
                      look)
    ctx.new_path()
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1, 0.8)
    ctx.arc(0, 0, r, 0.6, 2 * math.pi - 0.3)
    ctx.restore()
    set_col(ctx, OUT)
    ctx.set_line_width(8)
    ctx.stroke_preserve()
    set_col(ctx, "#A0744A")
    ctx.set_line_width(4.4)
    ctx.stroke()
    shape(ctx, oval(cx, cy, 6, 5), (0, 0, w, h), "#C9A24A", look)


def chain(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.46, 4)
    for k in range(9):
        x = 8 + k * (w - 16) / 8.0
        y = h * (0.62 + 0.16 * math.sin(k * 1.3))
        ctx.new_path()
        ellipse(ctx, x, y, 6, 4, 0.6 if k % 2 else -0.6)
        set_col(ctx, OUT)
        ctx.set_line_width(5)
        ctx.stroke_preserve()
        set_col(ctx, "#9A6A48" if k % 3 else "#7E5A40")
        ctx.set_line_width(2.6)
        ctx.stroke()
    shape(ctx, oval(w * 0.5, h * 0.4, w * 0.22, h * 0.2), (0, 0, w, h), "#7E5A40", look)


def amphora(ctx, w, h, look=PLAY):
    _ground(ctx, w, h, 0.42, 3.5)
    p = blob(w / 2, h * 0.58, w * 0.36, h * 0.36, 17, 10, 0.04)
    shape(ctx, p, (0, 0, w, h), "#B86A44", look)
    shape(ctx, lambda c: rrect(c, w * 0.38, 2, w * 0.24, h * 0.28, 3), (0, 0, w, h), "#B86A44", look)
    for s in (-1, 1):
        ctx.new_path()
        ctx.arc(w / 2 + s * w * 0.2, h * 0.22, w * 0.1, 0, math.pi * 2)
        set_col(ctx, OUT)
        ctx.set_line_width(3.4)
        ctx.stroke()
    shape(ctx, poly([(w * 0.6, h * 0.5), (w * 0.86, h * 0.56), (w * 0.7, h * 0.74)]), (0, 0, w, h), "#3A2A22", look)
    stroke_line(ctx, [(w * 0.24, h * 0.5), (w * 0.62, h * 0.5)], "#E8A878", 2)


def shoe(ctx, w, h, col="#D8D8D0", look=PLAY):
    _ground(ctx, w, h, 0.44, 3.5)
    p = poly([(6, h * 0.3), (w * 0.4, h * 0.22), (w * 0.56, h * 0.5), (w - 4, h * 0.6), (w - 4, h - 7), (5, h - 7)])
    shape(ctx, p, (0, 0, w, h), col, look)
    shape(ctx, lambda c: c.rectangle(5, h - 12, w - 9, 5), (0, 0, w, h), "#4A4A4A", look)
    for k in range(3):
        stroke_line(ctx, [(w * (0.3 + k * 0.07), h * 0.36), (w * (0.36 + k * 0.07), h * 0.5)], "#3F7FBF", 2)
