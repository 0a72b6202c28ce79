"""The three hunters of the caught scene: a man with a bucket (a diver with a
net bag under water), a pelican and a big grouper.

Each hunter is a small rig drawn in screen coordinates of the caught scene:
the taking frames are placed by `caughtscene` so that the hand, the bill or
the mouth meets the small crab where the game draws it, and the crab is
carried off where the moving strip can show it (in the bucket, the bag, the
pouch, the mouth). Hunters face the way they move: the man and the fish
right, the pelican left.
"""

import math

import caughtscene
import spritestrip
import sprites
from artlib import ellipse, fill_outlined, rrect, set_col, stroke_outlined

# ------------------------------------------------------------------ costumes

COSTUMES = {
    "beach": {"line": "#3A2418", "skin": "#F2C29B", "skin_dark": "#D99A6C", "shirt": "#4FA3D9",
              "shirt_dark": "#2F7DB3", "stripe": "#FFF1D6", "shorts": "#C9A46A", "shorts_dark": "#A4824C",
              "shoe": "#6B4226", "hat": "#F2D27A", "hat_dark": "#C9A046", "band": "#E5533D",
              "hair": "#6B4226", "pail": "#E5533D", "pail_dark": "#B8382A", "pail_in": "#5A1E14",
              "shadow": "#4A3020"},
    "night": {"line": "#1A1630", "skin": "#C9A7A0", "skin_dark": "#9C7E86", "shirt": "#3E5C9A",
              "shirt_dark": "#2A4276", "stripe": "#B9C4E8", "shorts": "#6E6A86", "shorts_dark": "#524E6C",
              "shoe": "#2E2438", "hat": "#8E8AA6", "hat_dark": "#6A6684", "band": "#8A3E5E",
              "hair": "#3A2C3E", "pail": "#8A4E7E", "pail_dark": "#643A5E", "pail_in": "#221A30",
              "shadow": "#221C3C", "lantern": "#FFE59A"},
    "diver": {"line": "#1E2A30", "skin": "#F2C29B", "skin_dark": "#D99A6C", "shirt": "#E8843A",
              "shirt_dark": "#B8602A", "stripe": "#F6B36A", "shorts": "#E8843A", "shorts_dark": "#B8602A",
              "shoe": "#3A3A44", "hat": "#D9B04A", "hat_dark": "#A07A2A", "band": "#8FA3B5",
              "hair": "#3A2418", "pail": "#D8E6D0", "pail_dark": "#9CB29A", "pail_in": "#2E4A40",
              "shadow": "#123A4A", "glass": "#9FD8E8"},
}

THIGH, SHIN, UPPER, FORE = 44.0, 42.0, 33.0, 31.0
HIP_H = 80.0  # hip above the ground when standing
TORSO = 56.0


def _ik(root, target, l1, l2, bend):
    """Middle joint of a two-bone limb reaching for target; bend +1 / -1 picks
    the side the joint points to (relative to the root-target line)."""
    (x0, y0), (x1, y1) = root, target
    dx, dy = x1 - x0, y1 - y0
    d = max(1e-3, min(math.hypot(dx, dy), l1 + l2 - 1e-3))
    a = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    ux, uy = dx / math.hypot(dx, dy), dy / math.hypot(dx, dy)
    mx, my = x0 + ux * a, y0 + uy * a
    return mx - uy * h * bend, my + ux * h * bend


def _end(root, target, l1, l2):
    """The target, pulled in to reach."""
    (x0, y0), (x1, y1) = root, target
    d = math.hypot(x1 - x0, y1 - y0)
    if d <= l1 + l2 - 0.5:
        return target
    k = (l1 + l2 - 0.5) / d
    return x0 + (x1 - x0) * k, y0 + (y1 - y0) * k


def _limb(ctx, c, pts, col, w_line, w_fill):
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    stroke_outlined(ctx, col, w_fill, c["line"], w_line)


def _shoe(ctx, c, ankle, toe_dir=1.0):
    x, y = ankle
    ctx.new_path()
    ctx.move_to(x - 6, y - 3)
    ctx.curve_to(x - 7, y + 6, x + 10 * toe_dir, y + 7, x + 16 * toe_dir, y + 5)
    ctx.curve_to(x + 16 * toe_dir, y, x + 6 * toe_dir, y - 5, x - 6, y - 3)
    ctx.close_path()
    fill_outlined(ctx, c["shoe"], c["line"], 2.0)


