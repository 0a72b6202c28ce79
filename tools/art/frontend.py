"""Front end pictures: main menu, leave dialog, high scores, and the
mouse-region description with the masks of these screens."""

import math

from artlib import (FONT_BODY, FONT_TITLE, PAL, Canvas, crop, ellipse, fit_size,
                    lettering, rrect, save_jpeg, save_mask_gif, save_text, set_col,
                    shadow_oval, shape_area, sparkle, vgrad)
import backdrops
import sprites
import ui
from rgb565 import dither

# ------------------------------------------------------------------ main menu

# The menu's buttons: position and size of each highlighted picture, label.
MENU_BUTTONS = [
    (174, 194, 296, 60, "START GAME"),
    (167, 255, 310, 61, "HIGH SCORES"),
    (259, 324, 128, 59, "RULES"),
    (263, 386, 118, 61, "EXIT"),
]
MENU_REGION_COLOURS = [0xFF0000, 0xFFFF00, 0x00FF00, 0x0000FF]
MENU_PILL_MAX = 288  # no pill wider: the leave dialog (x 170 .. 470) hides them all


def menu_pill(x, y, w, h):
    """The pill of a menu button, centred in its picture and never wider than
    the leave dialog that is drawn over the menu."""
    bx, by, bw, bh = ui.button_box(x, y, w, h)
    if bw > MENU_PILL_MAX:
        bx += (bw - MENU_PILL_MAX) / 2.0
        bw = MENU_PILL_MAX
    return bx, by, bw, bh
FEEDBACK_BOX = (522, 404, 108, 66)  # the bottle with the note
FEEDBACK_COLOUR = 0xFFFFFF
LOGO_TEXT = "Quillo"
LOGO_CENTRE = (320, 96)
LOGO_SIZE = 118
TAGLINE = "a crab's treasure hunt"


def _menu_label_size(ctx):
    sizes = []
    for (x, y, w, h, label) in MENU_BUTTONS:
        bx, by, bw, bh = menu_pill(x, y, w, h)
        sizes.append(fit_size(ctx, label, bw - bh * 0.8, bh * 0.48, FONT_TITLE, start=bh))
    return min(sizes)


def feedback_path(ctx):
    x, y, w, h = FEEDBACK_BOX
    rrect(ctx, x, y, w, h, 14)


def logo(ctx, cx, cy, size):
    """The game's title lettering with a little crab peeking over it."""
    lettering(ctx, LOGO_TEXT, cx, cy, size, FONT_TITLE,
              fill=[(0, "#FFF6C0"), (0.45, PAL["gold"]), (1, "#F08A2E")],
              width=size * 0.11, shadow=(3, 5), shadow_alpha=0.5, glow="#FFFFFF")
    sparkle(ctx, cx - size * 1.35, cy - size * 0.32, size * 0.1)
    sparkle(ctx, cx + size * 1.42, cy + size * 0.12, size * 0.08)
    sparkle(ctx, cx + size * 0.9, cy - size * 0.42, size * 0.06)


def draw_menu(hot=None):
    cv = Canvas(640, 480)
    ctx = cv.ctx
    backdrops.beach(ctx, 640, 480, horizon=206, shore=300, seed=4, sun_at=(96, 70))
    backdrops.shells(ctx, [(40, 330), (210, 470), (470, 462), (150, 338), (612, 344), (430, 350)])
    backdrops.starfish(ctx, 490, 468, 11, rot=0.5)
    sprites.palm(ctx, 585, 372, 300, lean=-0.2, seed=3, base=True)
    shadow_oval(ctx, 547, 391, 42, 7, 0.5)
    sprites.chest(ctx, 545, 392, 64)
    shadow_oval(ctx, 88, 428, 56, 8, 0.4)
    sprites.crab(ctx, 88, 398, 1.15, "happy", look=0.8)
    # feedback spot: a bottle with a note, and a little sign
    x, y, w, h = FEEDBACK_BOX
    shadow_oval(ctx, x + w * 0.5, y + h * 0.36 + 12, 36, 6, 0.55)
    sprites.bottle(ctx, x + w * 0.5, y + h * 0.36, 74, -0.18)
    lettering(ctx, "write to us", x + w / 2, y + h * 0.8, 13, FONT_BODY, bold=True,
              fill="#FFF8E8", width=3.0, shadow=(0, 1))
    logo(ctx, LOGO_CENTRE[0], LOGO_CENTRE[1], LOGO_SIZE)
    lettering(ctx, TAGLINE, 320, 168, 20, FONT_BODY, bold=True, fill="#FFFFFF",
              outline=PAL["sea_deep"], width=4.0, shadow=(0, 1.5), shadow_alpha=0.3)
    size = _menu_label_size(ctx)
    for i, (bx, by, bw, bh, label) in enumerate(MENU_BUTTONS):
        ui.button(ctx, menu_pill(bx, by, bw, bh), label, hot=(i == hot), size=size)
    return cv.rgb_opaque()


