"""One hole geometry for every level's "hole.gif" and the crab's hide strips.

A crab that walks into a hole stops with its box's top-left corner 5 pixels
above the hole picture's top-left corner (same x). One set of hide, hidesit
and emerge frames serves all ten hole pictures, so every hole picture keeps
its opening exactly here; only colours, rim and surroundings change by level.

All values are in hole-picture pixels (origin: the picture's top-left).
"""

import math

HOLE_W = 106  # picture width (the crab's box is 106 wide)
HOLE_H = 44  # picture height; rows below the opening hold the front mound
CRAB_DY = -5  # the hidden crab's box top, relative to the hole picture's top

# The dark opening: an ellipse. The crab sinks behind its front edge.
OPEN_CX = 53.0
OPEN_CY = 30.0
OPEN_RX = 38.0
OPEN_RY = 10.0


def lip_y(x):
    """Row of the opening's front edge at column x (hole-picture pixels);
    outside the opening: its centre row."""
    u = (x - OPEN_CX) / OPEN_RX
    if abs(u) >= 1.0:
        return OPEN_CY
    return OPEN_CY + OPEN_RY * math.sqrt(1.0 - u * u)


def opening_path(ctx, ox=0.0, oy=0.0):
    """Cairo path of the opening, with the picture's origin at (ox, oy)."""
    ctx.save()
    ctx.translate(ox + OPEN_CX, oy + OPEN_CY)
    ctx.scale(OPEN_RX, OPEN_RY)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
