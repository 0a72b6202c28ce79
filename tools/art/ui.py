"""Buttons and panels of the front end, in one look.

A button is a rounded pill: sand-cream in its plain look, warm coral-orange
with a glow in its highlighted look, dark lettering on the plain one and
cream lettering on the hot one. `button_path` is also what the mouse-region
masks are cut from, so a region always lies exactly over its button.
"""

from artlib import (FONT_TITLE, PAL, fit_size, lettering, rrect, set_col, vgrad)

BUTTON_MARGIN = 4  # pill inset from the button picture's rectangle


def button_box(x, y, w, h, margin=BUTTON_MARGIN):
    return (x + margin, y + margin, w - 2 * margin, h - 2 * margin)


def button_path(ctx, box):
    bx, by, bw, bh = box
    rrect(ctx, bx, by, bw, bh, bh * 0.42)


def button(ctx, box, label, hot=False, size=None, font=FONT_TITLE):
    """Draw a pill button in the box (x, y, w, h)."""
    bx, by, bw, bh = box
    if hot:
        # glow around the hot button
        for k, a in ((4.5, 0.10), (3.0, 0.16), (1.6, 0.24)):
            ctx.new_path()
            rrect(ctx, bx - k * 0.6, by - k * 0.6, bw + k * 1.2, bh + k * 1.2, bh * 0.46)
            set_col(ctx, "#FFE7A0", a)
            ctx.set_line_width(k)
            ctx.stroke()
    # drop shadow
    ctx.new_path()
    rrect(ctx, bx + 1.5, by + 3, bw, bh, bh * 0.42)
    set_col(ctx, "#1A0E08", 0.35)
    ctx.fill()
    ctx.new_path()
    button_path(ctx, box)
    if hot:
        vgrad(ctx, by, by + bh, [(0, "#FFC46B"), (0.5, PAL["hot"]), (1, PAL["hot_low"])])
    else:
        vgrad(ctx, by, by + bh, [(0, "#FFF6DF"), (0.55, PAL["button"]), (1, PAL["button_low"])])
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"])
    ctx.set_line_width(2.4)
    ctx.stroke()
    # glossy top
    ctx.new_path()
    rrect(ctx, bx + bh * 0.25, by + bh * 0.1, bw - bh * 0.5, bh * 0.32, bh * 0.16)
    set_col(ctx, "#FFFFFF", 0.45 if hot else 0.6)
    ctx.fill()
    if size is None:
        size = fit_size(ctx, label, bw - bh * 0.7, bh * 0.5, font, start=bh)
    if hot:
        lettering(ctx, label, bx + bw / 2, by + bh / 2 + 1, size, font,
                  fill=[(0, "#FFFFFF"), (1, "#FFF1C8")], width=size * 0.16, shadow=(0, 1.6))
    else:
        lettering(ctx, label, bx + bw / 2, by + bh / 2 + 1, size, font,
                  fill=[(0, "#6A3A1E"), (1, PAL["outline"])], outline="#FFF8E8",
                  width=size * 0.12, shadow=None)


def panel(ctx, x, y, w, h, r=18, top="#FFF4DC", low="#F6D9A4", border=PAL["wood"]):
    """A cream panel with a wooden rim."""
    ctx.new_path()
    rrect(ctx, x + 2, y + 4, w - 2, h - 4, r)
    set_col(ctx, "#1A0E08", 0.35)
    ctx.fill()
    ctx.new_path()
    rrect(ctx, x + 1, y + 1, w - 4, h - 5, r)
    vgrad(ctx, y, y + h, [(0, PAL["wood_hi"]), (1, PAL["wood_dark"])])
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"])
    ctx.set_line_width(2.2)
    ctx.stroke()
    ctx.new_path()
    rrect(ctx, x + 8, y + 8, w - 18, h - 19, r * 0.6)
    vgrad(ctx, y, y + h, [(0, top), (1, low)])
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"], 0.8)
    ctx.set_line_width(1.6)
    ctx.stroke()
    # nails on the rim, on each corner's diagonal, inside its curve
    d = (r - 3.5) * 0.7071
    left, right, top_, bottom = x + 1 + r, x + w - 3 - r, y + 1 + r, y + h - 4 - r
    for (nx, ny) in ((left - d, top_ - d), (right + d, top_ - d), (left - d, bottom + d), (right + d, bottom + d)):
        ctx.new_path()
        ctx.arc(nx, ny, 2.2, 0, 6.3)
        set_col(ctx, "#E8D3A0")
        ctx.fill_preserve()
        set_col(ctx, PAL["outline"])
        ctx.set_line_width(1.0)
        ctx.stroke()
        ctx.new_path()
        ctx.arc(nx - 0.6, ny - 0.6, 0.8, 0, 6.3)
        set_col(ctx, "#FFF8E8")
        ctx.fill()