def make_menu():
    save_jpeg("DATA\\MENU\\MENU.JPG", dither(draw_menu(None)))
    for i, (x, y, w, h, _) in enumerate(MENU_BUTTONS):
        # cut from the whole dithered screen, so the dots line up with the menu's
        save_jpeg("DATA\\MENU\\BUTTON_%d.JPG" % i, crop(dither(draw_menu(i)), x, y, w, h))
    regions = []
    for (x, y, w, h, _), colour in zip(MENU_BUTTONS, MENU_REGION_COLOURS):
        box = menu_pill(x, y, w, h)
        regions.append((colour, shape_area(640, 480, lambda c, b=box: ui.button_path(c, b))))
    regions.append((FEEDBACK_COLOUR, shape_area(640, 480, feedback_path)))
    save_mask_gif("RSP_SCR\\MENU_MASK.GIF", 640, 480, regions)


# ------------------------------------------------------------------ leave dialog

DIALOG_SIZE = (300, 148)
DIALOG_QUESTION = "Leave the game?"
DIALOG_YES = (32, 82, 108, 48)  # pill boxes inside the dialog
DIALOG_NO = (160, 82, 108, 48)


def draw_dialog(hot_yes):
    w, h = DIALOG_SIZE
    cv = Canvas(w, h)
    ctx = cv.ctx
    ctx.rectangle(0, 0, w, h)
    vgrad(ctx, 0, h, [(0, PAL["wood_hi"]), (1, PAL["wood_dark"])])
    ctx.fill()
    set_col(ctx, PAL["outline"])
    ctx.set_line_width(3)
    ctx.rectangle(1.5, 1.5, w - 3, h - 3)
    ctx.stroke()
    ctx.new_path()
    rrect(ctx, 8, 8, w - 16, h - 16, 12)
    vgrad(ctx, 8, h - 8, [(0, "#FFF8E6"), (1, "#F6D9A4")])
    ctx.fill_preserve()
    set_col(ctx, PAL["outline"], 0.8)
    ctx.set_line_width(1.6)
    ctx.stroke()
    for (nx, ny) in ((5, 5), (w - 5, 5), (5, h - 5), (w - 5, h - 5)):
        ctx.new_path()
        ctx.arc(nx, ny, 1.8, 0, 2 * math.pi)
        set_col(ctx, "#E8D3A0")
        ctx.fill()
    sprites.crab(ctx, 34, 44, 0.3, "worried", look=0.6, shadow=False)
    lettering(ctx, DIALOG_QUESTION, w / 2 + 14, 44, 27, FONT_TITLE,
              fill=[(0, "#FFFFFF"), (1, PAL["cream"])], width=4.2, shadow=(0, 2))
    ui.button(ctx, DIALOG_YES, "YES", hot=hot_yes, size=24)
    ui.button(ctx, DIALOG_NO, "NO", hot=not hot_yes, size=24)
    return cv.rgb_opaque()


