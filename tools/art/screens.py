"""Pictures shared by every level: loading bar, pause, game over, catch
screen, level complete, the winner's picture, gauges, treasure and the
small crab, with the masks of these screens."""

import math
import random

from artlib import (FONT_BODY, FONT_TITLE, PAL, Canvas, ellipse, fit_size, lettering,
                    opaque_area, rrect, save_gif, save_mask_bmp, save_mask_gif,
                    rgrad, set_col, shape_area, sparkle, star, text_path_centered, vgrad, lgrad)
import backdrops
import fonts
from rgb565 import save_jpeg565
import sprites
import ui

# ------------------------------------------------------------------ small pictures

def make_treasure():
    # the 50-point treasure: an open chest brimming with coins
    cv = Canvas(56, 50)
    sprites.chest(cv.ctx, 28, 48, 46, seed=3)
    save_gif("DATA\\GOLD_0.GIF", cv)
    # the 25-point treasure: a little pile of coins
    cv = Canvas(40, 34)
    sprites.coin_pile(cv.ctx, 20, 29, 32, seed=5)
    save_gif("DATA\\GOLD_1.GIF", cv)


def make_crab_small():
    cv = Canvas(64, 44)
    sprites.crab(cv.ctx, 32, 25, 0.47, "worried", look=-0.6)
    save_gif("DATA\\CRAB_SMALL.GIF", cv)


# ------------------------------------------------------------------ loading bar

LOADING_SIZE = (260, 44)


def draw_loading(filled):
    w, h = LOADING_SIZE
    cv = Canvas(w, h)
    ctx = cv.ctx
    rrect(ctx, 2, 3, w - 4, h - 5, (h - 5) / 2)
    set_col(ctx, "#120A05", 0.45)
    ctx.fill()
    ctx.new_path()
    rrect(ctx, 1, 1, w - 4, h - 5, (h - 5) / 2)
    if filled:
        vgrad(ctx, 0, h, [(0, "#FFF3B0"), (0.45, PAL["gold"]), (1, "#E08A1E")])
    else:
        vgrad(ctx, 0, h, [(0, "#2C4F73"), (1, "#16263F")])
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"])
    ctx.set_line_width(2.4)
    ctx.stroke()
    ctx.new_path()
    rrect(ctx, 14, 5, w - 32, 9, 4.5)
    set_col(ctx, "#FFFFFF", 0.45 if filled else 0.15)
    ctx.fill()
    if not filled:
        # bubbles waiting to fill
        for i in range(12):
            ellipse(ctx, 22 + i * 19.5, h * 0.62, 2.2, 2.2)
            set_col(ctx, "#FFFFFF", 0.12)
            ctx.fill()
    lettering(ctx, "LOADING...", w / 2, h / 2 - 1, 22, FONT_TITLE,
              fill=[(0, "#FFFFFF"), (1, PAL["cream"])], width=3.4, shadow=(0, 1.5))
    return cv


def make_loading():
    save_gif("DATA\\LOADING.GIF", draw_loading(False))
    save_gif("DATA\\LOADED.GIF", draw_loading(True))


# ------------------------------------------------------------------ pause / game over / catch

PANEL_BUTTON_H = 44


def _panel_picture(w, h, title, lines, button_label, button_box, decorate=None, title_y=40,
                   title_size=40):
    cv = Canvas(w, h)
    ctx = cv.ctx
    ui.panel(ctx, 0, 0, w, h, 22)
    if decorate:
        decorate(ctx)
    lettering(ctx, title, w / 2, title_y, title_size, FONT_TITLE,
              fill=[(0, "#FFF6C0"), (0.5, PAL["gold"]), (1, "#F08A2E")], width=title_size * 0.15,
              shadow=(1.5, 3))
    for (text, y) in lines:
        lettering(ctx, text, w / 2, y, 17, FONT_BODY, bold=True, fill=PAL["ink"],
                  outline="#FFF8E8", width=3.0, shadow=None)
    ui.button(ctx, button_box, button_label, hot=True, size=22)
    return cv


PAUSE_SIZE = (300, 150)
PAUSE_BUTTON = (86, 90, 128, PANEL_BUTTON_H)
GAME_OVER_SIZE = (300, 150)
GAME_OVER_BUTTON = (100, 90, 100, PANEL_BUTTON_H)
CATCH_SIZE = (300, 300)
CATCH_BUTTON = (100, 238, 100, PANEL_BUTTON_H)


