#!/usr/bin/python3
"""Catalogue check of the game's front-end and shared-screen resources.

    check_catalogue.py ASSETS_DIR

Checks, for the resources stored under ASSETS_DIR (resource name = path below
it, "\\" for "/", names compared without regard to case):
- every picture and page the front end and the shared game screens load
  exists, has the format its name says (decoded by content), its fixed size
  and an even width;
- keyed GIF pictures use exact magenta and nothing near it;
- RSP_SCR\\MOUSE.INI reads as the game reads it (CR LF lines, the [Mouse]
  section, nine screens with their masks, prefixes, colours and events);
- every mask holds exactly its screen's region colours on magenta, and each
  region lies over its button or arrow in the matching picture;
- the ten levels' pictures (levelcheck.py);
- the crab's and the hunters' strips and the crab's mask (crabcheck.py);
- every help page parses, names pictures and fonts that exist, links to
  pages that exist in previous / next / exit order, and every text line fits
  the screen with its font's cell width and spacing.
Prints one line per failure and a final "N passed, M failed" line; exits 1
when anything failed.
"""

import os
import re
import sys

import numpy as np
from PIL import Image

import crabcheck
import levelcheck

MAGENTA = (255, 0, 255)

# ------------------------------------------------------------------ tiny harness

PASSED = 0
FAILED = []


def check(what, ok, detail=""):
    global PASSED
    if ok:
        PASSED += 1
    else:
        FAILED.append("%s: %s" % (what, detail))
        print("FAIL %s: %s" % (what, detail))
    return ok


# ------------------------------------------------------------------ resource lookup

class Resources:
    def __init__(self, root):
        self.root = root
        self.files = {}
        for base, _, names in os.walk(root):
            for n in names:
                full = os.path.join(base, n)
                rel = os.path.relpath(full, root).replace(os.sep, "\\")
                self.files[rel.upper()] = full

    def path(self, name):
        return self.files.get(name.replace("/", "\\").upper())

    def read(self, name):
        p = self.path(name)
        if p is None:
            return None
        with open(p, "rb") as f:
            return f.read()

    def image(self, name):
        p = self.path(name)
        if p is None:
            return None
        try:
            im = Image.open(p)
            im.load()
            return im
        except Exception:  # noqa: BLE001 - any decoding failure is a failed check
            return None

    def rgb(self, name):
        im = self.image(name)
        return None if im is None else np.array(im.convert("RGB"))


# ------------------------------------------------------------------ the catalogue

