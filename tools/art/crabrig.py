"""The player's crab as a small rig: one drawing, one palette, many poses.

Every crab strip is made here from one `draw_crab(ctx, pose, colours)` in the
crab's 106 x 50 box (its contact box), facing right, with one anchor: the
body's centre sits at (53, 30) in every frame unless the pose moves it.

The game plays the left-facing walk, push, hop and hidden strips as the
mirrored strip from last frame to first. So those strips are built to look
right played backwards: each leg swings on one path out and back (its lift
depends only on where the foot is), two leg groups in antiphase, and the
lean, the eyes and the claws tell the direction.
"""

import math

import numpy as np

import holegeom
import spritestrip
from artlib import ellipse, fill_stepped, set_col, stroke_outlined

W, H = 106, 50
CX, CY = 53.0, 30.0  # the anchor: body centre
GROUND = 48.0  # the row the feet stand on
HOLE_OFF = -holegeom.CRAB_DY  # hole picture rows = crab rows - this

COLOURS = {
    "day": {"body": "#E5533D", "hi": "#FF8A6B", "dark": "#B8382A", "belly": "#FFF1D6",
            "line": "#3A2418", "eye": "#FFFFFF", "pupil": "#1A0E08",
            "mouth": "#7A1E16", "cheek": "#FF9C86", "shadow": "#4A3020", "mask": "#000000"},
    "moon": {"body": "#6F5BC9", "hi": "#A596F0", "dark": "#47398F", "belly": "#E8E4FF",
             "line": "#1E1838", "eye": "#F4F2FF", "pupil": "#120E24",
             "mouth": "#2E2260", "cheek": "#B9A8F4", "shadow": "#221C3C", "mask": "#000000"},
}

# ------------------------------------------------------------------ pose

# legs per side, from the front one (nearest the claw) to the back one:
# where each joins the body, its knee and its foot (x as offsets from CX)
LEG_ROOT = ((16.0, 35.0), (20.0, 36.0), (23.5, 37.0))
LEG_KNEE = ((27.0, 27.5), (33.5, 28.5), (40.0, 30.5))
LEG_FOOT = (31.0, 39.5, 47.5)
GROUP = {(1, 0): 0, (1, 1): 1, (1, 2): 0, (-1, 0): 1, (-1, 1): 0, (-1, 2): 1}  # alternating gait


def pose(**kw):
    p = {
        "dx": 0.0, "dy": 0.0,  # body offset
        "tilt": 0.06,  # lean, radians, positive toward the facing
        "squash": 1.0,  # body height factor
        "legs": {},  # (side, i) -> (foot dx, lift, tuck 0..1)
        "tuck": 0.0,  # all legs drawn in by this much
        "spread": 0.0,  # all legs raised out to the sides (in the air)
        "claw": {1: (0.0, 0.25, 0.0), -1: (0.0, 0.2, 0.0)},  # side -> (raise, open, reach)
        "look": 0.8, "blink": 0.0, "stalk": 1.0, "brow": 0.0,
        "mouth": "smile",
        "sink": 0.0,  # rows below the anchor hidden behind the hole's front edge
        "shadow": True,
    }
    p.update(kw)
    return p


# ------------------------------------------------------------------ drawing

def _leg(ctx, c, side, i, p):
    fdx, lift, tuck = p["legs"].get((side, i), (0.0, 0.0, 0.0))
    tuck = max(tuck, p["tuck"])
    rx, ry = LEG_ROOT[i]
    kxo, ky = LEG_KNEE[i]
    ax, ay = CX + p["dx"] + side * rx, ry + p["dy"]
    bx = CX + p["dx"] * 0.6
    kx = bx + side * (kxo - 7.0 * tuck) + fdx * 0.5
    ky = ky + p["dy"] * 0.5 - lift * 0.6 + 3.0 * tuck
    fx = bx + side * (LEG_FOOT[i] - 14.0 * tuck) + fdx
    fy = GROUND - lift - 5.0 * tuck
    spread = p["spread"]
    if spread:
        # in the air: knees up, feet swung out and up, the back legs highest
        ky -= 5.0 * spread
        kx += side * 1.5 * spread
        fx += side * (1.0 + 1.0 * i) * spread
        fy -= (6.0 + 3.0 * i) * spread
    col = c["body"] if i != 1 else c["dark"]
    ctx.new_path()
    ctx.move_to(ax, ay)
    ctx.line_to(kx, ky)
    stroke_outlined(ctx, col, 3.0, c["line"], 5.4)
    ctx.new_path()
    ctx.move_to(kx, ky)
    ctx.line_to(fx, fy)
    stroke_outlined(ctx, col, 2.0, c["line"], 4.4)


