"""Drawing kit of the level pictures: colours, the two looks (playable pieces
with the dark 2 px outline and full colour; scenery softer, with a tinted
thin outline), lit shapes, and the strip painters (sky, water, ground)."""

import math
import random

import cairo
import numpy as np

import tiling
from artlib import PAL, ellipse, hexc, set_col

OUT = PAL["outline"]


# ------------------------------------------------------------------ colours

def _hex(rgb):
    return "#%02X%02X%02X" % tuple(int(round(max(0, min(1, c)) * 255)) for c in rgb)


def mix(a, b, t):
    ra, rb = hexc(a), hexc(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def lighter(c, t=0.35):
    return mix(c, "#FFFFFF", t)


def darker(c, t=0.3):
    return mix(c, "#1A1008", t)


class Look:
    """How a piece is drawn: playable (dark 2 px outline, full colour) or
    scenery (thin outline in a darker shade of the fill, muted colour)."""

    def __init__(self, play, sat=1.0, val=1.0, tint=None, tint_t=0.0):
        self.play, self.sat, self.val, self.tint, self.tint_t = play, sat, val, tint, tint_t

    def col(self, c):
        """Colours are drawn as given; `apply` turns the whole picture into
        the look afterwards, so borrowed drawings (the palm) follow it too."""
        return c

    def apply(self, rgba):
        """Mute, darken and tint a premultiplied RGBA float picture in place."""
        a = rgba[..., 3:4]
        rgb = np.where(a > 0, rgba[..., :3] / np.maximum(a, 1e-6), 0)
        grey = (rgb * np.array([0.3, 0.59, 0.11])).sum(axis=2, keepdims=True)
        rgb = (grey + (rgb - grey) * self.sat) * self.val
        if self.tint:
            rgb = rgb * (1 - self.tint_t) + np.array(hexc(self.tint)) * self.tint_t
        rgba[..., :3] = np.clip(rgb, 0, 1) * a
        return rgba

    def line(self, fill):
        return OUT if self.play else darker(fill, 0.45)

    def width(self, scale=1.0):
        return (2.0 if self.play else 1.2) * scale


PLAY = Look(True)
DECO = Look(False, sat=0.78)


def lit(ctx, x0, y0, x1, y1, base, look, hi=0.35, lo=0.3):
    """Source: light from the upper left over the box (x0, y0)-(x1, y1)."""
    c = look.col(base)
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for t, col in ((0, lighter(c, hi)), (0.45, c), (1, darker(c, lo))):
        g.add_color_stop_rgb(t, *hexc(col))
    ctx.set_source(g)


def shape(ctx, path, box, base, look, width=1.0, hi=0.35, lo=0.3):
    """Build `path(ctx)`, fill it lit over `box`, outline it in the look."""
    ctx.new_path()
    path(ctx)
    lit(ctx, *box, base, look, hi, lo)
    ctx.fill_preserve()
    set_col(ctx, look.line(base))
    ctx.set_line_width(look.width(width))
    ctx.stroke()


def flat(ctx, path, col, look=None, alpha=1.0):
    ctx.new_path()
    path(ctx)
    set_col(ctx, look.col(col) if look else col, alpha)
    ctx.fill()


def oval(cx, cy, rx, ry, angle=0.0):
    return lambda ctx: ellipse(ctx, cx, cy, rx, ry, angle)


def poly(pts, close=True):
    def p(ctx):
        ctx.move_to(*pts[0])
        for q in pts[1:]:
            ctx.line_to(*q)
        if close:
            ctx.close_path()
    return p


def blob(cx, cy, rx, ry, seed, n=9, jitter=0.18, flat_bottom=False):
    """A smooth irregular round shape (rocks, bushes, clouds)."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 1 + rnd.uniform(-jitter, jitter)
        x, y = cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r
        if flat_bottom:
            y = min(y, cy + ry * 0.55)
        pts.append((x, y))

    def p(ctx):
        m = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
        ctx.move_to(*m[-1])
        for i in range(n):
            ctx.curve_to(pts[i][0], pts[i][1], pts[i][0], pts[i][1], *m[i])
        ctx.close_path()
    return p


def stroke_line(ctx, pts, col, width, curve=False):
    ctx.new_path()
    ctx.move_to(*pts[0])
    if curve and len(pts) == 4:
        ctx.curve_to(*pts[1], *pts[2], *pts[3])
    else:
        for q in pts[1:]:
            ctx.line_to(*q)
    set_col(ctx, col)
    ctx.set_line_width(width)
    ctx.stroke()


def outlined_line(ctx, pts, col, width, look, curve=False):
    stroke_line(ctx, pts, look.line(col), width + look.width() * 1.4, curve)
    stroke_line(ctx, pts, look.col(col), width, curve)


def contact_shadow(ctx, cx, cy, rx, ry, col="#6B5440"):
    """An opaque soft-edged shadow under a piece that stands on the ground
    (opaque, so the alpha snap keeps it; mostly hidden under the piece)."""
    ellipse(ctx, cx, cy, rx, ry)
    set_col(ctx, col)
    ctx.fill()


# ------------------------------------------------------------------ strip painters (numpy, h x w x 3 floats 0..1)

def gradient(arr, y0, y1, stops):
    """Paint rows y0..y1 with a vertical gradient of '#hex' stops [(t, col)]."""
    y0, y1 = max(0, int(y0)), min(arr.shape[0], int(y1))
    if y1 <= y0:
        return
    ts = np.array([s[0] for s in stops])
    cols = np.array([hexc(s[1]) for s in stops])
    t = (np.arange(y0, y1) - y0 + 0.5) / float(y1 - y0)
    for ch in range(3):
        arr[y0:y1, :, ch] = np.interp(t, ts, cols[:, ch])[:, None]


def toned(arr, mask, field, cuts, colours, alpha=1.0):
    """Lay flat tones of a 0..1 noise field over the masked pixels: tone k
    (field between cuts) takes colours[k] (None leaves the pixel as it is)."""
    t = tiling.tones(field, cuts)
    for k, c in enumerate(colours):
        if c is None:
            continue
        m = mask & (t == k)
        arr[m] = arr[m] * (1 - alpha) + np.array(hexc(c)) * alpha


def composite(arr, canvas):
    """Alpha-composite a Canvas (same size) over arr."""
    p = canvas.rgba()
    a = p[:, :, 3:4]
    arr[:] = p[:, :, :3] + arr * (1 - a)


def specks(arr, y0, y1, density, seed, colours, size=(1, 2)):
    """Small periodic specks (grains, pebbles) in rows y0..y1."""
    rnd = np.random.RandomState(seed)
    h, w = arr.shape[:2]
    n = int(w * (y1 - y0) * density)
    for _ in range(n):
        x, y = rnd.randint(0, w), rnd.randint(y0, y1)
        s = rnd.randint(size[0], size[1] + 1)
        c = np.array(hexc(colours[rnd.randint(len(colours))]))
        xs = [(x + i) % w for i in range(s)]
        arr[y:y + max(1, s - 1), xs] = c


def wave_rows(w, y, amp, period_count, phase=0.0):
    """y positions of a periodic wave line across w columns."""
    x = np.arange(w)
    return y + amp * np.sin(2 * math.pi * period_count * x / w + phase)