# name, format by content, fixed size (w, h) or None
PICTURES = [
    ("DATA\\MENU\\MENU.JPG", "JPEG", (640, 480)),
    ("DATA\\MENU\\BUTTON_0.JPG", "JPEG", (296, 60)),
    ("DATA\\MENU\\BUTTON_1.JPG", "JPEG", (310, 61)),
    ("DATA\\MENU\\BUTTON_2.JPG", "JPEG", (128, 59)),
    ("DATA\\MENU\\BUTTON_3.JPG", "JPEG", (118, 61)),
    ("DAILOGS\\LEAVEGAME\\NO.JPG", "JPEG", (300, 148)),
    ("DAILOGS\\LEAVEGAME\\YES.JPG", "JPEG", (300, 148)),
    ("DATA\\HIGHSCORES.JPG", "JPEG", (640, 480)),
    ("DATA\\HISCORES_EXITBUTTON.JPG", "JPEG", (118, 62)),
    ("DATA\\LOADING.GIF", "GIF", None),
    ("DATA\\LOADED.GIF", "GIF", None),
    ("DATA\\PAUSE.GIF", "GIF", (300, 150)),
    ("DATA\\GAME_OVER.GIF", "GIF", (300, 150)),
    ("DATA\\CATCH.GIF", "GIF", (300, 300)),
    ("DATA\\LEVEL_COMPLETE.JPG", "JPEG", (640, 480)),
    ("DATA\\CRABEND.JPG", "JPEG", (640, 480)),
    ("DATA\\SCORE.GIF", "GIF", None),
    ("DATA\\TIME.GIF", "GIF", None),
    ("DATA\\ENERGY.GIF", "GIF", None),
    ("DATA\\CATCH_DANGER.GIF", "GIF", None),
    ("DATA\\BAR.GIF", "GIF", (104, 28)),
    ("DATA\\BAR_ENERGY.GIF", "GIF", (100, 24)),
    ("DATA\\BAR_DANGER.GIF", "GIF", (100, 24)),
    ("DATA\\BAR_DANGER_FLASH.GIF", "GIF", (100, 24)),
    ("DATA\\FONT.GIF", "GIF", (2470, 26)),
    ("DATA\\GOLD_0.GIF", "GIF", None),
    ("DATA\\GOLD_1.GIF", "GIF", None),
    ("DATA\\CRAB_SMALL.GIF", "GIF", None),
    ("DATA\\HELP\\HELP_BG.JPG", "JPEG", (640, 480)),
    ("DATA\\HELP\\FONT.GIF", "GIF", (2470, 26)),
    ("DATA\\HELP\\FONT_LITTLE.GIF", "GIF", (2090, 22)),
    ("DATA\\HELP\\GAME_OBJECTIVES.GIF", "GIF", None),
    ("DATA\\HELP\\GAME_RULES.GIF", "GIF", None),
    ("DATA\\HELP\\GAME_CONTROLS.GIF", "GIF", None),
    ("DATA\\HELP\\KLETKA.GIF", "GIF", None),
    ("DATA\\HELP\\LEFT_ARROW.GIF", "GIF", None),
    ("DATA\\HELP\\RIGHT_ARROW.GIF", "GIF", None),
    ("DATA\\HELP\\EXIT_LINK.GIF", "GIF", None),
    ("RSP_SCR\\MENU_MASK.GIF", "GIF", (640, 480)),
    ("RSP_SCR\\YESNO_DIALOG_MASK.GIF", "GIF", (300, 148)),
    ("RSP_SCR\\SCORE_MASK.GIF", "GIF", (104, 48)),
    ("RSP_SCR\\CATCHED_MASK.GIF", "GIF", (300, 300)),
    ("RSP_SCR\\PAUSE_MASK.GIF", "GIF", (300, 150)),
    ("RSP_SCR\\GAME_OVER_MASK.GIF", "GIF", (300, 150)),
    ("RSP_SCR\\LEVEL_COMPLETE_MASK.GIF", "BMP", (640, 480)),
    ("RSP_SCR\\GAME_WIN_MASK.GIF", "BMP", (640, 480)),
    ("RSP_SCR\\HELP_MASK.GIF", "GIF", (640, 480)),
]

# Where pictures sit on the 640 x 480 screen and what must fit beside them.
SCREEN_PLACES = [
    # name, x, y, (max right edge, max bottom edge)
    ("DATA\\LOADING.GIF", 190, 240),
    ("DATA\\LOADED.GIF", 190, 240),
    ("DATA\\PAUSE.GIF", 185, 160),
    ("DATA\\GAME_OVER.GIF", 190, 140),
    ("DATA\\CATCH.GIF", 180, 105),
    ("DATA\\CRAB_SMALL.GIF", 277, 319),
    ("DATA\\HISCORES_EXITBUTTON.JPG", 482, 391),
]
# Gauge labels end before the number or the bar that follows them.
LABEL_LIMITS = [
    ("DATA\\SCORE.GIF", 45, 30, 230),
    ("DATA\\TIME.GIF", 450, 30, 525),
    ("DATA\\ENERGY.GIF", 45, 422, 150),
    ("DATA\\CATCH_DANGER.GIF", 300, 422, 490),
]

# ------------------------------------------------------------------ MOUSE.INI reader

EVENT_TYPES = {"DOB_EVENT_KEYDOWN": 0x10000, "DOB_EVENT_SYSTEM": 0x1000000}
EVENT_CODES = {"DOB_KEYC": 148, "DOB_LEFT": 131, "DOB_RIGHT": 132, "DOB_UP": 129, "DOB_DOWN": 130,
               "VESKO_SITE_FEEDBACK_SHOW": 2, "DOB_SELECT": 133, "DOB_MOUSESTANDART": 256}


def event_type(name):
    if name.startswith("DOB_EVENT_USER"):
        m = re.match(r"\s*[+-]?\d+", name[14:])
        n = int(m.group(0)) if m else 0
        return (0x1000 | n) << 16
    if name in EVENT_TYPES:
        return EVENT_TYPES[name]
    raise ValueError("unknown event type %r" % name)