def make_pause():
    w, h = PAUSE_SIZE
    cv = _panel_picture(w, h, "PAUSED", [("press any key to play on", 72)], "PLAY ON", PAUSE_BUTTON,
                        title_y=38)
    save_gif("DATA\\PAUSE.GIF", cv)
    save_mask_gif("RSP_SCR\\PAUSE_MASK.GIF", w, h,
                  [(0xFF0000, shape_area(w, h, lambda c: ui.button_path(c, PAUSE_BUTTON)))])


def make_game_over():
    w, h = GAME_OVER_SIZE

    def clock(ctx):
        for (x, y) in ((46, 112), (254, 112)):
            ellipse(ctx, x, y, 14, 14)
            ctx.set_source_rgb(1, 1, 1)
            ctx.fill_preserve()
            set_col(ctx, PAL["outline"])
            ctx.set_line_width(2.2)
            ctx.stroke()
            ctx.move_to(x, y)
            ctx.line_to(x, y - 9)
            ctx.move_to(x, y)
            ctx.line_to(x + 6, y + 3)
            ctx.stroke()
    cv = _panel_picture(w, h, "GAME OVER", [("the time is up!", 72)], "OK", GAME_OVER_BUTTON,
                        decorate=clock, title_y=38, title_size=34)
    save_gif("DATA\\GAME_OVER.GIF", cv)
    save_mask_gif("RSP_SCR\\GAME_OVER_MASK.GIF", w, h,
                  [(0xFF0000, shape_area(w, h, lambda c: ui.button_path(c, GAME_OVER_BUTTON)))])


def make_catch():
    w, h = CATCH_SIZE

    def caged_crab(ctx):
        cx, cy, cw, ch = 70, 72, 160, 118
        # a patch of beach behind the cage
        ctx.new_path()
        rrect(ctx, 22, 66, w - 44, 134, 14)
        vgrad(ctx, 66, 200, [(0, "#BDE6F6"), (0.55, "#D8F1FB"), (0.56, PAL["sand"]), (1, PAL["sand_dark"])])
        ctx.fill_preserve()
        set_col(ctx, PAL["outline"], 0.7)
        ctx.set_line_width(1.5)
        ctx.stroke()
        sprites.cage(ctx, cx, cy, cw, ch)
        sprites.crab(ctx, cx + cw / 2, cy + ch * 0.62, 0.62, "sad", look=0.0)
        sprites.cage_front(ctx, cx, cy, cw, ch)
        sprites.hunter_hat(ctx, 252, 190, 44)
    cv = _panel_picture(w, h, "CAUGHT!", [("The hunter got the crab!", 214)], "OK", CATCH_BUTTON,
                        decorate=caged_crab, title_y=38, title_size=40)
    save_gif("DATA\\CATCH.GIF", cv)
    save_mask_gif("RSP_SCR\\CATCHED_MASK.GIF", w, h,
                  [(0xFF0000, shape_area(w, h, lambda c: ui.button_path(c, CATCH_BUTTON)))])


# ------------------------------------------------------------------ level complete

TALLY_SCORE_RIGHT = (555, 199)  # right-most digit cell of the score
TALLY_TIME_RIGHT = (555, 253)   # right-most digit cell of the time
DIGIT = 26                      # gauge font cell
LEVEL_BUTTON = (220, 384, 200, 54)


def tally_cells():
    """(x, y) of every digit cell the tally draws: five score digits and the
    four time digits (the colon sits between minutes and seconds)."""
    sx, sy = TALLY_SCORE_RIGHT
    tx, ty = TALLY_TIME_RIGHT
    score = [(sx - i * DIGIT, sy) for i in range(5)]
    time = [(tx, ty), (tx - DIGIT, ty), (tx - 3 * DIGIT + 14, ty), (tx - 4 * DIGIT + 14, ty)]
    return score, time


def _odometer(ctx, cells):
    for (x, y) in cells:
        ctx.new_path()
        rrect(ctx, x + 1, y - 1, 24, 28, 5)
        vgrad(ctx, y, y + 26, [(0, "#0E1A30"), (0.5, "#263C63"), (1, "#0E1A30")])
        ctx.fill_preserve()
        set_col(ctx, PAL["outline"])
        ctx.set_line_width(1.6)
        ctx.stroke()
        ctx.new_path()
        ctx.rectangle(x + 3, y + 12.5, 20, 1)
        set_col(ctx, "#000000", 0.35)
        ctx.fill()