def make_dialog():
    save_jpeg("DAILOGS\\LEAVEGAME\\NO.JPG", dither(draw_dialog(False)))
    save_jpeg("DAILOGS\\LEAVEGAME\\YES.JPG", dither(draw_dialog(True)))
    w, h = DIALOG_SIZE
    save_mask_gif("RSP_SCR\\YESNO_DIALOG_MASK.GIF", w, h, [
        (0xFFFF00, shape_area(w, h, lambda c: ui.button_path(c, DIALOG_YES))),
        (0xFF0000, shape_area(w, h, lambda c: ui.button_path(c, DIALOG_NO))),
    ])


# ------------------------------------------------------------------ high scores

SCORE_ROWS_TOP = 100
SCORE_ROW_HEIGHT = 28  # cell height of the 28-pixel score font
SCORE_BOARD = (26, 86, 588, 308)
EXIT_PICTURE = (482, 391, 118, 62)
EXIT_MASK_AT = (490, 399, 104, 48)
EXIT_PILL = (491, 400, 102, 46)


def draw_highscores(hot_exit):
    cv = Canvas(640, 480)
    ctx = cv.ctx
    backdrops.sky(ctx, 640, 140, "#FFB07A", "#FFE2B0")
    backdrops.sun(ctx, 560, 120, 34, "#FFF3C4", "#FFD08A")
    backdrops.sea(ctx, 640, 138, 330, seed=41, deep="#2E7FA8", light="#5CB7D6")
    backdrops.foam_line(ctx, 640, 328, 3, 42)
    backdrops.sand(ctx, 640, 336, 480, 43)
    # the board
    bx, by, bw, bh = SCORE_BOARD
    ui.panel(ctx, bx, by, bw, bh, 16, top="#FFFBF0", low="#FBEBCB")
    # faint ruled lines under each row
    set_col(ctx, "#C9A56B", 0.35)
    ctx.set_line_width(1.0)
    for i in range(11):
        yy = SCORE_ROWS_TOP + i * SCORE_ROW_HEIGHT + 0.5
        ctx.move_to(bx + 14, yy)
        ctx.line_to(bx + bw - 14, yy)
        ctx.stroke()
    # title
    lettering(ctx, "HIGH SCORES", 320, 48, 46, FONT_TITLE,
              fill=[(0, "#FFF6C0"), (0.5, PAL["gold"]), (1, "#F08A2E")], width=6.5, shadow=(2, 4))
    sparkle(ctx, 150, 30, 7)
    sparkle(ctx, 494, 62, 6)
    sprites.coin(ctx, 112, 52, 14)
    sprites.coin(ctx, 528, 42, 12, 0.7)
    # bottom decoration
    sprites.crab(ctx, 84, 432, 0.85, "happy", look=0.6)
    sprites.chest(ctx, 212, 470, 64)
    sprites.coin_pile(ctx, 292, 466, 40)
    backdrops.starfish(ctx, 380, 446, 12)
    backdrops.shells(ctx, [(340, 470), (440, 420), (20, 470)])
    ui.button(ctx, EXIT_PILL, "EXIT", hot=hot_exit, size=26)
    return cv.rgb_opaque()


def make_highscores():
    save_jpeg("DATA\\HIGHSCORES.JPG", dither(draw_highscores(False)))
    x, y, w, h = EXIT_PICTURE
    save_jpeg("DATA\\HISCORES_EXITBUTTON.JPG", crop(dither(draw_highscores(True)), x, y, w, h))
    mx, my, mw, mh = EXIT_MASK_AT
    px, py, pw, ph = EXIT_PILL
    save_mask_gif("RSP_SCR\\SCORE_MASK.GIF", mw, mh, [
        (0xFF0000, shape_area(mw, mh, lambda c: ui.button_path(c, (px - mx, py - my, pw, ph)))),
    ])


# ------------------------------------------------------------------ mouse regions

