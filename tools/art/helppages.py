"""The help viewer's background, headings, navigation pictures, fonts,
illustrations, its mouse-region mask and the seven help pages.

Pages are described here as data (pictures and text blocks at positions) and
written in the help page format; a preview of each page as the viewer shows
it goes to the contact sheet."""

import math

import numpy as np
from PIL import Image

from artlib import (FONT_TITLE, PAL, Canvas, ellipse, fill_outlined, lettering, opaque_area,
                    record_preview, rrect, save_gif, save_jpeg, save_mask_gif, save_text,
                    set_col, vgrad, asset_path)
import backdrops
import crabrig
import food
import fonts
import holegeom
import screens
import sprites
import ui
import worlds
from artlib import rgb_of
from rgb565 import dither, save_gif565

HELP = "DATA\\HELP\\"
MAGENTA_TAG = "{255, 0, 255}"
WHITE_TAG = "{255, 255, 255}"

# ------------------------------------------------------------------ navigation row

NAV_LEFT = (265, 438)
NAV_EXIT = (306, 440)
NAV_RIGHT = (365, 438)
ARROW_SIZE = (36, 38)
EXIT_SIZE = (54, 34)
PAGE_NUMBER_AT = (565, 445)


def draw_arrow(direction):
    w, h = ARROW_SIZE
    cv = Canvas(w, h)
    ctx = cv.ctx
    cx, cy, r = w / 2, h / 2, 16
    ellipse(ctx, cx + 0.8, cy + 1.6, r, r)
    set_col(ctx, "#1A0E08", 0.35)
    ctx.fill()
    ellipse(ctx, cx, cy, r, r)
    glow = [(0, "#FFC46B"), (0.5, PAL["hot"]), (1, PAL["hot_low"])]
    fill_outlined(ctx, lambda: vgrad(ctx, cy - r, cy + r, glow), PAL["outline"], 2.2)
    ellipse(ctx, cx - 2, cy - 8, 9, 4)
    set_col(ctx, "#FFFFFF", 0.45)
    ctx.fill()
    d = -1 if direction == "left" else 1
    ctx.new_path()
    ctx.move_to(cx + d * 9, cy)
    ctx.line_to(cx - d * 3, cy - 9)
    ctx.line_to(cx - d * 3, cy - 4)
    ctx.line_to(cx - d * 9, cy - 4)
    ctx.line_to(cx - d * 9, cy + 4)
    ctx.line_to(cx - d * 3, cy + 4)
    ctx.line_to(cx - d * 3, cy + 9)
    ctx.close_path()
    fill_outlined(ctx, PAL["cream"], PAL["outline"], 1.8)
    return cv


def draw_exit_link():
    w, h = EXIT_SIZE
    cv = Canvas(w, h)
    ui.button(cv.ctx, (2, 2, w - 5, h - 6), "EXIT", hot=False, size=14)
    return cv


def make_navigation():
    left = save_gif(HELP + "LEFT_ARROW.GIF", draw_arrow("left"))
    right = save_gif(HELP + "RIGHT_ARROW.GIF", draw_arrow("right"))
    exit_ = save_gif(HELP + "EXIT_LINK.GIF", draw_exit_link())
    regions = []
    for colour, pic, (x, y) in ((0x0000FF, left, NAV_LEFT), (0x00FF00, exit_, NAV_EXIT),
                                (0xFF0000, right, NAV_RIGHT)):
        area = np.zeros((480, 640), bool)
        a = opaque_area(pic)
        area[y:y + a.shape[0], x:x + a.shape[1]] = a
        regions.append((colour, area))
    save_mask_gif("RSP_SCR\\HELP_MASK.GIF", 640, 480, regions)


# ------------------------------------------------------------------ background and headings

