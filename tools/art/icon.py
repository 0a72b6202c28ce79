"""The game's icon: the crab's face, for the window and the desktop entry.

Drawn once on a 256-unit square by `draw_icon` and written as PNG at
16, 32, 48, 64, 128 and 256 pixels (transparent background) and as SVG
(the vector source) under data/icons/. Small sizes leave out the fine
details and keep the outline at least one pixel wide.
"""

import os
import re

import cairo

from artlib import ROOT, ellipse, fill_outlined, fill_stepped, set_col, stroke_outlined

OUT = os.path.join(ROOT, "data", "icons")
SIZES = (16, 32, 48, 64, 128, 256)
C = {"body": "#E5533D", "hi": "#FF8A6B", "dark": "#B8382A", "line": "#3A2418", "eye": "#FFFFFF",
     "pupil": "#1A0E08", "mouth": "#7A1E16", "cheek": "#FF9C86", "belly": "#FFF1D6"}


def _pincer(ctx, side, line, finger=True):
    ctx.save()
    ctx.translate(128 + side * 92, 78)
    ctx.scale(side, 1)
    ctx.rotate(-0.35)
    # palm and fixed finger
    ctx.new_path()
    ctx.move_to(-22, 30)
    ctx.curve_to(-40, 6, -30, -34, 0, -36)
    ctx.line_to(6, -8)
    ctx.curve_to(20, -10, 36, -2, 38, 12)
    ctx.curve_to(22, 34, -4, 44, -22, 30)
    ctx.close_path()
    fill_stepped(ctx, C, (-5, -6), line)
    if not finger:
        ctx.restore()
        return
    # moving finger
    ctx.new_path()
    ctx.move_to(-2, -30)
    ctx.curve_to(8, -50, 34, -52, 42, -34)
    ctx.curve_to(30, -28, 18, -20, 8, -12)
    ctx.close_path()
    fill_stepped(ctx, C, (-4, -4), line)
    ctx.restore()


def draw_icon(ctx, size):
    """The icon on a 256-unit square scaled to `size` pixels."""
    k = size / 256.0
    ctx.scale(k, k)
    ctx.translate(128, 134)  # the claws' tips stay inside the square
    ctx.scale(0.86, 0.86)
    ctx.translate(-128, -134)
    k *= 0.86
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    line = max(7.0, (0.8 if size <= 16 else 1.2) / k)  # the outline about a pixel at least
    small = size < 40
    # arms
    for side in (-1, 1):
        ctx.new_path()
        ctx.move_to(128 + side * 70, 160)
        ctx.curve_to(128 + side * 100, 150, 128 + side * 104, 130, 128 + side * 96, 104)
        stroke_outlined(ctx, C["body"], 26 - line, C["line"], 26 + line)
    for side in (-1, 1):
        _pincer(ctx, side, line, size > 16)
    # eye stalks (the smallest icon sets its eyes on the shell instead)
    for side in (-1, 1) if size > 16 else ():
        ctx.new_path()
        ctx.move_to(128 + side * 26, 140)
        ctx.line_to(128 + side * 34, 96)
        stroke_outlined(ctx, C["body"], 18 - line, C["line"], 18 + line)
    # shell
    ctx.new_path()
    ctx.move_to(30, 190)
    ctx.curve_to(30, 118, 80, 112, 128, 112)
    ctx.curve_to(176, 112, 226, 118, 226, 190)
    ctx.curve_to(226, 232, 180, 240, 128, 240)
    ctx.curve_to(76, 240, 30, 232, 30, 190)
    ctx.close_path()
    fill_stepped(ctx, C, (-7, -9), line * 1.1)
    if not small:
        set_col(ctx, C["hi"])
        ellipse(ctx, 82, 142, 30, 11, -0.3)
        ctx.fill()
        set_col(ctx, "#FFFFFF")
        ellipse(ctx, 70, 142, 10, 5, -0.35)
        ctx.fill()
    # smile and cheeks
    ctx.new_path()
    ctx.move_to(104, 186)
    ctx.curve_to(114, 212, 142, 212, 152, 186)
    ctx.close_path()
    fill_outlined(ctx, C["mouth"], C["line"], line * 0.8)
    if not small:
        set_col(ctx, C["cheek"])
        for side in (-1, 1):
            ellipse(ctx, 128 + side * 52, 184, 15, 8)
            ctx.fill()
    # eyes
    tiny = size <= 16
    for side in (-1, 1):
        ex, ey = 128 + side * (44 if tiny else 38), 96 if tiny else 70
        ellipse(ctx, ex, ey, 38 if tiny else 30, 42 if tiny else 35)
        fill_outlined(ctx, C["eye"], C["line"], line)
        ellipse(ctx, ex + 7, ey + 4, 15 if tiny else 15, 19)
        set_col(ctx, C["pupil"])
        ctx.fill()
        if size >= 24:
            ellipse(ctx, ex + 1, ey - 5, 6, 6)
            set_col(ctx, "#FFFFFF")
            ctx.fill()


def make_icons():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
        draw_icon(cairo.Context(surf), size)
        surf.write_to_png(os.path.join(OUT, "quillo-%d.png" % size))
    svg = os.path.join(OUT, "quillo.svg")
    surf = cairo.SVGSurface(svg, 256, 256)
    draw_icon(cairo.Context(surf), 256)
    surf.finish()
    # cairo numbers its surfaces per process: name this one the same every run
    with open(svg) as f:
        text = re.sub(r"surface\d+", "icon", f.read())
    with open(svg, "w") as f:
        f.write(text)