def _pail(ctx, c, hx, hy, diver=False):
    """The bucket hanging from a hand at (hx, hy) (the bag for the diver)."""
    if diver:
        ctx.new_path()
        ctx.move_to(hx - 3, hy)
        ctx.curve_to(hx - 20, hy + 14, hx - 18, hy + 40, hx, hy + 42)
        ctx.curve_to(hx + 18, hy + 40, hx + 20, hy + 14, hx + 3, hy)
        ctx.close_path()
        set_col(ctx, c["pail_in"])
        ctx.fill_preserve()
        path = ctx.copy_path()
        ctx.save()
        ctx.clip()
        set_col(ctx, c["pail"])
        ctx.set_line_width(1.6)
        for i in range(-6, 8):
            ctx.move_to(hx + i * 6 - 30, hy)
            ctx.line_to(hx + i * 6 + 20, hy + 50)
            ctx.move_to(hx + i * 6 + 30, hy)
            ctx.line_to(hx + i * 6 - 20, hy + 50)
        ctx.stroke()
        ctx.restore()
        ctx.append_path(path)
        set_col(ctx, c["line"])
        ctx.set_line_width(2.0)
        ctx.stroke()
        return
    top = hy + 12
    ctx.new_path()
    ctx.arc(hx, top, 13, math.pi, 2 * math.pi)
    set_col(ctx, c["line"])
    ctx.set_line_width(2.0)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(hx - 15, top)
    ctx.line_to(hx - 12, top + 30)
    ctx.line_to(hx + 12, top + 30)
    ctx.line_to(hx + 15, top)
    ctx.close_path()
    set_col(ctx, c["pail"])
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    set_col(ctx, c["pail_dark"])
    ctx.rectangle(hx + 4, top, 14, 32)
    ctx.fill()
    set_col(ctx, "#FFFFFF", 0.6)
    ctx.rectangle(hx - 10, top + 4, 3, 20)
    ctx.fill()
    ctx.restore()
    ctx.append_path(ctx.copy_path())
    set_col(ctx, c["line"])
    ctx.set_line_width(2.0)
    ctx.stroke()
    ellipse(ctx, hx, top, 15, 4)
    fill_outlined(ctx, c["pail_in"], c["line"], 2.0)


def _torso(ctx, c, hip, ang, diver):
    x, y = hip
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(ang)
    # shorts
    rrect(ctx, -19, -12, 38, 24, 7)
    fill_outlined(ctx, c["shorts"], c["line"], 2.0)
    # shirt: a rounded body, a little belly forward
    ctx.new_path()
    ctx.move_to(-18, -4)
    ctx.curve_to(-22, -24, -20, -TORSO + 6, -8, -TORSO)
    ctx.line_to(8, -TORSO)
    ctx.curve_to(22, -TORSO + 8, 27, -24, 19, -4)
    ctx.close_path()
    path = ctx.copy_path()
    set_col(ctx, c["shirt"])
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    set_col(ctx, c["stripe"])
    if diver:
        ctx.rectangle(-20, -30, 44, 6)  # belt of the suit
        ctx.fill()
    else:
        for yy in range(-50, 0, 11):
            ctx.rectangle(-22, yy, 46, 4)
        ctx.fill()
    set_col(ctx, c["shirt_dark"], 0.9)
    ctx.rectangle(8, -TORSO, 20, TORSO)
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    set_col(ctx, c["line"])
    ctx.set_line_width(2.0)
    ctx.stroke()
    ctx.restore()