PINCER = 1.3  # pincer size


def _pincer(ctx, c, side, raise_, open_, reach, p):
    """Arm from the body's shoulder and a two-fingered pincer."""
    sx, sy = CX + p["dx"] + side * 21.0, CY - 1.0 + p["dy"]
    px = CX + p["dx"] + side * (35.0 + reach)
    py = max(14.0, CY - 9.0 - raise_ * 6.0 + p["dy"] * 0.6)
    ctx.new_path()
    ctx.move_to(sx, sy)
    ctx.curve_to(sx + side * 6, sy + 1, px - side * 6, py + 9, px - side * 1.5, py + 3)
    stroke_outlined(ctx, c["body"], 2.8, c["line"], 5.6)
    ctx.save()
    ctx.translate(px, py)
    ctx.scale(side * PINCER, PINCER)
    ctx.rotate(-0.35 - 0.25 * raise_)
    # lower (fixed) finger and palm
    ctx.new_path()
    ctx.move_to(-5.5, 4.5)
    ctx.curve_to(-8.5, 0.5, -6.5, -5.0, -1.0, -5.5)
    ctx.line_to(2.0, -1.0)
    ctx.curve_to(5.0, -1.2, 9.0, 0.5, 9.5, 3.0)
    ctx.curve_to(6.0, 6.5, -1.0, 8.0, -5.5, 4.5)
    ctx.close_path()
    fill_stepped(ctx, c, (-1.0, -1.3), 1.6)
    # upper (moving) finger
    ctx.save()
    ctx.translate(-1.0, -4.0)
    ctx.rotate(-0.55 * open_)
    ctx.new_path()
    ctx.move_to(0.0, 0.0)
    ctx.curve_to(2.0, -4.5, 7.5, -5.5, 10.0, -2.5)
    ctx.curve_to(7.0, -1.0, 4.0, 1.5, 1.5, 2.5)
    ctx.close_path()
    fill_stepped(ctx, c, (-0.8, -1.0), 1.6)
    ctx.restore()
    # glint
    set_col(ctx, "#FFFFFF", 0.9)
    ellipse(ctx, -3.2, -1.5, 1.4, 0.9, -0.6)
    ctx.fill()
    ctx.restore()


def _body_path(ctx, p):
    hw, ht, hb = 26.0, 12.5 * p["squash"], 11.0 * p["squash"]
    ctx.new_path()
    ctx.move_to(-hw, 1.0)
    ctx.curve_to(-hw, -ht * 0.95, -hw * 0.45, -ht, 0, -ht)
    ctx.curve_to(hw * 0.45, -ht, hw, -ht * 0.95, hw, 1.0)
    ctx.curve_to(hw, hb * 0.85, hw * 0.5, hb, 0, hb)
    ctx.curve_to(-hw * 0.5, hb, -hw, hb * 0.85, -hw, 1.0)
    ctx.close_path()


