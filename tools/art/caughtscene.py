"""Where the hunters of the caught scene stand, frame by frame.

The game moves each hunter by fixed numbers (start, step, where it stops to
take the small crab, where the taking strip is drawn, what happens after);
`passes` replays that loop so the hunter pictures can be drawn to meet the
small crab exactly, and the previews can show the scene at its true timing.
"""

SMALL_CRAB = (64, 44)  # size of "DATA\\CRAB_SMALL.GIF"

# variant -> the numbers the game uses (x values in screen pixels)
VARIANTS = {
    "man0": dict(hunter="man", folder=0, walk_y=150, stop=170, take_dx=40, take_y=None, after_dx=30,
                 after_y=None, crab=(277, 319), delay=0),
    "man8": dict(hunter="man", folder=0, walk_y=150, stop=170, take_dx=40, take_y=None, after_dx=30,
                 after_y=15, crab=(277, 319), delay=0),
    "man9": dict(hunter="man", folder=9, walk_y=138, stop=170, take_dx=28, take_y=19, after_dx=30,
                 after_y=None, crab=(277, 319), delay=0),
    "man6": dict(hunter="man", folder=6, walk_y=188, stop=220, take_dx=44, take_abs_y=220, hold_y=192,
                 after_dx=40, crab=(350, 380), delay=0),
    "man7": dict(hunter="man", folder=6, walk_y=103, stop=270, take_dx=44, take_abs_y=135, hold_y=107,
                 after_dx=40, crab=(400, 295), delay=0),
    "bird0": dict(hunter="bird", folder=0, crab=(277, 319), delay=20),
    "bird5": dict(hunter="bird", folder=0, crab=(277, 319), delay=30),
    "fish6": dict(hunter="fish", folder=6, start_y=166, stop=170, crab=(350, 380), delay=30),
    "fish7": dict(hunter="fish", folder=6, start_y=81, stop=220, crab=(400, 295), delay=30),
}

FRAMES = {"man": (12, 8), "bird": (2, 2), "fish": (6, 4)}


def passes(variant, move_w, take_n=None):
    """The scene's passes: list of (what, frame, x, y) with what one of
    'approach' (small crab drawn, then the moving strip), 'take', 'leave'.
    move_w is the moving strip's frame width."""
    v = VARIANTS[variant]
    n_move, n_take = FRAMES[v["hunter"]]
    take_n = take_n or n_take
    if v["hunter"] == "man":
        x, y, dx, dy, target = -move_w, v["walk_y"], 10.0, 0.0, 640
        approach = lambda x: x < v["stop"]  # noqa: E731
    elif v["hunter"] == "bird":
        x, y, dx, dy, target = 640.0, -140.0, -10.0, 340 / 38.5, -100
        approach = lambda x: x >= 255  # noqa: E731
    else:
        x, y, dx, dy, target = -move_w, v["start_y"], 10.0, 3.0, 640
        approach = lambda x: x < v["stop"]  # noqa: E731
    cur_move, cur_take, taken = 0, 0, False
    out = []
    while (x < target and dx > 0) or (x > target and dx < 0):
        if approach(x):
            out.append(("approach", cur_move, int(x), int(y)))
            cur_move = (cur_move + 1) % n_move
        elif taken:
            out.append(("leave", cur_move, int(x), int(y)))
            cur_move = (cur_move + 1) % n_move
        else:
            if v["hunter"] == "man":
                if "take_abs_y" in v:
                    y = v["hold_y"]
                    pos = (int(x) + v["take_dx"], v["take_abs_y"])
                else:
                    pos = (int(x) + v["take_dx"], int(y) + (v["take_y"] or 0))
            elif v["hunter"] == "fish":
                pos = (int(x) + 10, int(y))
            else:
                pos = (int(x), int(y))
            out.append(("take", cur_take, pos[0], pos[1]))
            x -= dx
            cur_take += 1
            if cur_take == take_n:
                cur_take = 0
                taken = True
                if v["hunter"] == "man":
                    cur_move = 5
                    x += v["after_dx"]
                    y += v.get("after_y") or 0
                elif v["hunter"] == "bird":
                    cur_move, dy, y, x = 0, -dy, y - 20, x - 20
                else:
                    cur_move, dy, y, x = 0, -dy, y - 20, x + 70
        x += dx
        y += dy
    return out


def take_origins(variant, move_w):
    """Screen positions at which the taking strip's frames are drawn."""
    return [(k, x, y) for what, k, x, y in passes(variant, move_w) if what == "take"]