def _head(ctx, c, neck, ang, diver, mood):
    x, y = neck
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(ang)
    if diver:
        ellipse(ctx, 0, -18, 21, 21)
        fill_outlined(ctx, c["hat"], c["line"], 2.2)
        ellipse(ctx, -6, -26, 7, 4, -0.5)
        set_col(ctx, "#FFF3B0")
        ctx.fill()
        ellipse(ctx, 8, -17, 11, 10)
        fill_outlined(ctx, c["glass"], c["line"], 2.6)
        ellipse(ctx, 10, -18, 2.2, 2.6)
        set_col(ctx, "#1A0E08")
        ctx.fill()
        ellipse(ctx, 5, -21, 3, 1.6, -0.5)
        set_col(ctx, "#FFFFFF")
        ctx.fill()
        rrect(ctx, -12, -2, 24, 6, 2)
        fill_outlined(ctx, c["hat_dark"], c["line"], 1.6)
        ctx.restore()
        return
    # neck and head
    ellipse(ctx, 2, -18, 15, 17)
    fill_outlined(ctx, c["skin"], c["line"], 2.0)
    # ear, nose, eye, mouth, stubble
    ellipse(ctx, -5, -17, 3.5, 4.5)
    fill_outlined(ctx, c["skin_dark"], c["line"], 1.4)
    ellipse(ctx, 17, -17, 5.5, 4.5)
    fill_outlined(ctx, c["skin"], c["line"], 1.6)
    ellipse(ctx, 9, -22, 2.0, 2.6)
    set_col(ctx, "#1A0E08")
    ctx.fill()
    ctx.new_path()
    if mood == "grin":
        ctx.move_to(6, -8)
        ctx.curve_to(9, -4, 13, -4, 15, -8)
        ctx.close_path()
        set_col(ctx, "#FFFFFF")
        ctx.fill_preserve()
    else:
        ctx.move_to(7, -8)
        ctx.line_to(14, -9)
    set_col(ctx, c["line"])
    ctx.set_line_width(1.5)
    ctx.stroke()
    set_col(ctx, c["hair"])
    ctx.new_path()
    ctx.move_to(2, -10)
    ctx.curve_to(6, -13, 14, -13, 18, -11)
    ctx.set_line_width(2.6)
    ctx.stroke()
    # straw hat
    ellipse(ctx, 3, -30, 24, 5.5)
    fill_outlined(ctx, c["hat"], c["line"], 2.0)
    ctx.new_path()
    ctx.move_to(-11, -30)
    ctx.curve_to(-11, -46, 15, -46, 15, -30)
    ctx.close_path()
    fill_outlined(ctx, c["hat"], c["line"], 2.0)
    ctx.rectangle(-11, -35, 26, 4.5)
    set_col(ctx, c["band"])
    ctx.fill()
    ctx.restore()


def draw_man(ctx, p, c, diver=False):
    """p: hip (x, y), torso angle, feet [(x, y) far, near], hands [far, near],
    pail (True: hangs from the far hand), crab (x, y, angle) in the near hand
    or None, into_pail: draw the pail's front over the crab."""
    hip, ang = p["hip"], p["torso"]
    shoulder = (hip[0] + math.sin(ang) * (TORSO - 8), hip[1] - math.cos(ang) * (TORSO - 8))
    neck = (hip[0] + math.sin(ang) * (TORSO + 2), hip[1] - math.cos(ang) * (TORSO + 2))
    limbs = {}
    for side, foot in zip(("far", "near"), p["feet"]):
        ankle = _end(hip, (foot[0], foot[1] - 6), THIGH, SHIN)
        knee = _ik(hip, ankle, THIGH, SHIN, -1)
        limbs["leg_" + side] = (knee, ankle)
    for side, hand in zip(("far", "near"), p["hands"]):
        sh = (shoulder[0] + (-4 if side == "far" else 2), shoulder[1])
        hand = _end(sh, hand, UPPER, FORE)
        elbow = _ik(sh, hand, UPPER, FORE, 1 if side == "near" else 1)
        limbs["arm_" + side] = (sh, elbow, hand)
    # far side first
    sh, el, ha = limbs["arm_far"]
    _limb(ctx, c, [sh, el], c["shirt_dark"], 13, 9)
    _limb(ctx, c, [el, ha], c["skin_dark"] if not diver else c["shirt_dark"], 10, 6.5)
    if p.get("pail", True) and not p.get("pail_front"):
        _pail(ctx, c, ha[0], ha[1], diver)
    knee, ankle = limbs["leg_far"]
    _limb(ctx, c, [hip, knee], c["shorts_dark"] if not diver else c["shirt_dark"], 17, 13)
    _limb(ctx, c, [knee, ankle], c["skin_dark"] if not diver else c["shirt_dark"], 12, 8)
    _shoe(ctx, c, ankle)
    knee, ankle = limbs["leg_near"]
    _limb(ctx, c, [hip, knee], c["shorts"] if not diver else c["shirt"], 17, 13)
    _limb(ctx, c, [knee, ankle], c["skin"] if not diver else c["shirt"], 12, 8)
    _shoe(ctx, c, ankle)
    _torso(ctx, c, hip, ang, diver)
    _head(ctx, c, neck, ang * 0.6 + p.get("nod", 0.0), diver, p.get("mood", "plain"))
    if p.get("pail_front"):
        _pail(ctx, c, ha[0], ha[1], diver)
        if p.get("crab"):
            _small_crab(ctx, *p["crab"])
            _pail_front(ctx, c, ha[0], ha[1], diver)
    elif p.get("crab"):
        _small_crab(ctx, *p["crab"])
    sh, el, ha = limbs["arm_near"]
    _limb(ctx, c, [sh, el], c["shirt"], 13, 9)
    _limb(ctx, c, [el, ha], c["skin"] if not diver else c["shirt"], 10, 6.5)
    ellipse(ctx, ha[0], ha[1], 5.5, 5.5)
    fill_outlined(ctx, c["skin"] if not diver else c["shoe"], c["line"], 1.8)