def _body(ctx, c, p):
    ctx.save()
    ctx.translate(CX + p["dx"], CY + p["dy"] + 11.0)
    ctx.rotate(p["tilt"])
    ctx.translate(0, -11.0)
    _body_path(ctx, p)
    path = ctx.copy_path()
    ctx.save()
    ctx.clip()
    set_col(ctx, c["dark"])
    ctx.paint()
    ctx.translate(-2.0, -3.0)
    ctx.append_path(path)
    set_col(ctx, c["body"])
    ctx.fill()
    ctx.restore()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    # highlight up-left
    set_col(ctx, c["hi"])
    ellipse(ctx, -11.0, -7.0 * p["squash"], 9.5, 3.2, -0.25)
    ctx.fill()
    set_col(ctx, "#FFFFFF", 0.85)
    ellipse(ctx, -15.0, -7.5 * p["squash"], 3.0, 1.3, -0.35)
    ctx.fill()
    # cream belly band
    hb = 11.0 * p["squash"]
    ctx.new_path()
    ctx.move_to(-20.0, hb * 0.45)
    ctx.curve_to(-10.0, hb * 1.25, 10.0, hb * 1.25, 20.0, hb * 0.45)
    ctx.line_to(22.0, hb * 1.3)
    ctx.line_to(-22.0, hb * 1.3)
    ctx.close_path()
    set_col(ctx, c["belly"])
    ctx.fill()
    # shell spots
    set_col(ctx, c["dark"])
    for sx, sy, r in ((12.0, -6.5, 1.6), (17.5, -2.0, 1.2), (-19.0, -1.0, 1.1)):
        ellipse(ctx, sx, sy * p["squash"], r, r * 0.8)
        ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    set_col(ctx, c["line"])
    ctx.set_line_width(1.8)
    ctx.stroke()
    _face(ctx, c, p)
    ctx.restore()


def _face(ctx, c, p):
    look = p["look"]
    mx = 2.0 * look
    ctx.new_path()
    if p["mouth"] == "smile":
        ctx.move_to(mx - 4.0, 2.0)
        ctx.curve_to(mx - 2.0, 5.5, mx + 2.0, 5.5, mx + 4.0, 2.0)
        ctx.close_path()
        set_col(ctx, c["mouth"])
        ctx.fill_preserve()
        set_col(ctx, c["line"])
        ctx.set_line_width(1.1)
        ctx.stroke()
    elif p["mouth"] == "grit":
        ctx.move_to(mx - 3.5, 3.5)
        ctx.line_to(mx + 3.5, 3.0)
        set_col(ctx, c["line"])
        ctx.set_line_width(1.4)
        ctx.stroke()
    else:  # "o"
        ellipse(ctx, mx, 3.5, 1.8, 2.0)
        set_col(ctx, c["mouth"])
        ctx.fill_preserve()
        set_col(ctx, c["line"])
        ctx.set_line_width(1.0)
        ctx.stroke()
    set_col(ctx, c["cheek"])
    for side in (-1, 1):
        ellipse(ctx, mx + side * 9.0, 1.5, 2.4, 1.3)
        ctx.fill()


def _eyes(ctx, c, p):
    look = p["look"]
    bx, by = CX + p["dx"], CY + p["dy"]
    for side in (-1, 1):
        root_x, root_y = bx + side * 7.0 + p["tilt"] * 8.0, by - 8.0
        ex = bx + side * 8.5 + look * 1.5 + p["tilt"] * 40.0
        ey = by - 12.0 - 11.0 * p["stalk"]
        ctx.new_path()
        ctx.move_to(root_x, root_y)
        ctx.line_to(ex, ey + 3.0)
        stroke_outlined(ctx, c["body"], 2.0, c["line"], 4.4)
        ellipse(ctx, ex, ey, 4.8, 5.6)
        set_col(ctx, c["eye"])
        ctx.fill_preserve()
        set_col(ctx, c["line"])
        ctx.set_line_width(1.4)
        ctx.stroke()
        if p["blink"] > 0.5:
            ctx.new_path()
            ctx.move_to(ex - 3.2, ey + 0.5)
            ctx.curve_to(ex - 1.0, ey + 2.2, ex + 1.0, ey + 2.2, ex + 3.2, ey + 0.5)
            set_col(ctx, c["line"])
            ctx.set_line_width(1.3)
            ctx.stroke()
            continue
        px, py = ex + look * 1.5, ey + 0.6
        ellipse(ctx, px, py, 2.4, 3.1 * (1.0 - p["blink"]))
        set_col(ctx, c["pupil"])
        ctx.fill()
        ellipse(ctx, px - 0.8, py - 1.1, 0.8, 0.8)
        set_col(ctx, "#FFFFFF")
        ctx.fill()
        if p["brow"]:
            ctx.new_path()
            ctx.move_to(ex - 3.5, ey - 6.0 + side * p["brow"])
            ctx.line_to(ex + 3.5, ey - 6.0 - side * p["brow"])
            set_col(ctx, c["line"])
            ctx.set_line_width(1.2)
            ctx.stroke()