def event_code(name):
    if name in EVENT_CODES:
        return EVENT_CODES[name]
    raise ValueError("unknown event code %r" % name)


def ini_lines(data):
    return [ln.lstrip(b" ") for ln in data.split(b"\n")]


def ini_find(lines, key):
    """Rest of the line after the key and its one delimiter, or None."""
    in_section = False
    k = key.encode("ascii")
    for ln in lines:
        if ln[:1] in (b"#", b";"):
            continue
        if not in_section:
            if b"[Mouse]" in ln:
                in_section = True
            continue
        if ln.startswith(b"["):
            return None
        if ln.startswith(k) and len(ln) > len(k) and ln[len(k):len(k) + 1] in (b"=", b" "):
            return ln[len(k) + 1:]
    return None


def ini_fields(rest):
    fields = []
    i, n = 0, len(rest)
    while i < n:
        while i < n and rest[i:i + 1] in (b" ", b"="):
            i += 1
        if i >= n or rest[i:i + 1] in (b"#", b";", b"\r", b"\n"):
            break
        quote, inq, start = None, False, i
        while i < n:
            c = rest[i:i + 1]
            if c in (b'"', b"'") and (quote is None or c == quote):
                quote = c
                inq = not inq
            elif not inq and c in (b",", b"#", b";", b"\r", b"\n"):
                break
            i += 1
        field = rest[start:i].rstrip(b" ")
        if quote and len(field) >= 2 and field[:1] == quote and field[-1:] == quote:
            field = field[1:-1]
        fields.append(field.decode("cp1251"))
        if i < n and rest[i:i + 1] == b",":
            i += 1
            continue
        break
    return fields


def colour565(text):
    s = text.lstrip(" \t")
    neg = False
    while s[:1] in ("+", "-"):
        neg ^= s[0] == "-"
        s = s[1:]
    if s[:2] in ("0x", "0X"):
        s = s[2:]
    m = re.match(r"[0-9a-fA-F]*", s)
    v = int(m.group(0), 16) if m.group(0) else 0
    if neg:
        v = -v & 0xFFFFFFFF
    r, g, b = (v >> 16) & 255, (v >> 8) & 255, v & 255
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3), (r, g, b)


# The game's nine responsive screens: name, mask file, prefix, regions.
SCREENS = [
    ("Menu_Scr", "rsp_scr\\menu_mask.gif", "Menu_color",
     [(0xFF0000, "DOB_EVENT_USER10", "DOB_MOUSESTANDART"), (0xFFFF00, "DOB_EVENT_USER11", "DOB_MOUSESTANDART"),
      (0x00FF00, "DOB_EVENT_USER12", "DOB_MOUSESTANDART"), (0x0000FF, "DOB_EVENT_USER13", "DOB_MOUSESTANDART"),
      (0xFFFFFF, "DOB_EVENT_SYSTEM", "VESKO_SITE_FEEDBACK_SHOW")]),
    ("YESNO_Dialog_Scr", "rsp_scr\\yesno_dialog_mask.gif", "YESNO_Dialog_color",
     [(0xFFFF00, "DOB_EVENT_USER10", "DOB_MOUSESTANDART"), (0xFF0000, "DOB_EVENT_USER11", "DOB_MOUSESTANDART")]),
    ("Score_Scr", "rsp_scr\\score_mask.gif", "Score_color", [(0xFF0000, "DOB_EVENT_USER10", "DOB_SELECT")]),
    ("Catched_Scr", "rsp_scr\\catched_mask.gif", "catched_color", [(0xFF0000, "DOB_EVENT_KEYDOWN", "DOB_SELECT")]),
    ("Pause_Scr", "rsp_scr\\pause_mask.gif", "Pause_color", [(0xFF0000, "DOB_EVENT_KEYDOWN", "DOB_SELECT")]),
    ("GameOver_Scr", "rsp_scr\\game_over_mask.gif", "GameOver_color",
     [(0xFF0000, "DOB_EVENT_KEYDOWN", "DOB_SELECT")]),
    ("LevelOver_Scr", "rsp_scr\\level_complete_mask.gif", "LevelOver_color",
     [(0xFF0000, "DOB_EVENT_KEYDOWN", "DOB_SELECT")]),
    ("GameWin_Scr", "rsp_scr\\game_win_mask.gif", "GameWin_color", [(0xFF0000, "DOB_EVENT_KEYDOWN", "DOB_SELECT")]),
    ("Help_Scr", "rsp_scr\\help_mask.gif", "Help_color",
     [(0x0000FF, "DOB_EVENT_KEYDOWN", "DOB_LEFT"), (0x00FF00, "DOB_EVENT_KEYDOWN", "DOB_SELECT"),
      (0xFF0000, "DOB_EVENT_KEYDOWN", "DOB_RIGHT")]),
]


