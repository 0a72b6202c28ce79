"""Bitmap font strips: 95 glyphs (" " to "~") side by side in equal cells on
magenta, each glyph centred on the advance the game draws it with, so that
neighbouring glyphs never collide even when the cells overlap."""

import cairo

from artlib import (FONT_MONO, FONT_TITLE, PAL, Canvas, save_gif, set_col, vgrad)

FIRST, COUNT = 32, 95


def font_strip(resname, cell_w, cell_h, family, bold, size, ink_w, baseline,
               fill, outline, outline_w, shadow=None, widen=1.0, scale=4, advance=None):
    """Draw a font strip and write it as a keyed GIF.

    ink_w: widest glyph ink (outline included); wider glyphs are narrowed.
    baseline: y of the text baseline inside the cell.
    fill: '#hex' or vertical gradient stops over the cell height.
    shadow: (dx, dy, alpha) of a dark drop shadow, or None.
    widen: narrow glyphs are widened by up to this factor to even out the
    fixed advance.
    advance: for a face made for a fixed advance (monospaced): each glyph
    keeps its own shape and place on that advance, which starts at the
    cell's left edge (where the game draws the cell); ink_w and widen are
    then unused.
    """
    cv = Canvas(cell_w * COUNT, cell_h, scale)
    ctx = cv.ctx
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    for k in range(COUNT):
        ch = chr(FIRST + k)
        if ch == " ":
            continue
        e = ctx.text_extents(ch)
        body_w = ink_w - outline_w
        sx = min(widen, body_w / e.width) if e.width > 0 else 1.0
        cx = k * cell_w + cell_w / 2.0
        if advance:
            # the glyph's own origin, its advance box centred on the game's advance
            sx = 1.0
            cx = k * cell_w + (advance - e.x_advance) / 2.0 + e.width / 2.0 + e.x_bearing
        layers = []
        if shadow:
            layers.append("shadow")
        layers += ["outline", "fill"]
        for layer in layers:
            ctx.save()
            dx, dy = (shadow[0], shadow[1]) if layer == "shadow" else (0, 0)
            ctx.translate(cx + dx, baseline + dy)
            ctx.scale(sx, 1.0)
            ctx.move_to(-e.width / 2.0 - e.x_bearing, 0)
            ctx.text_path(ch)
            ctx.restore()
            if layer == "shadow":
                set_col(ctx, "#120A05", shadow[2])
                ctx.set_line_width(outline_w)
                ctx.stroke_preserve()
                ctx.fill()
            elif layer == "outline":
                set_col(ctx, outline)
                ctx.set_line_width(outline_w)
                ctx.stroke_preserve()
                ctx.new_path()
            else:
                if isinstance(fill, str):
                    set_col(ctx, fill)
                else:
                    vgrad(ctx, 0, cell_h, fill)
                ctx.fill()
    return save_gif(resname, cv, edge=outline)


# The gauge and tally font: light, bubbly digits with a dark outline that
# read over every level; digits fit the gauges' 15-pixel advance.
GAUGE_FONT = dict(cell_w=26, cell_h=26, family=FONT_TITLE, bold=False, size=22,
                  ink_w=15.5, baseline=21,
                  fill=[(0, "#FFFFFF"), (0.45, "#FFF3B0"), (1, PAL["gold"])],
                  outline="#2A1A10", outline_w=3.2, shadow=(0.8, 1.4, 0.55))

# Help body text: a bold face made for a fixed advance (Fantasque Sans Mono,
# Debian package fonts-fantasque-sans), dark brown with a light rim, on the
# 12-pixel advance of the help pages; descenders end above the cell's last row.
HELP_SMALL_FONT = dict(cell_w=22, cell_h=22, family=FONT_MONO, bold=True, size=20,
                       ink_w=12.0, baseline=16, fill=PAL["ink"], outline="#FFF8E8",
                       outline_w=2.0, advance=12)

# Help key names: coral display lettering on a 20-pixel advance.
HELP_LARGE_FONT = dict(cell_w=26, cell_h=26, family=FONT_TITLE, bold=False, size=25,
                       ink_w=21.0, baseline=22,
                       fill=[(0, "#FFC9A8"), (0.5, PAL["crab_hi"]), (1, PAL["crab"])],
                       outline=PAL["outline"], outline_w=3.0)


def make_gauge_font():
    return font_strip("DATA\\FONT.GIF", **GAUGE_FONT)


def make_help_fonts():
    font_strip("DATA\\HELP\\FONT.GIF", **HELP_LARGE_FONT)
    font_strip("DATA\\HELP\\FONT_LITTLE.GIF", **HELP_SMALL_FONT)