# (screen name, mask file, colour-key prefix, [(colour, event type, event code, what)])
SCREENS = [
    ("Menu_Scr", "rsp_scr\\menu_mask.gif", "Menu_color", [
        ("FF0000", "DOB_EVENT_USER10", "DOB_MOUSESTANDART", "start game button"),
        ("FFFF00", "DOB_EVENT_USER11", "DOB_MOUSESTANDART", "high scores button"),
        ("00FF00", "DOB_EVENT_USER12", "DOB_MOUSESTANDART", "rules button"),
        ("0000FF", "DOB_EVENT_USER13", "DOB_MOUSESTANDART", "exit button"),
        ("FFFFFF", "DOB_EVENT_SYSTEM", "VESKO_SITE_FEEDBACK_SHOW", "feedback bottle"),
    ]),
    ("YESNO_Dialog_Scr", "rsp_scr\\yesno_dialog_mask.gif", "YESNO_Dialog_color", [
        ("FFFF00", "DOB_EVENT_USER10", "DOB_MOUSESTANDART", "yes button"),
        ("FF0000", "DOB_EVENT_USER11", "DOB_MOUSESTANDART", "no button"),
    ]),
    ("Score_Scr", "rsp_scr\\score_mask.gif", "Score_color", [
        ("FF0000", "DOB_EVENT_USER10", "DOB_SELECT", "exit button"),
    ]),
    ("Catched_Scr", "rsp_scr\\catched_mask.gif", "catched_color", [
        ("FF0000", "DOB_EVENT_KEYDOWN", "DOB_SELECT", "OK button"),
    ]),
    ("Pause_Scr", "rsp_scr\\pause_mask.gif", "Pause_color", [
        ("FF0000", "DOB_EVENT_KEYDOWN", "DOB_SELECT", "play on button"),
    ]),
    ("GameOver_Scr", "rsp_scr\\game_over_mask.gif", "GameOver_color", [
        ("FF0000", "DOB_EVENT_KEYDOWN", "DOB_SELECT", "OK button"),
    ]),
    ("LevelOver_Scr", "rsp_scr\\level_complete_mask.gif", "LevelOver_color", [
        ("FF0000", "DOB_EVENT_KEYDOWN", "DOB_SELECT", "next level button"),
    ]),
    ("GameWin_Scr", "rsp_scr\\game_win_mask.gif", "GameWin_color", [
        ("FF0000", "DOB_EVENT_KEYDOWN", "DOB_SELECT", "OK button"),
    ]),
    ("Help_Scr", "rsp_scr\\help_mask.gif", "Help_color", [
        ("0000FF", "DOB_EVENT_KEYDOWN", "DOB_LEFT", "previous page arrow"),
        ("00FF00", "DOB_EVENT_KEYDOWN", "DOB_SELECT", "exit picture"),
        ("FF0000", "DOB_EVENT_KEYDOWN", "DOB_RIGHT", "next page arrow"),
    ]),
]


def make_mouse_ini():
    lines = [
        "; Quillo - mouse regions of the responsive screens",
        "; Generated by tools/art/generate.py; edit the table there, not this file.",
        ";",
        "; Resp_scr_N    = screen name, mask picture, prefix of the screen's colour keys",
        "; <prefix>N     = region colour RRGGBB, event type, event code",
        "; Screens and regions are numbered from 0 without gaps.",
        "# Magenta FF00FF is never a region: it is the empty colour of every mask.",
        "",
        "[Mouse]",
        "",
    ]
    for n, (name, mask, prefix, _) in enumerate(SCREENS):
        lines.append("Resp_scr_%d = %s, %s, %s" % (n, name, mask, prefix))
    for name, mask, prefix, regions in SCREENS:
        lines.append("")
        lines.append("; %s" % name)
        for i, (colour, etype, code, what) in enumerate(regions):
            key = "%s%d" % (prefix, i)
            lines.append("%-22s = %s, %-19s %-26s ; %s" % (key, colour, etype + ",", code, what))
    lines.append("")
    save_text("RSP_SCR\\MOUSE.INI", "\n".join(lines))


def make_all():
    make_mouse_ini()
    make_menu()
    make_dialog()
    make_highscores()