def read_mouse_ini(res):
    """Parse MOUSE.INI like the game; returns [(name, mask, [(rgb, code)])] or None."""
    data = res.read("RSP_SCR\\MOUSE.INI")
    if not check("MOUSE.INI exists", data is not None, "missing"):
        return None
    bare_lf = sum(1 for i, c in enumerate(data) if c == 10 and (i == 0 or data[i - 1] != 13))
    check("MOUSE.INI line ends", bare_lf == 0 and data.endswith(b"\r\n"), "%d LF without CR" % bare_lf)
    lines = ini_lines(data)
    check("MOUSE.INI comments", any(ln[:1] in (b";", b"#") for ln in lines), "no comment lines")
    screens = []
    try:
        n = 0
        while True:
            rest = ini_find(lines, "Resp_scr_%d" % n)
            f = ini_fields(rest) if rest is not None else []
            if not f:
                break
            if len(f) < 3:
                raise ValueError("screen %d lacks fields" % n)
            regions = []
            i = 0
            while True:
                r = ini_find(lines, "%s%d" % (f[2], i))
                rf = ini_fields(r) if r is not None else []
                if not rf:
                    break
                if len(rf) < 3:
                    raise ValueError("region %s%d lacks fields" % (f[2], i))
                c565, rgb = colour565(rf[0])
                regions.append((rgb, c565, event_type(rf[1]) | event_code(rf[2]), rf[1], rf[2]))
                i += 1
            screens.append((f[0], f[1], f[2], regions))
            n += 1
    except ValueError as e:
        check("MOUSE.INI parses", False, str(e))
        return None
    check("MOUSE.INI parses", True)
    check("MOUSE.INI nine screens", [s[0] for s in screens] == [s[0] for s in SCREENS],
          "screens %r" % [s[0] for s in screens])
    for (name, mask, prefix, regions) in SCREENS:
        got = [s for s in screens if s[0] == name]
        if not check("MOUSE.INI %s" % name, bool(got), "missing"):
            continue
        g = got[0]
        check("MOUSE.INI %s mask and prefix" % name,
              g[1].lower() == mask.lower() and g[2] == prefix, "%r %r" % (g[1], g[2]))
        want = [(((c >> 16) & 255, (c >> 8) & 255, c & 255), event_type(t) | event_code(k)) for c, t, k in regions]
        have = [(r[0], r[2]) for r in g[3]]
        check("MOUSE.INI %s regions" % name, have == want, "%r" % have)
    return screens


# ------------------------------------------------------------------ pictures

def check_pictures(res):
    for name, fmt, size in PICTURES:
        im = res.image(name)
        if not check("%s exists and decodes" % name, im is not None, "missing or undecodable"):
            continue
        check("%s format" % name, im.format == fmt, "is %s, want %s" % (im.format, fmt))
        if size:
            check("%s size" % name, im.size == size, "is %dx%d" % im.size)
        check("%s even width" % name, im.size[0] % 2 == 0, "width %d" % im.size[0])
        if fmt == "GIF" and not name.startswith("RSP_SCR"):
            check_keyed(name, np.array(im.convert("RGB")))
    for name, x, y in SCREEN_PLACES:
        im = res.image(name)
        if im is not None:
            check("%s fits the screen at (%d, %d)" % (name, x, y), x + im.size[0] <= 640 and y + im.size[1] <= 480,
                  "size %dx%d" % im.size)
    for name, x, y, limit in LABEL_LIMITS:
        im = res.image(name)
        if im is not None:
            check("%s ends before x %d" % (name, limit), x + im.size[0] <= limit, "size %dx%d" % im.size)
    a, b = res.image("DATA\\LOADING.GIF"), res.image("DATA\\LOADED.GIF")
    if a is not None and b is not None:
        check("loading and loaded pictures have one size", a.size == b.size, "%r %r" % (a.size, b.size))