def draw_level_complete():
    cv = Canvas(640, 480)
    ctx = cv.ctx
    backdrops.sky(ctx, 640, 230, PAL["sunset_top"], PAL["sunset_low"])
    backdrops.sun(ctx, 320, 226, 60, "#FFF1C2", "#FFD08A")
    backdrops.sea(ctx, 640, 226, 318, seed=51, deep="#3A7FA6", light="#7FC0D8")
    backdrops.foam_line(ctx, 640, 316, 3, 52)
    backdrops.sand(ctx, 640, 324, 480, 53, top=PAL["dune"], low="#D49A62")
    backdrops.confetti(ctx, 640, 150, 70, 54)
    lettering(ctx, "LEVEL COMPLETE!", 320, 62, 50, FONT_TITLE,
              fill=[(0, "#FFF6C0"), (0.5, PAL["gold"]), (1, "#F08A2E")], width=7, shadow=(2, 4))
    # the tally board
    bx, by, bw, bh = 96, 150, 512, 160
    ui.panel(ctx, bx, by, bw, bh, 18)
    score, time = tally_cells()
    lettering(ctx, "SCORE", 130, TALLY_SCORE_RIGHT[1] + 13, 30, FONT_TITLE, align="left",
              fill=[(0, "#FFFFFF"), (1, PAL["cream"])], width=4.5, shadow=(0, 2))
    lettering(ctx, "TIME BONUS", 130, TALLY_TIME_RIGHT[1] + 13, 30, FONT_TITLE, align="left",
              fill=[(0, "#FFFFFF"), (1, PAL["cream"])], width=4.5, shadow=(0, 2))
    sprites.coin(ctx, 418, TALLY_SCORE_RIGHT[1] + 13, 12)
    _odometer(ctx, score + time)
    # crab celebrating and a chest
    sprites.crab(ctx, 100, 410, 1.0, "happy", look=0.7)
    sprites.chest(ctx, 548, 452, 84, seed=9)
    for (x, y, r) in ((500, 352, 7), (600, 340, 6), (160, 336, 6)):
        sparkle(ctx, x, y, r)
    ui.button(ctx, LEVEL_BUTTON, "NEXT LEVEL", hot=True, size=26)
    return cv


def make_level_complete():
    save_jpeg565("DATA\\LEVEL_COMPLETE.JPG", draw_level_complete())
    save_mask_bmp("RSP_SCR\\LEVEL_COMPLETE_MASK.GIF", 640, 480,
                  [(0xFF0000, shape_area(640, 480, lambda c: ui.button_path(c, LEVEL_BUTTON)))])


# ------------------------------------------------------------------ the winner's picture

WIN_BUTTON = (250, 400, 140, 54)


def crown(ctx, x, y, w):
    h = w * 0.6
    ctx.new_path()
    ctx.move_to(x - w / 2, y)
    ctx.line_to(x - w / 2, y - h * 0.55)
    ctx.line_to(x - w * 0.25, y - h * 0.25)
    ctx.line_to(x, y - h)
    ctx.line_to(x + w * 0.25, y - h * 0.25)
    ctx.line_to(x + w / 2, y - h * 0.55)
    ctx.line_to(x + w / 2, y)
    ctx.close_path()
    vgrad(ctx, y - h, y, [(0, PAL["gold_hi"]), (0.5, PAL["gold"]), (1, PAL["gold_dark"])])
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"])
    ctx.set_line_width(2.4)
    ctx.stroke()
    for (dx, col) in ((-0.25, "#E5533D"), (0.0, "#4D96FF"), (0.25, "#6BCB77")):
        ellipse(ctx, x + dx * w, y - h * 0.18, w * 0.06, w * 0.06)
        ctx.set_source_rgb(*[int(col[i:i + 2], 16) / 255 for i in (1, 3, 5)])
        ctx.fill_preserve()
        set_col(ctx, PAL["outline"])
        ctx.set_line_width(1.2)
        ctx.stroke()


def firework(ctx, x, y, r, col, seed):
    rnd = random.Random(seed)
    for i in range(18):
        a = i * 2 * math.pi / 18 + rnd.uniform(-0.05, 0.05)
        L = r * rnd.uniform(0.7, 1.0)
        lgrad(ctx, x, y, x + math.cos(a) * L, y + math.sin(a) * L, [(0, col, 0.0), (1, col, 0.95)])
        ctx.set_line_width(2.2)
        ctx.move_to(x + math.cos(a) * L * 0.3, y + math.sin(a) * L * 0.3)
        ctx.line_to(x + math.cos(a) * L, y + math.sin(a) * L)
        ctx.stroke()
        sparkle(ctx, x + math.cos(a) * L * 1.08, y + math.sin(a) * L * 1.08, 2.5, "#FFFFFF", 0.9)


WIN_FIREWORKS = ((92, 190, 46, "#FFD93D", 1), (548, 182, 48, "#FF6B6B", 2), (190, 150, 28, "#4D96FF", 4),
                 (452, 146, 30, "#6BCB77", 3))  # below the subtitle, beside the crab