def _pail_front(ctx, c, hx, hy, diver):
    """The pail's body again, over a crab dropping in."""
    top = hy + (12 if not diver else 4)
    ctx.save()
    ctx.new_path()
    ctx.rectangle(hx - 30, top, 60, 60)
    ctx.clip()
    _pail(ctx, c, hx, hy, diver)
    ctx.restore()


def _small_crab(ctx, x, y, ang=0.0):
    """The small crab of the caught scene, its picture's top-left at (x, y)
    (the same drawing as "DATA\\CRAB_SMALL.GIF")."""
    ctx.save()
    ctx.translate(x + 32, y + 25)
    ctx.rotate(ang)
    sprites.crab(ctx, 0, 0, 0.47, "worried", look=-0.6)
    ctx.restore()


# ------------------------------------------------------------------ the man's moves

STRIDE = 30.0  # foot reach in front of and behind the hip
LIFT = 15.0


def _foot(t, hipx, ground):
    """Foot of a leg at phase t (0..12): on the ground t 0..6 sliding back
    10 pixels a frame as the body moves on, then swung forward."""
    t %= 12
    if t < 6:
        return hipx + STRIDE - 10.0 * t, ground
    u = (t - 6) / 6.0
    return hipx - STRIDE + 2 * STRIDE * u, ground - LIFT * math.sin(math.pi * u)


def walk_pose(k, hipx, ground):
    near = _foot(k, hipx, ground)
    far = _foot(k + 6, hipx, ground)
    bob = 2.0 * abs(math.cos(math.pi * k / 6.0))
    hip = (hipx, ground - HIP_H + 2.0 - bob)
    swing = (near[0] - hipx) / STRIDE
    sh_y = hip[1] - TORSO + 8
    return {"hip": hip, "torso": 0.06, "feet": [far, near],
            "hands": [(hipx - 4 - 6 * swing, sh_y + 58), (hipx + 2 - 24 * swing, sh_y + 56 - 6 * abs(swing))],
            "nod": 0.03 * swing}


def take_poses(crab, stop_hip, end_hip, ground):
    """Eight frames: step in, bend, grab, lift, drop into the pail, walk on.
    crab: the small crab's top-left; hips: where the walk left off and where
    it goes on (screen x)."""
    cx, cy = crab[0] + 32, crab[1] + 25
    g = ground
    reach = cx - 66  # where the hip stands while he bends over the crab
    frames = []
    # 0: a step in, looking at the crab
    p = walk_pose(7, stop_hip + 10, g)
    p.update(crab=(crab[0], crab[1], 0.0), mood="grin", nod=0.15)
    frames.append(p)

    def bent(hipx, drop, torso, hand, far_hand, crabpos=None, **kw):
        q = {"hip": (hipx, g - HIP_H + drop), "torso": torso, "feet": [(hipx - 22, g), (hipx + 26, g)],
             "hands": [far_hand, hand], "crab": crabpos, "mood": "grin"}
        q.update(kw)
        return q
    sitting = (crab[0], crab[1], 0.0)
    frames.append(bent(reach - 6, 8, 0.55, (cx - 6, cy - 40), (reach - 14, g - 30), sitting))
    frames.append(bent(reach - 2, 16, 0.95, (cx - 2, cy - 14), (reach - 14, g - 26), sitting))
    frames.append(bent(reach, 18, 1.05, (cx + 2, cy - 4), (reach - 14, g - 24), sitting))
    frames.append(bent(reach - 2, 10, 0.7, (cx - 16, cy - 46), (reach - 12, g - 30),
                       (cx - 16 - 32, cy - 46 - 20, -0.3)))
    pail_hand = (reach + 16, g - 108)
    frames.append(bent(reach - 4, 2, 0.2, (reach + 50, g - 128), pail_hand,
                       (reach + 50 - 22, g - 128 - 34, 0.2), pail_front=True, nod=-0.1))
    frames.append(bent(reach - 4, 2, 0.15, (reach + 20, g - 130), pail_hand,
                       (pail_hand[0] - 32, pail_hand[1] - 6, 0.5), pail_front=True))
    p = walk_pose(4, end_hip - 10, g)
    p.update(mood="grin")
    frames.append(p)
    return frames