def check_keyed(name, rgb):
    """Exact magenta is the only magenta-like colour of a keyed picture."""
    r, g, b = (rgb[:, :, i].astype(int) for i in range(3))
    exact = (r == 255) & (g == 0) & (b == 255)
    near = (r > 190) & (b > 190) & (g < 70) & ~exact
    check("%s no near-magenta pixels" % name, not near.any(), "%d near-magenta pixels" % near.sum())
    check("%s has visible pixels" % name, (~exact).any(), "wholly transparent")


def check_fonts(res):
    for name, cell in (("DATA\\FONT.GIF", 26), ("DATA\\HELP\\FONT.GIF", 26), ("DATA\\HELP\\FONT_LITTLE.GIF", 22)):
        rgb = res.rgb(name)
        if rgb is None or rgb.shape[1] != 95 * cell:
            continue
        ink = ~np.all(rgb == np.array(MAGENTA, np.uint8), axis=2)
        cells = [ink[:, k * cell:(k + 1) * cell].any() for k in range(95)]
        check("%s space is empty" % name, not cells[0], "the space glyph has ink")
        missing = [chr(32 + k) for k in range(1, 95) if not cells[k]]
        check("%s every printable glyph drawn" % name, not missing, "empty: %r" % "".join(missing))
    # the gauges draw characters 15 pixels apart: digits must not run into each other
    rgb = res.rgb("DATA\\FONT.GIF")
    if rgb is not None and rgb.shape[1] == 2470:
        ink = ~np.all(rgb == np.array(MAGENTA, np.uint8), axis=2)
        widths = []
        for ch in "0123456789:+":
            cols = np.where(ink[:, (ord(ch) - 32) * 26:(ord(ch) - 31) * 26].any(axis=0))[0]
            widths.append(cols[-1] - cols[0] + 1 if len(cols) else 0)
        check("DATA\\FONT.GIF digits fit the 15-pixel advance", max(widths) <= 17, "widths %r" % widths)


# ------------------------------------------------------------------ masks

def mask_colours(rgb):
    flat = rgb.reshape(-1, 3)
    cols, counts = np.unique(flat, axis=0, return_counts=True)
    return {tuple(int(v) for v in c): int(n) for c, n in zip(cols, counts)}


def region(rgb, colour):
    return np.all(rgb == np.array(colour, np.uint8), axis=2)


def box_of(area):
    ys, xs = np.where(area)
    return xs.min(), ys.min(), xs.max() + 1, ys.max() + 1


def inside(area, x, y, w, h):
    x0, y0, x1, y1 = box_of(area)
    return x0 >= x and y0 >= y and x1 <= x + w and y1 <= y + h


def changed(a, b, area, threshold=24):
    """Share of the area's pixels where pictures a and b differ visibly."""
    d = np.abs(a.astype(int) - b.astype(int)).max(axis=2) > threshold
    return d[area].mean() if area.any() else 0.0