def _clip_to_hole(ctx, sink):
    """Keep only what stands above the hole's front edge."""
    if sink <= 0:
        return
    ctx.new_path()
    ctx.move_to(-2, -2)
    ctx.line_to(W + 2, -2)
    xs = np.linspace(W + 2, -2, 60)
    for x in xs:
        ctx.line_to(x, holegeom.lip_y(x) + HOLE_OFF)
    ctx.close_path()
    ctx.clip()


def draw_crab(ctx, p, colours="day"):
    c = COLOURS[colours]
    ctx.save()
    _clip_to_hole(ctx, p["sink"])
    ctx.translate(0, p["sink"])
    # legs behind the body, the far (middle) ones first
    for i in (1, 0, 2):
        for side in (-1, 1):
            _leg(ctx, c, side, i, p)
    _eyes(ctx, c, p)
    _body(ctx, c, p)
    for side in (-1, 1):
        raise_, open_, reach = p["claw"][side]
        _pincer(ctx, c, side, raise_, open_, reach, p)
    ctx.restore()


def shadow_of(p):
    if not p["shadow"]:
        return []
    return [(CX + p["dx"] * 0.5, GROUND, 40.0, 3.4)]


# ------------------------------------------------------------------ the strips

def _swing(k, n, group):
    """Time-symmetric leg phase: c in -1..1, the same path out and back."""
    return math.cos(2 * math.pi * k / n + math.pi * group + math.pi * (n // 2) / n)


def walk_pose(k, n=13):
    legs = {}
    for (side, i), g in GROUP.items():
        cval = _swing(k, n, g)
        reach = 4.0 if side > 0 else 3.5
        legs[(side, i)] = (reach * cval, 4.0 * max(0.0, cval), 0.0)
    cval = _swing(k, n, 0)
    bob = -1.0 if cval * cval > 0.6 else 0.0
    return pose(legs=legs, dy=bob, tilt=0.06 + 0.015 * cval,
                claw={1: (0.15 + 0.1 * cval * cval, 0.25 + 0.2 * cval * cval, 1.0), -1: (-0.1, 0.15, -1.0)})


def stand_pose():
    p = walk_pose(0)
    return p


def jump_pose(k):
    # 0: pushing off, legs long; 5: the top, legs spread out
    t = k / 5.0
    legs = {(s, i): (0.0, -1.0, 0.0) for s in (-1, 1) for i in range(3)}
    return pose(legs=legs, spread=0.3 + 0.7 * t, dy=-1.0 - 2.0 * t, shadow=False, tilt=0.04,
                claw={1: (0.9 + 0.3 * t, 0.6 + 0.3 * t, 2.0), -1: (0.8 + 0.3 * t, 0.55 + 0.3 * t, 1.0)},
                look=0.9, mouth="o" if k >= 3 else "smile", stalk=1.05)


def over_pose(k, n=11):
    # a hop that reads the same forwards and backwards (the left hop plays it
    # backwards): drawn in at the middle, legs long at both ends
    t = 1.0 - abs(k - (n - 1) / 2.0) / ((n - 1) / 2.0)
    wig = math.cos(math.pi * k)  # claws flail; symmetric about the middle frame (k = 5)
    legs = {(s, i): (0.0, -1.0, 0.0) for s in (-1, 1) for i in range(3)}
    return pose(legs=legs, spread=0.2 + 0.8 * t, dy=-2.0 * t, shadow=False, tilt=0.05 * (1 - t),
                claw={1: (0.7 + 0.4 * t + 0.15 * wig, 0.7, 1.5), -1: (0.7 + 0.4 * t - 0.15 * wig, 0.7, 1.5)},
                look=0.3, blink=0.0, mouth="o", brow=1.2 * t, stalk=1.0 + 0.08 * t)


def prep_pose(k, n=7):
    legs = {}
    for (side, i), g in GROUP.items():
        cval = _swing(k, n, g)
        legs[(side, i)] = (2.5 * cval - 1.5, 2.5 * max(0.0, cval), 0.0)
    cval = _swing(k, n, 0)
    return pose(legs=legs, dx=3.0 + 0.8 * cval * cval, tilt=0.16, look=1.0, brow=1.3, mouth="grit",
                claw={1: (-0.45, 0.1, 1.0), -1: (-0.2, 0.1, -2.0)}, stalk=0.92)


HIDE_SINK = 20.0  # how deep the hidden crab sits


def hide_pose(k, n=13):
    # 0 standing; 1-3 a little dig; 4-11 sinking, legs and claws drawn in;
    # 12 the hidden crab (hidesit frame 0)
    if k == 0:
        return stand_pose()
    dig = min(1.0, k / 3.0)
    sink = HIDE_SINK * min(1.0, max(0.0, (k - 2) / 9.0)) ** 1.2
    wig = (-1) ** k if k < 4 else 0.0
    t = sink / HIDE_SINK
    return pose(sink=sink, tuck=0.4 * dig + 0.6 * t, tilt=0.04 * wig, dx=0.7 * wig,
                claw={1: (-0.3 + 0.5 * t, 0.2, -4.0 * t), -1: (-0.3 + 0.5 * t, 0.2, -4.0 * t)},
                look=0.6 - 0.4 * dig + 0.8 * t, blink=0.0, mouth="smile" if t > 0.5 else "o",
                stalk=1.0 + 0.15 * t, shadow=sink < 3, dy=0.0)


def hidesit_pose(k):
    looks = (1.0, 1.0, 0.0, -1.0, -1.0, 0.0, 0.0, 0.5, 1.0)
    blink = (0, 0, 0, 0, 0, 0, 1, 0, 0)
    stalk = (1.15, 1.2, 1.15, 1.15, 1.2, 1.15, 1.12, 1.15, 1.15)
    p = hide_pose(12)
    p.update(look=looks[k], blink=blink[k], stalk=stalk[k])
    return p


STRIPS = [
    # name, frames, pose of frame k
    ("crab_walk", 13, walk_pose),
    ("crab_jump", 6, jump_pose),
    ("crab_hide", 13, hide_pose),
    ("crab_hidesit", 9, hidesit_pose),
    ("crab_prep", 7, prep_pose),
    ("crab_over", 11, over_pose),
]

MASK_TOP = 30  # the mask keeps the feet and the lower body: rows from here down


def strip_rgba(posef, n, colours):
    return spritestrip.render(W, H, n, lambda ctx, k: draw_crab(ctx, posef(k), colours))


def make_folder(folder, colours):
    """All six strips and the walk mask into "DATA\\LEVEL_<folder>\\"."""
    c = COLOURS[colours]
    out = {}
    for name, n, posef in STRIPS:
        rgba = strip_rgba(posef, n, colours)
        shadow = spritestrip.dither_shadow(W, H, n, lambda k: shadow_of(posef(k)))
        out[name] = spritestrip.save_strip("DATA\\LEVEL_%d\\%s.GIF" % (folder, name.upper()), rgba,
                                           c["line"], shadow, c["shadow"])
    # the mask: frame 0's own solid pixels (no shadow) from MASK_TOP down
    _, solid = spritestrip.keyed(strip_rgba(walk_pose, 1, colours), c["line"])
    solid[:MASK_TOP] = False
    spritestrip.save_mask("DATA\\LEVEL_%d\\CRAB_WALK_MASK.GIF" % folder, solid, c["mask"])
    return out


def make_all():
    make_folder(0, "day")
    make_folder(9, "moon")