# ------------------------------------------------------------------ strips

MAN_SIZES = {
    # folder: costume, walk frame (w, h), take frame (w, h), the hip's x in the walk frame
    0: ("beach", (140, 216), (160, 216), 62),
    9: ("night", (140, 226), (160, 210), 62),
    6: ("diver", (140, 240), (170, 210), 80),
}
MAN_VARIANT = {0: "man0", 9: "man9", 6: "man6"}
GROUND_BELOW_CRAB = 7  # the man's soles stand this far above the small crab's lowest row


def man_geometry(folder):
    costume, (ww, wh), (tw, th), bx = MAN_SIZES[folder]
    v = MAN_VARIANT[folder]
    vals = caughtscene.VARIANTS[v]
    crab = vals["crab"]
    ground = crab[1] + caughtscene.SMALL_CRAB[1] - GROUND_BELOW_CRAB
    ps = caughtscene.passes(v, ww)
    last = [q for q in ps if q[0] == "approach"][-1]
    first_leave = [q for q in ps if q[0] == "leave"][0]
    take = caughtscene.take_origins(v, ww)[0]
    return dict(costume=costume, walk=(ww, wh), take=(tw, th), bx=bx, crab=crab, ground=ground,
                walk_y=vals["walk_y"], leave_y=first_leave[3], stop_hip=last[2] + bx,
                end_hip=first_leave[2] + bx, take_at=(take[1], take[2]))


def make_man(folder):
    g = man_geometry(folder)
    c = COSTUMES[g["costume"]]
    diver = g["costume"] == "diver"
    ww, wh = g["walk"]
    local_ground = g["ground"] - g["walk_y"]

    def walk(ctx, k):
        draw_man(ctx, walk_pose(k, g["bx"], local_ground), c, diver)
    shadow = lambda k: [(g["bx"] + 4, local_ground + 1, 30, 3.5)]  # noqa: E731
    spritestrip.save_strip("DATA\\LEVEL_%d\\MAN_WALK.GIF" % folder, spritestrip.render(ww, wh, 12, walk),
                           c["line"], spritestrip.dither_shadow(ww, wh, 12, shadow), c["shadow"])
    tw, th = g["take"]
    tx, ty = g["take_at"]
    poses = take_poses(g["crab"], g["stop_hip"], g["end_hip"], g["ground"])

    def take(ctx, k):
        ctx.translate(-tx, -ty)
        draw_man(ctx, poses[k], c, diver)
    tshadow = lambda k: [(poses[k]["hip"][0] + 4 - tx, g["ground"] + 1 - ty, 32, 3.5)]  # noqa: E731
    spritestrip.save_strip("DATA\\LEVEL_%d\\MAN_TAKE.GIF" % folder, spritestrip.render(tw, th, 8, take),
                           c["line"], spritestrip.dither_shadow(tw, th, 8, tshadow), c["shadow"])


# ------------------------------------------------------------------ pelican

BIRD = {"line": "#3A2418", "white": "#F8F4EC", "grey": "#C9C4BC", "wing": "#8E8A86", "wing_dark": "#5E5A58",
        "bill": "#F7B23E", "bill_dark": "#D9822A", "pouch": "#F29A5A", "eye": "#1A0E08", "leg": "#E88A3A"}
BIRD_FLY = (150, 136)
BIRD_TAKE = (180, 166)