def check_masks(res, screens):
    if not screens:
        return
    masks = {}
    for name, mask, prefix, regions in screens:
        rgb = res.rgb(mask)
        if not check("%s mask loads" % name, rgb is not None, mask):
            continue
        masks[name] = rgb
        want = {r[0] for r in regions} | {MAGENTA}
        have = set(mask_colours(rgb))
        check("%s mask colours" % name, have == want, "extra %r, missing %r" % (have - want, want - have))
        for r in regions:
            check("%s region %02X%02X%02X painted" % ((name,) + r[0]), region(rgb, r[0]).any(), "empty")
    for name, data in (("LevelOver_Scr", "RSP_SCR\\LEVEL_COMPLETE_MASK.GIF"),
                       ("GameWin_Scr", "RSP_SCR\\GAME_WIN_MASK.GIF")):
        raw = res.read(data)
        if raw is not None:
            check("%s mask is 8-bit Windows bitmap data" % name,
                  raw[:2] == b"BM" and raw[28] == 8 and raw[30] == 0, "header %r" % raw[:32])

    # the menu: each region over its button, where the highlighted picture differs
    menu = res.rgb("DATA\\MENU\\MENU.JPG")
    buttons = [(174, 194, 296, 60), (167, 255, 310, 61), (259, 324, 128, 59), (263, 386, 118, 61)]
    m = masks.get("Menu_Scr")
    if m is not None and menu is not None:
        for i, (colour, (x, y, w, h)) in enumerate(zip([(255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 0, 255)],
                                                       buttons)):
            area = region(m, colour)
            pic = res.rgb("DATA\\MENU\\BUTTON_%d.JPG" % i)
            if not area.any() or pic is None or pic.shape[:2] != (h, w):
                continue
            check("menu region %d lies on its button" % i, inside(area, x, y, w, h), "box %r" % (box_of(area),))
            check("menu region %d covers its button" % i, area.sum() >= 0.6 * w * h, "%d pixels" % area.sum())
            sub = area[y:y + h, x:x + w]
            check("menu button %d highlight shows over its region" % i,
                  changed(menu[y:y + h, x:x + w], pic, sub) > 0.3, "picture unchanged under the region")
        feedback = region(m, (255, 255, 255))
        if feedback.any():
            check("menu feedback region clear of the buttons",
                  not any(feedback[y:y + h, x:x + w].any() for x, y, w, h in buttons), "overlaps a button")

    # the dialog: yes on the left, no on the right, each over its highlight
    d = masks.get("YESNO_Dialog_Scr")
    no, yes = res.rgb("DAILOGS\\LEAVEGAME\\NO.JPG"), res.rgb("DAILOGS\\LEAVEGAME\\YES.JPG")
    if d is not None and no is not None and yes is not None and no.shape == yes.shape == d.shape:
        ya, na = region(d, (255, 255, 0)), region(d, (255, 0, 0))
        if ya.any() and na.any():
            check("dialog yes region left of no region", box_of(ya)[2] <= box_of(na)[0], "boxes overlap")
            check("dialog yes region over a changing button", changed(no, yes, ya) > 0.3, "no change")
            check("dialog no region over a changing button", changed(no, yes, na) > 0.3, "no change")
            rest = ~(ya | na)
            check("dialog pictures alike outside the buttons", changed(no, yes, rest) < 0.2, "differ elsewhere")

    # high scores: the exit region, placed at (490, 399), under the exit button
    s = masks.get("Score_Scr")
    bg, btn = res.rgb("DATA\\HIGHSCORES.JPG"), res.rgb("DATA\\HISCORES_EXITBUTTON.JPG")
    if s is not None and s.shape[:2] == (48, 104) and bg is not None and btn is not None and btn.shape[:2] == (62, 118):
        area = np.zeros((480, 640), bool)
        area[399:447, 490:594] = region(s, (255, 0, 0))
        if area.any():
            check("score exit region lies on the exit button", inside(area, 482, 391, 118, 62), "outside")
            check("score exit button highlight over its region",
                  changed(bg[391:453, 482:600], btn, area[391:453, 482:600]) > 0.3, "no change")

    # panels placed over the play: the region sits on the picture's opaque part
    for name, pic in (("Pause_Scr", "DATA\\PAUSE.GIF"), ("GameOver_Scr", "DATA\\GAME_OVER.GIF"),
                      ("Catched_Scr", "DATA\\CATCH.GIF")):
        mk, p = masks.get(name), res.rgb(pic)
        if mk is None or p is None or mk.shape != p.shape:
            continue
        area = region(mk, (255, 0, 0))
        opaque = ~np.all(p == np.array(MAGENTA, np.uint8), axis=2)
        check("%s region on the picture" % name, area.any() and opaque[area].all(), "region over transparent")
    for name in ("LevelOver_Scr", "GameWin_Scr"):
        mk = masks.get(name)
        if mk is not None:
            area = region(mk, (255, 0, 0))
            check("%s region is a button, not the screen" % name, 0 < area.sum() < 640 * 480 // 8,
                  "%d pixels" % area.sum())

    # help: each region over its navigation picture
    h = masks.get("Help_Scr")
    if h is not None:
        for colour, pic, (x, y) in (((0, 0, 255), "DATA\\HELP\\LEFT_ARROW.GIF", (265, 438)),
                                    ((0, 255, 0), "DATA\\HELP\\EXIT_LINK.GIF", (306, 440)),
                                    ((255, 0, 0), "DATA\\HELP\\RIGHT_ARROW.GIF", (365, 438))):
            p = res.rgb(pic)
            area = region(h, colour)
            if p is None or not area.any():
                continue
            opaque = np.zeros((480, 640), bool)
            ph, pw = p.shape[:2]
            opaque[y:y + ph, x:x + pw] = ~np.all(p == np.array(MAGENTA, np.uint8), axis=2)[:480 - y, :640 - x]
            check("help region %s on its picture" % pic, opaque[area].all(), "region outside the picture")
            check("help region %s covers its picture" % pic, area[opaque].mean() > 0.8, "covers too little")