NIGHT_SAND = ("#A7A0B8", "#7C7592")  # moonlit sand, top and bottom


def title_halo(ctx, text, cx, cy, size, colour, width):
    """A smooth glow round the title: many faint strokes, widest first."""
    steps = 12
    for i in range(steps):
        ctx.new_path()
        text_path_centered(ctx, text, cx, cy, FONT_TITLE, size)
        set_col(ctx, colour, 0.06)
        ctx.set_line_width(width * (4.2 - 2.6 * i / (steps - 1)))
        ctx.stroke()


def gold_heap(ctx, cx, base, w, h, seed):
    """A mound of gold coins: a domed heap with coins lying on its face."""
    rnd = random.Random(seed)
    ctx.new_path()
    ctx.move_to(cx - w / 2, base)
    ctx.curve_to(cx - w * 0.36, base - h * 0.7, cx - w * 0.16, base - h, cx, base - h)
    ctx.curve_to(cx + w * 0.16, base - h, cx + w * 0.36, base - h * 0.7, cx + w / 2, base)
    ctx.curve_to(cx + w * 0.2, base + h * 0.14, cx - w * 0.2, base + h * 0.14, cx - w / 2, base)
    ctx.close_path()
    rgrad(ctx, cx - w * 0.12, base - h * 0.7, 0, w * 0.6,
          [(0, PAL["gold_hi"]), (0.45, PAL["gold"]), (1, PAL["gold_dark"])])
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"])
    ctx.set_line_width(2.4)
    ctx.stroke()
    # coins over the mound's face, back rows first
    rows = 7
    for r in range(rows):
        t = r / (rows - 1)
        y = base - h * (0.92 - 0.86 * t)
        half = w * 0.5 * math.sqrt(max(0.05, 1.0 - (1.0 - t) ** 2 * 0.85)) * 0.92
        n = int(3 + 9 * t)
        for i in range(n):
            x = cx - half + 2 * half * (i + rnd.uniform(0.2, 0.8)) / n
            sprites.coin(ctx, x, y + rnd.uniform(-3, 3), rnd.uniform(8, 11.5), rnd.uniform(0.45, 1.0))


def draw_crabend():
    cv = Canvas(640, 480)
    ctx = cv.ctx
    backdrops.sky(ctx, 640, 250, PAL["night_top"], "#6A4F86")
    rnd = random.Random(61)
    for i in range(46):
        x, y = rnd.uniform(0, 640), rnd.uniform(0, 230)
        if 120 < y < 150 or (140 < x < 500 and y < 90):
            continue  # keep the lettering clear
        star(ctx, x, y, rnd.uniform(2.2, 3.6), 0.9, 4, 0)
        set_col(ctx, "#FFF6D8", rnd.uniform(0.7, 1.0))
        ctx.fill()
    for x, y, r, col, seed in WIN_FIREWORKS:
        firework(ctx, x, y, r, col, seed)
    backdrops.sea(ctx, 640, 246, 320, seed=62, deep="#2A3F6E", light="#5A6FA0")
    backdrops.foam_line(ctx, 640, 318, 3, 63)
    backdrops.sand(ctx, 640, 326, 480, 64, top=NIGHT_SAND[0], low=NIGHT_SAND[1])
    title_halo(ctx, "YOU WIN!", 320, 52, 66, "#FFE7A0", 9)
    lettering(ctx, "YOU WIN!", 320, 52, 66, FONT_TITLE,
              fill=[(0, "#FFF6C0"), (0.5, PAL["gold"]), (1, "#F08A2E")], width=9, shadow=(3, 5))
    lettering(ctx, "From the beaches to the deep sea - the treasure is yours!", 320, 112, 19,
              FONT_BODY, bold=True, fill="#FFFFFF", outline=PAL["navy"], width=4, shadow=(0, 1.5))
    # the treasure heap with the crowned crab on top
    gold_heap(ctx, 320, 384, 300, 74, 65)
    sprites.chest(ctx, 132, 404, 120, seed=66)
    sprites.chest(ctx, 512, 408, 110, seed=67)
    sprites.crab(ctx, 320, 278, 1.6, "happy", look=0.0, shadow=False)
    crown(ctx, 320, 212, 54)
    ui.button(ctx, WIN_BUTTON, "OK", hot=True, size=28)
    return cv


def make_crabend():
    save_jpeg565("DATA\\CRABEND.JPG", draw_crabend())
    save_mask_bmp("RSP_SCR\\GAME_WIN_MASK.GIF", 640, 480,
                  [(0xFF0000, shape_area(640, 480, lambda c: ui.button_path(c, WIN_BUTTON)))])