def draw_pelican(ctx, x, y, wing, bill_open=0.0, dive=0.0, full=False, claw=False):
    """The pelican, facing left, its body centred at (x, y). wing: -1 down .. 1 up."""
    b = BIRD
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(-dive)

    def outline(col, w=2.0):
        fill_outlined(ctx, col, b["line"], w)
    # far wing
    _wing(ctx, 8, -6, wing * 0.9, b, far=True)
    # tail
    ctx.new_path()
    ctx.move_to(26, -2)
    ctx.line_to(46, -10)
    ctx.line_to(46, 6)
    ctx.close_path()
    outline(b["grey"])
    # body
    ellipse(ctx, 4, 0, 30, 15, 0.08)
    outline(b["white"])
    ctx.save()
    ellipse(ctx, 4, 0, 30, 15, 0.08)
    ctx.clip()
    set_col(ctx, b["grey"])
    ellipse(ctx, 10, 10, 30, 9)
    ctx.fill()
    ctx.restore()
    ellipse(ctx, 4, 0, 30, 15, 0.08)
    set_col(ctx, b["line"])
    ctx.set_line_width(2.0)
    ctx.stroke()
    # neck and head
    ctx.new_path()
    ctx.move_to(-18, -4)
    ctx.curve_to(-30, -14, -30, -26, -24, -30)
    ctx.line_to(-14, -28)
    ctx.curve_to(-18, -20, -12, -12, -8, -8)
    ctx.close_path()
    outline(b["white"])
    ellipse(ctx, -24, -30, 11, 9)
    outline(b["white"])
    # bill: upper mandible and the pouch under it
    ctx.save()
    ctx.translate(-30, -30)
    ctx.new_path()
    ctx.move_to(2, 4)
    ctx.curve_to(-14 - 6 * full, 16 + 8 * bill_open + 6 * full, -30, 14 + 12 * bill_open, -44, 8 + 14 * bill_open)
    ctx.curve_to(-36, 6 + 10 * bill_open, -20, 4, 2, 4)
    ctx.close_path()
    outline(b["pouch"])
    if claw:  # the crab's claw sticking out of the pouch
        ctx.save()
        ctx.translate(-22, 6)
        ctx.rotate(-0.4)
        ctx.new_path()
        ctx.move_to(0, 4)
        ctx.curve_to(-6, 0, -4, -9, 1, -9)
        ctx.line_to(0, -4)
        ctx.line_to(5, -8)
        ctx.curve_to(7, -3, 5, 3, 0, 4)
        ctx.close_path()
        outline("#E5533D", 1.6)
        ctx.restore()
    ctx.rotate(-0.25 * bill_open)
    ctx.new_path()
    ctx.move_to(2, -4)
    ctx.curve_to(-16, -6, -34, -2, -46, 4)
    ctx.line_to(-42, 8)
    ctx.curve_to(-30, 5, -14, 6, 2, 4)
    ctx.close_path()
    outline(b["bill"])
    ctx.restore()
    ellipse(ctx, -25, -33, 2.2, 2.4)
    set_col(ctx, b["eye"])
    ctx.fill()
    ellipse(ctx, -25.6, -33.8, 0.8, 0.8)
    set_col(ctx, "#FFFFFF")
    ctx.fill()
    # feet tucked
    ctx.new_path()
    ctx.move_to(14, 12)
    ctx.line_to(26, 16)
    set_col(ctx, b["leg"])
    ctx.set_line_width(3)
    ctx.stroke()
    # near wing
    _wing(ctx, 4, -4, wing, b, far=False)
    ctx.restore()


WING_LEN = 64.0


def _wing(ctx, x, y, up, b, far):
    """A long pelican wing from the shoulder at (x, y), swept back; up 1
    raised over the back .. -1 beaten down under the body. White coverts,
    dark fingered flight feathers at the tip."""
    L = WING_LEN * (0.9 if far else 1.0)
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(-0.35 - 0.95 * up)  # swept back (to the right), raised or lowered
    ctx.new_path()
    ctx.move_to(-6, -5)
    ctx.curve_to(L * 0.25, -10, L * 0.6, -8, L, -1)
    # fingered tip: three primaries
    for k in range(3):
        fx = L - 7 * (k + 1)
        ctx.line_to(fx + 3, 3 + 2 * k)
        ctx.line_to(fx, 2 + 2 * k)
    ctx.curve_to(L * 0.5, 12, L * 0.25, 14, -4, 8)
    ctx.close_path()
    path = ctx.copy_path()
    set_col(ctx, b["grey"] if far else b["white"])
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    set_col(ctx, b["wing_dark"] if far else b["wing"])
    ctx.rectangle(L * 0.5, -20, L, 40)
    ctx.fill()
    set_col(ctx, b["grey"])
    ctx.rectangle(-10, 5, L * 0.5 + 10, 12)
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    set_col(ctx, b["line"])
    ctx.set_line_width(2.0)
    ctx.stroke()
    ctx.restore()


BIRD_BODY = (80.0, 90.0)  # body centre in the moving frames
BIRD_DIVE = 1.1  # radians nose-down as the bill scoops the crab