# ------------------------------------------------------------------ help pages

def parse_page(data):
    """Tags and text blocks of a help page: [(tag content, last text block or None)]."""
    objs = []
    i, n = 0, len(data)
    while i < n:
        t = data.find(b"<!", i)
        b = data.find(b"<%", i)
        if t < 0 and b < 0:
            break
        if t >= 0 and (b < 0 or t < b):
            e = data.find(b">", t + 2)
            if e < 0:
                break
            objs.append([data[t + 2:e + 1].replace(b"\r", b"").replace(b"\n", b"").decode("latin-1"), None])
            i = e + 1
        else:
            e = data.find(b"%>", b + 2)
            inner = data[b + 2:] if e < 0 else data[b + 2:e]
            tag = inner.find(b"<!")
            if tag >= 0:  # a tag inside a block still counts as a tag
                inner = inner[:tag]
                e = -1
                i = b + 2 + tag
            else:
                i = n if e < 0 else e + 2
            if objs:
                objs[-1][1] = inner.decode("latin-1")
    return objs


def tag_value(content, key):
    m = re.match(r"\s*TYPE[\s=]*([^\s,>]*)", content)
    if not m:
        return None
    rest = content[m.end():]
    k = rest.find(key)
    if k < 0:
        return None
    v = rest[k + len(key):].lstrip(" \t=")
    if v.startswith("{"):
        e = v.find("}")
        v = v[:e + 1] if e >= 0 else v.split(">")[0]
    else:
        v = re.match(r"[^ \t,>]*", v).group(0)
    if v.startswith('"'):
        v = v[1:-1]
    return v if len(v) <= 512 else None


def tag_type(content):
    m = re.match(r"\s*TYPE[\s=]*([^\s,>]*)", content)
    return m.group(1) if m else None


def number(v, signed=False, default=0):
    if v is None:
        return default
    v = v.strip()
    neg = False
    if v.startswith("-"):
        neg = signed
        v = v[1:].lstrip(" \t")
    m = re.match(r"\d+", v)
    val = int(m.group(0)) if m else 0
    return -val if neg else val


HELP_PAGES = ["data/help/index.hvl"] + ["data/help/%d.hvl" % n for n in range(2, 8)]