# ------------------------------------------------------------------ gauges

LABEL_H = 28
# name, size, text, icon; the content is right-aligned so it ends just
# before the number or the bar that follows the label on screen.
LABELS = [
    ("DATA\\SCORE.GIF", 180, "TARGET", "coin"),
    ("DATA\\TIME.GIF", 72, "TIME", None),
    ("DATA\\ENERGY.GIF", 102, "ENERGY", None),
    ("DATA\\CATCH_DANGER.GIF", 184, "DANGER", "warn"),
]


def _warn_icon(ctx, x, y, r):
    ctx.new_path()
    ctx.move_to(x, y - r)
    ctx.line_to(x + r * 1.05, y + r * 0.8)
    ctx.line_to(x - r * 1.05, y + r * 0.8)
    ctx.close_path()
    vgrad(ctx, y - r, y + r, [(0, "#FFE066"), (1, "#FFB23E")])
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"])
    ctx.set_line_width(2.2)
    ctx.stroke()
    rrect(ctx, x - 1.4, y - r * 0.45, 2.8, r * 0.7, 1.2)
    ctx.fill()
    ellipse(ctx, x, y + r * 0.48, 1.6, 1.6)
    ctx.fill()


def draw_label(width, text, icon):
    cv = Canvas(width, LABEL_H)
    ctx = cv.ctx
    right = width - 3
    size = 21
    lettering(ctx, text, right, LABEL_H / 2 - 0.5, size, FONT_TITLE, align="right",
              fill=[(0, "#FFFFFF"), (0.6, "#FFF3D6"), (1, "#FFD9A0")], outline="#2A1A10",
              width=3.6, shadow=(0.8, 1.6), shadow_alpha=0.6)
    if icon:
        ctx.save()
        ctx.select_font_face(FONT_TITLE)
        ctx.set_font_size(size)
        tw = ctx.text_extents(text).width
        ctx.restore()
        ix = right - tw - 17
        if icon == "coin":
            sprites.coin(ctx, ix, LABEL_H / 2, 10.5)
        else:
            _warn_icon(ctx, ix, LABEL_H / 2, 10.5)
    return cv


BAR_FRAME = (104, 28)
BAR_FILL = (100, 24)


def draw_bar_frame():
    w, h = BAR_FRAME
    cv = Canvas(w, h)
    ctx = cv.ctx
    rrect(ctx, 0.5, 0.5, w - 1, h - 1, 7)
    set_col(ctx, "#2A1A10")
    ctx.fill()
    ctx.new_path()
    rrect(ctx, 2, 2, w - 4, h - 4, 5)
    vgrad(ctx, 2, h - 2, [(0, "#0E1624"), (1, "#2A3A55")])
    ctx.fill()
    return cv


def draw_bar_fill(top, mid, low):
    w, h = BAR_FILL
    cv = Canvas(w, h)
    ctx = cv.ctx
    rrect(ctx, 0, 0, w, h, 5)
    vgrad(ctx, 0, h, [(0, top), (0.5, mid), (1, low)])
    ctx.fill()
    ctx.new_path()
    rrect(ctx, 3, 2.5, w - 6, h * 0.3, 3)
    set_col(ctx, "#FFFFFF", 0.45)
    ctx.fill()
    # faint segments so the bar reads as a gauge
    set_col(ctx, "#000000", 0.14)
    for i in range(1, 10):
        ctx.rectangle(i * 10 - 0.5, 2, 1, h - 4)
        ctx.fill()
    return cv


def make_gauges():
    for name, width, text, icon in LABELS:
        save_gif(name, draw_label(width, text, icon), edge="#2A1A10")
    save_gif("DATA\\BAR.GIF", draw_bar_frame(), edge="#2A1A10")
    save_gif("DATA\\BAR_ENERGY.GIF", draw_bar_fill("#C8F7A8", PAL["energy"], PAL["energy_low"]), edge="#2A1A10")
    save_gif("DATA\\BAR_DANGER.GIF", draw_bar_fill("#FFD68A", PAL["danger"], PAL["danger_low"]), edge="#2A1A10")
    save_gif("DATA\\BAR_DANGER_FLASH.GIF", draw_bar_fill("#FFFFFF", "#FFF07A", "#FF7A3E"), edge="#2A1A10")
    fonts.make_gauge_font()


def make_all():
    make_loading()
    make_pause()
    make_game_over()
    make_catch()
    make_level_complete()
    make_crabend()
    make_treasure()
    make_crab_small()