def make_bird(folder=0):
    fw, fh = BIRD_FLY
    tw, th = BIRD_TAKE
    cx, cy = BIRD_BODY

    def fly(ctx, k):
        draw_pelican(ctx, cx, cy, 1.0 if k == 0 else -1.0, 0.0, 0.15, full=True)
    spritestrip.save_strip("DATA\\LEVEL_%d\\BIRD_FLY.GIF" % folder, spritestrip.render(fw, fh, 2, fly),
                           BIRD["line"])
    origins = caughtscene.take_origins("bird0", fw)
    crab = caughtscene.VARIANTS["bird0"]["crab"]

    def take(ctx, k):
        _, ox, oy = origins[k]
        ctx.translate(-ox, -oy)
        crab_x, crab_y = crab
        if k == 0:  # the open bill comes down over the crab
            _small_crab(ctx, crab_x, crab_y, 0.0)
            draw_pelican(ctx, crab_x + 32 + 36, crab_y + 25 - 66, 1.0, 1.0, BIRD_DIVE)
        else:  # the bill shut, the crab in the pouch (a claw still out), pulling up
            draw_pelican(ctx, crab_x + 32 + 22, crab_y + 25 - 76, -0.6, 0.0, 0.3, full=True, claw=True)
    spritestrip.save_strip("DATA\\LEVEL_%d\\BIRD_TAKE.GIF" % folder, spritestrip.render(tw, th, 2, take),
                           BIRD["line"])


# ------------------------------------------------------------------ grouper

FISH = {"line": "#1E2A30", "body": "#6C7FC9", "body_dark": "#4A5AA0", "belly": "#C9D6F2", "fin": "#E88A4A",
        "fin_dark": "#B8602A", "spot": "#3E4E8E", "mouth": "#3A1620", "lip": "#E88A7A", "eye": "#FFF8E0"}
FISH_SAIL = (180, 180)
FISH_TAKE = (232, 186)
FISH_SCALE = 0.8


def draw_grouper(ctx, x, y, tail, mouth=0.0, full=False, inside=None):
    """A big grouper facing right, its mouth's hinge at (x, y); about 150 long."""
    f = FISH
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(FISH_SCALE, FISH_SCALE)

    def outline(col, w=2.2):
        fill_outlined(ctx, col, f["line"], w)
    # tail
    ctx.save()
    ctx.translate(-150, 0)
    ctx.rotate(0.25 * tail)
    ctx.new_path()
    ctx.move_to(6, 0)
    ctx.curve_to(-10, -10, -26, -34, -36, -36)
    ctx.curve_to(-30, -10, -30, 10, -36, 36)
    ctx.curve_to(-26, 34, -10, 10, 6, 0)
    ctx.close_path()
    outline(f["fin"])
    ctx.restore()
    # dorsal and belly fins
    ctx.new_path()
    ctx.move_to(-120, -34)
    ctx.curve_to(-100, -64, -50, -66, -30, -46)
    ctx.line_to(-60, -40)
    ctx.close_path()
    outline(f["fin"])
    ctx.new_path()
    ctx.move_to(-110, 34)
    ctx.curve_to(-100, 52, -76, 54, -66, 40)
    ctx.close_path()
    outline(f["fin_dark"])
    # body
    ctx.new_path()
    ctx.move_to(-146, 0)
    ctx.curve_to(-130, -46, -60, -58, -14, -44)
    ctx.curve_to(4, -36, 14, -18, 16, -6 - 22 * mouth)
    ctx.line_to(-22, 2)
    ctx.line_to(16, 10 + 36 * mouth)
    ctx.curve_to(12, 30 + 10 * mouth, -10, 46, -50, 48)
    ctx.curve_to(-100, 48, -134, 30, -146, 0)
    ctx.close_path()
    path = ctx.copy_path()
    outline(f["body"])
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    set_col(ctx, f["belly"])
    ellipse(ctx, -50, 44, 80, 20)
    ctx.fill()
    set_col(ctx, f["body_dark"])
    ellipse(ctx, -70, -40, 90, 12)
    ctx.fill()
    set_col(ctx, f["spot"])
    for sx, sy, r in ((-100, -10, 5), (-80, 8, 4), (-60, -18, 5), (-40, 2, 4), (-120, 10, 3.5), (-86, -28, 3.5)):
        ellipse(ctx, sx, sy, r, r * 0.8)
        ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    set_col(ctx, f["line"])
    ctx.set_line_width(2.4)
    ctx.stroke()
    if full:
        ellipse(ctx, -26, 22, 16, 9)
        set_col(ctx, f["belly"])
        ctx.fill()
    # mouth inside and lips
    if mouth > 0.05:
        ctx.new_path()
        ctx.move_to(16, -6 - 22 * mouth)
        ctx.line_to(-22, 2)
        ctx.line_to(16, 10 + 36 * mouth)
        ctx.close_path()
        outline(f["mouth"])
        if inside:
            ctx.save()
            ctx.new_path()
            ctx.move_to(16, -6 - 22 * mouth)
            ctx.line_to(-22, 2)
            ctx.line_to(16, 10 + 36 * mouth)
            ctx.close_path()
            ctx.clip()
            ctx.scale(1 / FISH_SCALE, 1 / FISH_SCALE)
            ctx.translate(-x, -y)
            inside(ctx)
            ctx.restore()
    ctx.new_path()
    ctx.move_to(18, -6 - 22 * mouth)
    ctx.line_to(-20, 2)
    ctx.line_to(18, 10 + 36 * mouth)
    set_col(ctx, f["line"])
    ctx.set_line_width(5)
    ctx.stroke_preserve()
    set_col(ctx, f["lip"])
    ctx.set_line_width(2.6)
    ctx.stroke()
    # pectoral fin
    ctx.save()
    ctx.translate(-46, 12)
    ctx.rotate(-0.3 + 0.2 * tail)
    ctx.new_path()
    ctx.move_to(0, 0)
    ctx.curve_to(-10, -14, -30, -12, -34, 2)
    ctx.curve_to(-24, 6, -10, 6, 0, 0)
    ctx.close_path()
    outline(f["fin"])
    ctx.restore()
    # eye with a grumpy brow
    ellipse(ctx, -22, -22, 8, 8)
    outline(f["eye"], 2.0)
    ellipse(ctx, -19, -21, 3.6, 4.2)
    set_col(ctx, "#120A05")
    ctx.fill()
    ellipse(ctx, -20.5, -23, 1.2, 1.2)
    set_col(ctx, "#FFFFFF")
    ctx.fill()
    ctx.new_path()
    ctx.move_to(-32, -34)
    ctx.line_to(-12, -28)
    set_col(ctx, f["line"])
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.restore()