def draw_help_bg():
    cv = Canvas(640, 480)
    ctx = cv.ctx
    ctx.rectangle(0, 0, 640, 480)
    vgrad(ctx, 0, 480, [(0, "#FFF9EC"), (1, "#FBEBCB")])
    ctx.fill()
    # soft waves along the top
    for i, (y, a) in enumerate(((0, 0.55), (10, 0.35))):
        ctx.new_path()
        ctx.move_to(0, 0)
        x = 0
        while x <= 640:
            ctx.curve_to(x + 20, y + 18, x + 40, y + 18, x + 60, y + 8)
            x += 60
        ctx.line_to(640, 0)
        ctx.close_path()
        set_col(ctx, PAL["sea"], a)
        ctx.fill()
    # faint paper speckles
    rng = np.random.RandomState(71)
    for i in range(260):
        x, y = rng.uniform(0, 640), rng.uniform(30, 428)
        ellipse(ctx, x, y, rng.uniform(0.5, 1.2), rng.uniform(0.4, 0.9))
        set_col(ctx, "#D9B98A", 0.35)
        ctx.fill()
    # frame
    ctx.new_path()
    rrect(ctx, 3, 3, 634, 474, 12)
    set_col(ctx, PAL["wood"], 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    # the sand strip of the navigation row
    backdrops.sand(ctx, 640, 432, 480, 72)
    ctx.new_path()
    rrect(ctx, 3, 3, 634, 474, 12)
    set_col(ctx, PAL["wood_dark"])
    ctx.set_line_width(3)
    ctx.stroke()
    set_col(ctx, "#B98449")
    ctx.set_line_width(2.0)
    ctx.move_to(6, 431)
    for i in range(32):
        ctx.curve_to(6 + i * 20 + 7, 434, 6 + i * 20 + 13, 434, 6 + (i + 1) * 20, 431)
    ctx.stroke()
    backdrops.starfish(ctx, 40, 456, 11, rot=0.4)
    backdrops.shells(ctx, [(120, 462), (200, 452), (470, 466), (520, 450)])
    sprites.crab(ctx, 610, 60, 0.32, "happy", look=-0.8)
    return cv


HEADINGS = [
    ("GAME_OBJECTIVES.GIF", 290, "OBJECTIVE"),
    ("GAME_RULES.GIF", 210, "RULES"),
    ("GAME_CONTROLS.GIF", 270, "CONTROLS"),
]
HEADING_H = 44


def draw_heading(width, text):
    cv = Canvas(width, HEADING_H)
    ctx = cv.ctx
    lettering(ctx, text, width / 2, HEADING_H / 2 - 1, 34, FONT_TITLE,
              fill=[(0, "#FFF6C0"), (0.5, PAL["gold"]), (1, "#F08A2E")], width=5, shadow=(1.5, 3))
    backdrops.starfish(ctx, 16, HEADING_H / 2, 11, rot=0.3)
    backdrops.starfish(ctx, width - 16, HEADING_H / 2, 11, rot=-0.2)
    return cv


def make_background_and_headings():
    save_jpeg(HELP + "HELP_BG.JPG", dither(rgb_of(draw_help_bg())))
    for name, width, text in HEADINGS:
        save_gif(HELP + name, draw_heading(width, text))


# ------------------------------------------------------------------ illustrations

KEY_SIZE = (44, 44)
KEY_CAPS = (("KEY_WIDE", 124), ("KEY_CAP", 44))  # blank caps under the key names of the controls page


def draw_key(direction, w=KEY_SIZE[0]):
    """A key cap on white (the help shows these transparent in white): an
    arrow key, or a blank cap (direction None) that a key name is written on."""
    h = KEY_SIZE[1]
    cv = Canvas(w, h)
    ctx = cv.ctx
    rrect(ctx, 2, 3, w - 4, h - 4, 8)
    fill_outlined(ctx, "#6B6F7A", PAL["outline"], 2)
    ctx.new_path()
    rrect(ctx, 6, 5, w - 12, h - 14, 6)
    vgrad(ctx, 5, h - 9, [(0, "#F4F1EA"), (1, "#CFCAC0")])
    ctx.fill()
    if direction is None:
        return cv
    ang = {"right": 0, "down": math.pi / 2, "left": math.pi, "up": -math.pi / 2}[direction]
    ctx.save()
    ctx.translate(w / 2, h / 2 - 3)
    ctx.rotate(ang)
    ctx.new_path()
    ctx.move_to(10, 0)
    ctx.line_to(1, -9)
    ctx.line_to(1, -4)
    ctx.line_to(-9, -4)
    ctx.line_to(-9, 4)
    ctx.line_to(1, 4)
    ctx.line_to(1, 9)
    ctx.close_path()
    fill_outlined(ctx, PAL["crab"], PAL["outline"], 1.6)
    ctx.restore()
    return cv


def draw_gauge_sample(label_width, text, icon, fill_colours, level):
    """A gauge label with its bar, as the player sees it during play."""
    w = label_width + 4 + 104 + 4
    w += w % 2
    cv = Canvas(w, 30)
    ctx = cv.ctx
    label = screens.draw_label(label_width, text, icon)
    ctx.save()
    ctx.scale(1.0 / label.s, 1.0 / label.s)
    ctx.set_source_surface(label.surface, 0, 1 * label.s)
    ctx.paint()
    ctx.restore()
    bx = label_width + 4
    fr = screens.draw_bar_frame()
    fill = screens.draw_bar_fill(*fill_colours)
    ctx.save()
    ctx.scale(1.0 / fr.s, 1.0 / fr.s)
    ctx.set_source_surface(fr.surface, bx * fr.s, 1 * fr.s)
    ctx.paint()
    ctx.rectangle((bx + 2) * fr.s, 3 * fr.s, level * fr.s, 24 * fr.s)
    ctx.clip()
    ctx.set_source_surface(fill.surface, (bx + 2) * fr.s, 3 * fr.s)
    ctx.paint()
    ctx.restore()
    return cv


HOLE_AT = (22, 30)  # where the level's hole sits in the help picture


def draw_hole_scene():
    """The crab hidden in a hole, as the game shows it: level 0's hole and
    the first frame of the hidden crab, drawn by the same code."""
    cv = Canvas(150, 80)
    ctx = cv.ctx
    hx, hy = HOLE_AT
    ctx.save()
    ctx.translate(hx, hy)
    food.hole(ctx, *worlds.HOLES[0])
    ctx.restore()
    ctx.save()
    ctx.translate(hx, hy + holegeom.CRAB_DY)
    crabrig.draw_crab(ctx, crabrig.hidesit_pose(0))
    ctx.restore()
    return cv


def draw_cage_picture():
    cv = Canvas(280, 186)
    ctx = cv.ctx
    cx, cy, cw, ch = 62, 26, 170, 150
    sprites.cage(ctx, cx, cy, cw, ch)
    sprites.crab(ctx, cx + cw / 2, cy + ch * 0.64, 0.68, "sad")
    sprites.cage_front(ctx, cx, cy, cw, ch)
    sprites.hunter_hat(ctx, 30, 176, 50)
    sprites.net(ctx, 236, 120, 30, 50)
    return cv


FOOD_SIZE = (52, 42)


def make_illustrations():
    for d in ("left", "right", "up", "down"):
        save_gif(HELP + "KEY_%s.GIF" % d.upper(), draw_key(d), edge="#FFFFFF", key=(255, 255, 255))
    for name, w in KEY_CAPS:
        save_gif(HELP + name + ".GIF", draw_key(None, w), edge="#FFFFFF", key=(255, 255, 255))
    save_gif(HELP + "KLETKA.GIF", draw_cage_picture())
    save_gif(HELP + "HOLE.GIF", draw_hole_scene())
    save_gif(HELP + "GAUGE_ENERGY.GIF",
             draw_gauge_sample(102, "ENERGY", None, ("#C8F7A8", PAL["energy"], PAL["energy_low"]), 70),
             edge="#2A1A10")
    save_gif(HELP + "GAUGE_DANGER.GIF",
             draw_gauge_sample(184, "DANGER", "warn", ("#FFD68A", PAL["danger"], PAL["danger_low"]), 82),
             edge="#2A1A10")
    # the food of the first level, drawn by the same code as in the game
    w, h = FOOD_SIZE
    for name, draw in (("FOOD_FISH", food.fish), ("FOOD_SHRIMP", food.shrimp), ("FOOD_WEED", food.seaweed)):
        cv = Canvas(w, h)
        draw(cv.ctx, w, h)
        save_gif565(HELP + name + ".GIF", cv)


# ------------------------------------------------------------------ pages

SMALL = "data/help/font_little.gif"
LARGE = "data/help/font.gif"
SMALL_CELL, LARGE_CELL = 22, 26
BODY_SPACING = (-10, 8)     # pages 1 to 6: char spacing, line spacing
CONTROLS_SPACING = (-7, 2)  # page 7, small font
LARGE_SPACING = -6          # page 7, key names
PAGE_COUNT = 7


def page_name(n):
    return "data/help/index.hvl" if n == 1 else "data/help/%d.hvl" % n


def img(x, y, name, transp=MAGENTA_TAG, fixed=False, link=None):
    return {"kind": "image", "x": x, "y": y, "name": name, "transp": transp, "fixed": fixed, "link": link}


def text(x, y, lines, font=SMALL, spacing=BODY_SPACING[0], linespacing=BODY_SPACING[1],
         lead_blank=True):
    return {"kind": "text", "x": x, "y": y, "lines": list(lines), "font": font, "spacing": spacing,
            "linespacing": linespacing, "lead_blank": lead_blank}


HEADING_OBJ = {"objective": ("data/help/game_objectives.gif", 175, 30),
               "rules": ("data/help/game_rules.gif", 215, 30),
               "controls": ("data/help/game_controls.gif", 185, 30)}

PAGES = {
    1: ("objective", [
        text(10, 55, [
            "Quillo is a little red crab who lives on a warm,",
            "sunny beach. One morning hunters came ashore with",
            "nets, traps and a big wooden cage. They want to",
            "catch Quillo and carry him off to the market!",
            "So Quillo sets out to find a safer shore...",
        ]),
        img(180, 240, "data/help/kletka.gif"),
    ]),
    2: ("objective", [
        text(10, 70, [
            "The way is long: ten places, from sunny beaches",
            "to the sea floor. Quillo eats to keep his strength",
            "and collects the treasure the sea left behind.",
            "",
            "YOUR GOAL: in every place, collect enough",
            "treasure to reach its target before the clock",
            "runs out. Then the next place awaits.",
            "",
            "Beware of the hunters - a man, a bird or a fish.",
            "If one of them catches Quillo, the game is over.",
            "Cross the last shore and the treasure is yours!",
        ]),
    ]),
    3: ("rules", [
        text(10, 55, [
            "TREASURE lies all over the ground. Walk into it",
            "to pick it up: it counts towards the place's",
            "target. The number at the top of the screen",
            "shows how many points are still missing.",
            "",
            "         A chest full of gold:   50 points",
            "",
            "         A little pile of coins: 25 points",
            "",
            "When the target is reached the place is done,",
            "and every second left adds to your score!",
        ]),
        img(34, 220, "data/gold_0.gif"),
        img(42, 283, "data/gold_1.gif"),
    ]),
    4: ("rules", [
        text(10, 70, [
            "ENERGY. Walking and jumping tire Quillo; resting",
            "gives him strength again. His energy is shown",
            "at the bottom left of the screen:",
            "",
            "",
            "Quillo can only jump while his energy is above",
            "40. Food does not count towards the target, but",
            "it fills up the energy gauge. Look out for",
            "fish, shrimps and sea lettuce:",
        ]),
        img(218, 201, "data/help/gauge_energy.gif"),
        img(150, 368, "data/help/food_fish.gif"),
        img(294, 368, "data/help/food_shrimp.gif"),
        img(438, 368, "data/help/food_weed.gif"),
    ]),
    5: ("rules", [
        text(10, 80, [
            "DANGER. The hunters are always looking for",
            "Quillo, and the danger gauge at the bottom",
            "right of the screen keeps rising:",
            "",
            "",
            "Once it is above 70 the gauge flashes and the",
            "alarm sounds: it is high time to hide!",
            "If the gauge fills up completely, a hunter",
            "comes and takes Quillo away - game over.",
            "Hiding in a hole makes the danger go down.",
        ]),
        img(170, 211, "data/help/gauge_danger.gif"),
    ]),
    6: ("rules", [
        text(10, 90, [
            "HOLES. Here and there the ground has holes.",
            "Walk onto one and press C to hide in it. While",
            "Quillo sits in his hole the hunters cannot see",
            "him and the danger gauge goes down.",
            "",
            "",
            "",
            "Press C again to come out - the clock keeps",
            "running while Quillo hides! Litter on the",
            "ground blocks the way: jump over it with SPACE.",
        ]),
        img(246, 232, "data/help/hole.gif"),
    ]),
    7: ("controls", [
        img(40, 82, "data/help/key_left.gif", WHITE_TAG),
        text(94, 69, ["walk left"], spacing=CONTROLS_SPACING[0], linespacing=CONTROLS_SPACING[1]),
        img(330, 82, "data/help/key_right.gif", WHITE_TAG),
        text(384, 69, ["walk right"], spacing=CONTROLS_SPACING[0], linespacing=CONTROLS_SPACING[1]),
        img(40, 138, "data/help/key_up.gif", WHITE_TAG),
        text(94, 125, ["walk up"], spacing=CONTROLS_SPACING[0], linespacing=CONTROLS_SPACING[1]),
        img(330, 138, "data/help/key_down.gif", WHITE_TAG),
        text(384, 125, ["walk down"], spacing=CONTROLS_SPACING[0], linespacing=CONTROLS_SPACING[1]),
        img(40, 205, "data/help/key_wide.gif", WHITE_TAG),
        img(40, 265, "data/help/key_cap.gif", WHITE_TAG),
        img(40, 325, "data/help/key_cap.gif", WHITE_TAG),
        text(49, 186, ["SPACE"], font=LARGE, spacing=LARGE_SPACING, linespacing=0),
        text(190, 190, ["jump (Enter works too)"], spacing=CONTROLS_SPACING[0],
             linespacing=CONTROLS_SPACING[1]),
        text(49, 246, ["C"], font=LARGE, spacing=LARGE_SPACING, linespacing=0),
        text(190, 250, ["hide in a hole, come out"], spacing=CONTROLS_SPACING[0],
             linespacing=CONTROLS_SPACING[1]),
        text(49, 306, ["P"], font=LARGE, spacing=LARGE_SPACING, linespacing=0),
        text(190, 310, ["pause (B works too)"], spacing=CONTROLS_SPACING[0],
             linespacing=CONTROLS_SPACING[1]),
        text(40, 354, ["Esc leaves a game or the help."], spacing=CONTROLS_SPACING[0],
             linespacing=CONTROLS_SPACING[1]),
    ]),
}


def page_objects(n):
    """Every object of page n in file order, navigation row included."""
    heading, body = PAGES[n]
    hname, hx, hy = HEADING_OBJ[heading]
    prev_page = page_name(max(1, n - 1))
    next_page = page_name(min(PAGE_COUNT, n + 1))
    objs = [img(hx, hy, hname, fixed=True)] + body
    objs += [
        img(NAV_LEFT[0], NAV_LEFT[1], "data/help/left_arrow.gif", fixed=True, link=(prev_page, 0, 0)),
        img(NAV_EXIT[0], NAV_EXIT[1], "data/help/exit_link.gif", fixed=True, link=("ID_EXIT",)),
        img(NAV_RIGHT[0], NAV_RIGHT[1], "data/help/right_arrow.gif", fixed=True, link=(next_page, 0, 0)),
        text(PAGE_NUMBER_AT[0], PAGE_NUMBER_AT[1], ["%d/%d" % (n, PAGE_COUNT)], spacing=-4, linespacing=2,
             lead_blank=False),
    ]
    return objs


def write_page(n):
    out = ["<!TYPE = OBJ_PAGE, XPOS = 0, YPOS = 0, SCROLLSTEP = 10,",
           "  BACKGROUND = \"data/help/help_bg.jpg\", BGNDPLACE = PLACE_ORIGINAL_FIXED, XPOS = 0, YPOS = 0>",
           ""]
    labels = {"data/help/left_arrow.gif": "Previous page", "data/help/exit_link.gif": "Back to the menu",
              "data/help/right_arrow.gif": "Next page"}
    for o in page_objects(n):
        if o["kind"] == "image":
            if o["name"] in labels:
                out.append(labels[o["name"]])
            tag = "<!TYPE = %s, XPOS = %d, YPOS = %d, IMAGE = \"%s\", TRANSPCOLOR = %s" % (
                "OBJ_IMAGE_FIXED" if o["fixed"] else "OBJ_IMAGE", o["x"], o["y"], o["name"], o["transp"])
            if o["link"]:
                if len(o["link"]) == 1:
                    link = "{\"%s\"}" % o["link"][0]
                else:
                    link = "{\"%s\", %d, %d}" % o["link"]
                tag += ",\n  IMAGE2 = \"%s\", LINK = %s" % (o["name"], link)
            out.append(tag + ">")
        else:
            out.append("<!TYPE = OBJ_TEXT, XPOS = %d, YPOS = %d, FONT = \"%s\", TRANSPCOLOR = %s,\n"
                       "  CHARSPACING = %d, LINESPACING = %d>" % (
                           o["x"], o["y"], o["font"], MAGENTA_TAG, o["spacing"], o["linespacing"]))
            body = ("\n" if o["lead_blank"] else "") + "\n".join(o["lines"])
            out.append("<%" + body + "%>")
        out.append("")
    save_text(HELP + ("INDEX.HVL" if n == 1 else "%d.HVL" % n), "\n".join(out))


def line_box(o, i):
    """Pixel box (x0, y0, x1, y1) the viewer draws line i of a text object into."""
    cell = LARGE_CELL if o["font"] == LARGE else SMALL_CELL
    adv = cell + o["spacing"]
    row = i + (1 if o["lead_blank"] else 0)
    y = o["y"] + row * (cell + o["linespacing"])
    n = len(o["lines"][i])
    return o["x"], y, o["x"] + (n - 1) * adv + cell, y + cell


def check_layout(n):
    """Every line of every page fits inside the screen and above the navigation row."""
    for o in page_objects(n):
        if o["kind"] != "text":
            continue
        for i, line in enumerate(o["lines"]):
            x0, y0, x1, y1 = line_box(o, i)
            limit_y = 480 if o["y"] >= 430 else 432
            assert x1 <= 632 and y1 <= limit_y, "page %d line %r does not fit (%d, %d)" % (n, line, x1, y1)


def _load_rgb(resname):
    return np.array(Image.open(asset_path(resname)).convert("RGB"))


def preview_page(n):
    """The page as the viewer draws it, for review."""
    canvas = _load_rgb(HELP + "HELP_BG.JPG").copy()
    key_of = {MAGENTA_TAG: (255, 0, 255), WHITE_TAG: (255, 255, 255)}

    def blit(src, x, y, key):
        h, w, _ = src.shape
        m = ~np.all(src == np.array(key, np.uint8), axis=2)
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(640, x + w), min(480, y + h)
        sub = canvas[y0:y1, x0:x1]
        s = src[y0 - y:y1 - y, x0 - x:x1 - x]
        mm = m[y0 - y:y1 - y, x0 - x:x1 - x]
        sub[mm] = s[mm]

    strips = {}
    for o in page_objects(n):
        if o["kind"] == "image":
            blit(_load_rgb(o["name"].replace("/", "\\")), o["x"], o["y"], key_of[o["transp"]])
        else:
            strip = strips.setdefault(o["font"], _load_rgb(o["font"].replace("/", "\\")))
            cell = strip.shape[0]
            for i, line in enumerate(o["lines"]):
                x0, y0, _, _ = line_box(o, i)
                for j, ch in enumerate(line):
                    k = ord(ch) - 32
                    blit(strip[:, k * cell:(k + 1) * cell], x0 + j * (cell + o["spacing"]), y0, (255, 0, 255))
    record_preview("PREVIEW\\HELP_PAGE_%d.PNG" % n, Image.fromarray(canvas))


def make_pages():
    for n in range(1, PAGE_COUNT + 1):
        check_layout(n)
        write_page(n)
        preview_page(n)


def make_all():
    fonts.make_help_fonts()
    make_background_and_headings()
    make_navigation()
    make_illustrations()
    make_pages()