def check_help(res):
    font_cells = {}
    white_keyed = set()
    for k, name in enumerate(HELP_PAGES):
        data = res.read(name)
        if not check("%s exists" % name, data is not None, "missing"):
            continue
        bare_lf = sum(1 for i, c in enumerate(data) if c == 10 and (i == 0 or data[i - 1] != 13))
        check("%s CR LF line ends" % name, bare_lf == 0, "%d LF without CR" % bare_lf)
        objs = parse_page(data)
        if not check("%s first tag is the page" % name, bool(objs) and tag_type(objs[0][0]) == "OBJ_PAGE",
                     "first tag %r" % (objs[0][0][:30] if objs else None)):
            continue
        page = objs[0][0]
        check("%s background" % name, tag_value(page, "BACKGROUND") == "data/help/help_bg.jpg"
              and tag_value(page, "BGNDPLACE") == "PLACE_ORIGINAL_FIXED"
              and tag_value(page, "SCROLLSTEP") == "10", page)
        missing, links, bottom, too_wide = [], [], 0, []
        for content, block in objs:
            typ = tag_type(content)
            for key in ("BACKGROUND", "IMAGE", "IMAGE2", "FONT", "FONT2"):
                if key == "BACKGROUND" and typ != "OBJ_PAGE":
                    continue
                v = tag_value(content, key)
                if key in ("IMAGE", "FONT") and typ not in ("OBJ_IMAGE", "OBJ_IMAGE_FIXED", "OBJ_TEXT",
                                                            "OBJ_TEXT_FIXED"):
                    continue
                if v is not None and res.image(v) is None:
                    missing.append(v)
            x, y = number(tag_value(content, "XPOS")), number(tag_value(content, "YPOS"))
            if typ in ("OBJ_IMAGE", "OBJ_IMAGE_FIXED"):
                im = res.image(tag_value(content, "IMAGE") or "")
                if im is not None and tag_value(content, "TRANSPCOLOR") == "{255, 255, 255}":
                    white_keyed.add(tag_value(content, "IMAGE"))
                if im is not None:
                    bottom = max(bottom, y + im.size[1])
                    if x + im.size[0] > 640:
                        too_wide.append(tag_value(content, "IMAGE"))
                if tag_value(content, "IMAGE2") is not None and tag_value(content, "LINK") is not None:
                    lk = re.findall(r'"([^"]*)"(?:\s*,\s*(-?\d+)\s*,\s*(-?\d+))?', tag_value(content, "LINK"))
                    if lk:
                        links.append((y, x, lk[0][0], lk[0][1] != ""))
            elif typ in ("OBJ_TEXT", "OBJ_TEXT_FIXED") and block is not None:
                font = tag_value(content, "FONT")
                im = res.image(font or "")
                if im is None:
                    continue
                cell_w, cell_h = im.size[0] // 95, im.size[1]
                font_cells[font] = cell_w
                adv = cell_w + number(tag_value(content, "CHARSPACING"), True)
                line_h = cell_h + number(tag_value(content, "LINESPACING"), True)
                lines = block.split("\r\n")
                for li, line in enumerate(lines):
                    if not line:
                        continue
                    right = x + (len(line) - 1) * adv + cell_w
                    low = y + li * line_h + cell_h
                    nav_row = y < 430
                    if right > 640 or low > (438 if nav_row else 480) or len(line) > 511:
                        too_wide.append("%r (right %d, bottom %d)" % (line, right, low))
                    bad = [c for c in line if not 32 <= ord(c) <= 126]
                    if bad:
                        too_wide.append("%r has characters without glyphs" % line)
                bottom = max(bottom, y + len(lines) * line_h - number(tag_value(content, "LINESPACING"), True))
        check("%s pictures and fonts exist" % name, not missing, "missing %r" % missing)
        check("%s every line and picture fits the screen" % name, not too_wide, "; ".join(too_wide))
        check("%s fits without scrolling" % name, bottom + 1 <= 480, "page height %d" % (bottom + 1))
        links.sort(key=lambda l: (l[0], l[1]))
        prev_p = HELP_PAGES[max(0, k - 1)]
        next_p = HELP_PAGES[min(len(HELP_PAGES) - 1, k + 1)]
        want = [prev_p, next_p, "ID_EXIT"]
        have = [l[2] for l in links]
        check("%s links previous, next, exit" % name, have == want, "links %r" % have)
        for l in links:
            if l[2] != "ID_EXIT":
                check("%s link target %s exists" % (name, l[2]), res.read(l[2]) is not None, "missing")
    for name in sorted(white_keyed):
        rgb = res.rgb(name).astype(int)
        exact = np.all(rgb == 255, axis=2)
        near = (rgb.min(axis=2) >= 246) & ~exact
        check("%s transparent in white, no near-white pixels" % name, exact.any() and not near.any(),
              "%d near-white pixels" % near.sum())
    check("help fonts have their cells", font_cells.get("data/help/font_little.gif") == 22
          and font_cells.get("data/help/font.gif") == 26, "%r" % font_cells)


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_catalogue.py ASSETS_DIR")
        return 2
    res = Resources(argv[1])
    check_pictures(res)
    check_fonts(res)
    screens = read_mouse_ini(res)
    check_masks(res, screens)
    check_help(res)
    levelcheck.run(res, check, check_keyed)
    crabcheck.run(res, check, check_keyed)
    print("%d passed, %d failed" % (PASSED, len(FAILED)))
    return 1 if FAILED else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