FISH_HINGE = (162.0, 124.0)  # mouth hinge in the moving frames


def make_fish(folder=6):
    fw, fh = FISH_SAIL
    tw, th = FISH_TAKE
    hx, hy = FISH_HINGE

    def sail(ctx, k):
        draw_grouper(ctx, hx, hy, math.sin(2 * math.pi * k / 6), 0.0, full=True)
    spritestrip.save_strip("DATA\\LEVEL_%d\\FISH_SAIL.GIF" % folder, spritestrip.render(fw, fh, 6, sail),
                           FISH["line"])
    # the crab sits at a different height in the two sea levels: take the middle
    o6 = caughtscene.take_origins("fish6", fw)
    o7 = caughtscene.take_origins("fish7", fw)
    c6, c7 = caughtscene.VARIANTS["fish6"]["crab"], caughtscene.VARIANTS["fish7"]["crab"]
    lunge = (0.0, 30.0, 48.0, 60.0)  # the fish darts forward; the moving strip goes on 70 further
    mouth = (1.0, 1.0, 0.35, 0.0)

    def take(ctx, k):
        local = [((c6[0] - o6[j][1] + c7[0] - o7[j][1]) / 2.0, (c6[1] - o6[j][2] + c7[1] - o7[j][2]) / 2.0)
                 for j in range(4)]
        cxl, cyl = local[k]
        hxl, hyl = hx - 10 + lunge[k], hy
        if k == 0:
            _small_crab(ctx, cxl, cyl, 0.0)
        inside = None
        if k == 1:  # sucked in: the crab shows only inside the open mouth
            inside = lambda c2: _small_crab(c2, hxl - 34, hyl - 19, -0.5)  # noqa: E731
        draw_grouper(ctx, hxl, hyl, math.sin(2 * math.pi * (k + 1) / 6) * 1.4, mouth[k], full=k >= 2,
                     inside=inside)
    spritestrip.save_strip("DATA\\LEVEL_%d\\FISH_TAKE.GIF" % folder, spritestrip.render(tw, th, 4, take),
                           FISH["line"])


def make_all():
    for folder in (0, 9, 6):
        make_man(folder)
    make_bird(0)
    make_fish(6)
