"""Shared helpers of the Quillo art generator.

Everything a picture function needs besides its own drawing lives here:
the palette, supersampled cairo canvases, outlined lettering, alpha
snapping, quantising and the writers for GIF, JPEG, 8-bit BMP, mouse-region
masks, text files with CR LF line ends and the contact sheets.

Conventions
- Picture functions draw in final pixel coordinates on a Canvas; the
  canvas is SCALE times larger underneath and is averaged down.
- Resource names are written like the game names them ("DATA\\MENU\\MENU.JPG");
  they are stored upper-case under assets/ with "/" for "\\".
- Transparent parts of GIF pictures are exact magenta 0xFF00FF.
"""

import io
import math
import os
import subprocess

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
CONTACT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "contact")

SCALE = 3  # supersampling factor of every canvas

MAGENTA = (255, 0, 255)


def hexc(h):
    """'#RRGGBB' -> (r, g, b) floats 0..1 for cairo."""
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def hex8(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


# The palette families of the game, in one place.
PAL = {
    "outline": "#3A2418",
    "ink": "#3A2418",
    "cream": "#FFF1D6",
    "paper": "#FFF8E8",
    "sky_top": "#8FD3F4",
    "sky_low": "#D8F1FB",
    "sea_deep": "#1E88B5",
    "sea": "#48B4D8",
    "foam": "#F4FBFF",
    "sand": "#F2D29B",
    "sand_dark": "#E5B874",
    "sunset_top": "#FF9E6B",
    "sunset_low": "#FFD59E",
    "dune": "#E8B27A",
    "night_top": "#15213D",
    "night_low": "#2D3F66",
    "moon": "#F6EFC8",
    "crab": "#E5533D",
    "crab_hi": "#FF8A6B",
    "crab_dark": "#B8382A",
    "gold": "#F7C948",
    "gold_hi": "#FFF3B0",
    "gold_dark": "#C98E1C",
    "wood": "#B7773F",
    "wood_hi": "#D99A5B",
    "wood_dark": "#7A4A24",
    "leaf": "#3FA36B",
    "leaf_hi": "#6CCB8A",
    "navy": "#1B2A4A",
    "button": "#FFE7B8",
    "button_low": "#F2C27A",
    "hot": "#FF8A4C",
    "hot_low": "#E5533D",
    "energy": "#7FE06A",
    "energy_low": "#2E9E4A",
    "danger": "#FFB23E",
    "danger_low": "#E0402E",
}

FONT_TITLE = "Cherry Bomb"  # Debian package fonts-cherrybomb
FONT_BODY = "Comic Neue"  # Debian package fonts-comic-neue (bold weight)
FONT_MONO = "Fantasque Sans Mono"  # Debian package fonts-fantasque-sans (bold weight)

_FONT_FILES = {
    FONT_TITLE: "CherryBomb-Regular",
    FONT_BODY + ":bold": "ComicNeue-Bold",
    FONT_MONO + ":bold": "FantasqueSansMono-Bold",
}


def require_fonts():
    """Fail loudly when a lettering font is missing instead of falling back."""
    for pattern, stem in _FONT_FILES.items():
        try:
            got = subprocess.run(["fc-match", "-f", "%{file}", pattern],
                                 capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError):
            got = ""
        if stem not in got:
            raise SystemExit(
                "font %r not found (got %r); install fonts-cherrybomb, "
                "fonts-comic-neue and fonts-fantasque-sans" % (pattern, got))


# ---------------------------------------------------------------- canvas

class Canvas:
    """A cairo ARGB surface SCALE times the final size; draw in final pixels."""

    def __init__(self, w, h, scale=SCALE):
        assert w % 2 == 0, "every picture width is even (%d)" % w
        self.w, self.h, self.s = w, h, scale
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * scale, h * scale)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(scale, scale)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def rgba(self):
        """Averaged-down picture: float array (h, w, 4), premultiplied RGBA 0..1."""
        self.surface.flush()
        s = self.s
        a = np.ndarray((self.h * s, self.w * s, 4), np.uint8,
                       self.surface.get_data(), strides=(self.surface.get_stride(), 4, 1))
        a = a.astype(np.float32) / 255.0
        a = a[:, :, [2, 1, 0, 3]]  # BGRA -> RGBA (still premultiplied)
        return a.reshape(self.h, s, self.w, s, 4).mean(axis=(1, 3))

    def rgb_opaque(self):
        """The picture as an opaque uint8 RGB array (for JPEG pictures)."""
        p = self.rgba()
        return np.clip(p[:, :, :3] * 255.0 + 0.5, 0, 255).astype(np.uint8)


def rgb_of(canvas_or_array):
    if isinstance(canvas_or_array, Canvas):
        return canvas_or_array.rgb_opaque()
    return canvas_or_array


# ---------------------------------------------------------------- drawing helpers

def set_col(ctx, col, alpha=1.0):
    r, g, b = hexc(col) if isinstance(col, str) else col
    ctx.set_source_rgba(r, g, b, alpha)


def vgrad(ctx, y0, y1, stops):
    """Vertical linear gradient source; stops = [(t, '#hex'[, alpha]), ...]."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    for st in stops:
        r, gg, b = hexc(st[1])
        g.add_color_stop_rgba(st[0], r, gg, b, st[2] if len(st) > 2 else 1.0)
    ctx.set_source(g)
    return g


def lgrad(ctx, x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for st in stops:
        r, gg, b = hexc(st[1])
        g.add_color_stop_rgba(st[0], r, gg, b, st[2] if len(st) > 2 else 1.0)
    ctx.set_source(g)
    return g


def rgrad(ctx, cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for st in stops:
        r, gg, b = hexc(st[1])
        g.add_color_stop_rgba(st[0], r, gg, b, st[2] if len(st) > 2 else 1.0)
    ctx.set_source(g)
    return g


def rrect(ctx, x, y, w, h, r):
    """Rounded rectangle path."""
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def star(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        (ctx.move_to if i == 0 else ctx.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def fill_outlined(ctx, fill, outline=PAL["outline"], width=2.0):
    """Fill the current path with `fill` (a colour or a callable that sets the
    source), then stroke it with the dark outline."""
    if callable(fill):
        fill()
    else:
        set_col(ctx, fill)
    ctx.fill_preserve()
    set_col(ctx, outline)
    ctx.set_line_width(width)
    ctx.stroke()


def fill_stepped(ctx, c, off, width):
    """Flat stepped shading of the current path: c["dark"] where the path
    shifted by `off` leaves it uncovered, c["body"] inside the shifted path,
    then the outline in c["line"] `width` wide."""
    path = ctx.copy_path()
    ctx.save()
    ctx.clip_preserve()
    set_col(ctx, c["dark"])
    ctx.fill()
    ctx.translate(*off)
    ctx.append_path(path)
    set_col(ctx, c["body"])
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    ctx.append_path(path)
    set_col(ctx, c["line"])
    ctx.set_line_width(width)
    ctx.stroke()


def stroke_outlined(ctx, col, width, outline, outline_width):
    """Strokes the current path `width` wide in `col` over a stroke of the
    outline colour `outline_width` wide (a limb, a leg, an eye stalk)."""
    set_col(ctx, outline)
    ctx.set_line_width(outline_width)
    ctx.stroke_preserve()
    set_col(ctx, col)
    ctx.set_line_width(width)
    ctx.stroke()


def shadow_oval(ctx, cx, cy, rx, ry, alpha=0.35):
    """Soft contact shadow under things that stand on the ground."""
    ctx.save()
    ctx.new_path()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    rgrad(ctx, 0, 0, 0, 1, [(0, "#2A1A10", alpha), (0.6, "#2A1A10", alpha * 0.7), (1, "#2A1A10", 0)])
    ctx.fill()
    ctx.restore()


def sparkle(ctx, cx, cy, r, col="#FFFFFF", alpha=1.0):
    ctx.save()
    set_col(ctx, col, alpha)
    star(ctx, cx, cy, r, r * 0.28, 4, 0)
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- lettering

def _select(ctx, family, size, bold):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def text_extent(ctx, text, family=FONT_TITLE, size=20, bold=False):
    """(x_bearing, y_bearing, width, height, x_advance) of the ink box."""
    ctx.save()
    _select(ctx, family, size, bold)
    e = ctx.text_extents(text)
    ctx.restore()
    return e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance


def fit_size(ctx, text, max_w, max_h, family=FONT_TITLE, bold=False, start=200.0):
    """Largest font size whose ink fits max_w x max_h."""
    size = start
    while size > 4:
        _, _, w, h, _ = text_extent(ctx, text, family, size, bold)
        if w <= max_w and h <= max_h:
            return size
        size *= 0.96
    return size


def text_path_centered(ctx, text, cx, cy, family=FONT_TITLE, size=20, bold=False, align="center"):
    """Put the ink box of the text centred on (cx, cy) (or left/right aligned at cx)."""
    _select(ctx, family, size, bold)
    e = ctx.text_extents(text)
    if align == "center":
        x = cx - e.width / 2.0 - e.x_bearing
    elif align == "left":
        x = cx - e.x_bearing
    else:
        x = cx - e.width - e.x_bearing
    y = cy - e.height / 2.0 - e.y_bearing
    ctx.move_to(x, y)
    ctx.text_path(text)


def lettering(ctx, text, cx, cy, size, family=FONT_TITLE, bold=False, fill=None,
              outline=PAL["outline"], width=None, shadow=(0, 2.0), shadow_alpha=0.45,
              align="center", glow=None):
    """Display lettering: drop shadow, dark outline, gradient or flat fill.

    fill: '#hex' or a list of vertical gradient stops over the text height.
    """
    if width is None:
        width = max(1.5, size * 0.14)
    _select(ctx, family, size, bold)
    e = ctx.text_extents(text)
    top = cy - e.height / 2.0
    if glow:
        ctx.save()
        for k, a in ((3.2, 0.12), (2.2, 0.18), (1.5, 0.25)):
            ctx.new_path()
            text_path_centered(ctx, text, cx, cy, family, size, bold, align)
            set_col(ctx, glow, a)
            ctx.set_line_width(width * k)
            ctx.stroke()
        ctx.restore()
    if shadow:
        ctx.save()
        ctx.translate(*shadow)
        ctx.new_path()
        text_path_centered(ctx, text, cx, cy, family, size, bold, align)
        set_col(ctx, "#1A0E08", shadow_alpha)
        ctx.set_line_width(width)
        ctx.stroke_preserve()
        ctx.fill()
        ctx.restore()
    ctx.new_path()
    text_path_centered(ctx, text, cx, cy, family, size, bold, align)
    set_col(ctx, outline)
    ctx.set_line_width(width)
    ctx.stroke_preserve()
    if fill is None:
        fill = [(0, "#FFFDF4"), (1, PAL["cream"])]
    if isinstance(fill, str):
        set_col(ctx, fill)
    else:
        vgrad(ctx, top, top + e.height, fill)
    ctx.fill()
    ctx.new_path()


# ---------------------------------------------------------------- snapping and quantising

def snap(rgba, edge=PAL["outline"]):
    """Snap soft alpha: >= 50 % becomes opaque (composited over `edge`),
    below becomes transparent. Returns (rgb uint8, opaque bool)."""
    a = rgba[:, :, 3]
    e = np.array(hexc(edge), np.float32)
    rgb = rgba[:, :, :3] + (1.0 - a[:, :, None]) * e[None, None, :]
    rgb = np.clip(rgb * 255.0 + 0.5, 0, 255).astype(np.uint8)
    return rgb, a >= 0.5


def keep_off_key(rgb, key=MAGENTA):
    """No visible pixel may be the key colour or near it."""
    if tuple(key) == (255, 255, 255):
        near = (rgb.min(axis=2) >= 246)
        out = rgb.copy()
        out[near] = np.minimum(out[near], 240)
        return out
    return keep_off_magenta(rgb)


def keep_off_magenta(rgb):
    """No visible pixel may be magenta or near it: pull such pixels' green up."""
    r = rgb[:, :, 0].astype(int)
    g = rgb[:, :, 1].astype(int)
    b = rgb[:, :, 2].astype(int)
    near = (r > 190) & (b > 190) & (g < 70)
    out = rgb.copy()
    out[:, :, 1][near] = 70
    return out


def quantize(rgb, opaque, colors=255, key=MAGENTA):
    """Palette image: opaque pixels quantised to <= `colors` colours, the rest
    exactly the key colour (magenta). Returns a PIL 'P' image."""
    rgb = keep_off_key(rgb, key)
    h, w, _ = rgb.shape
    work = rgb.copy()
    if opaque.any():
        fillc = rgb[opaque][0]
    else:
        fillc = np.array([0, 0, 0], np.uint8)
    work[~opaque] = fillc
    img = Image.fromarray(work, "RGB")
    distinct = len(np.unique(work.reshape(-1, 3), axis=0))
    if distinct <= colors:
        q = img.quantize(colors=colors, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    else:
        q = img.quantize(colors=colors, method=Image.Quantize.MEDIANCUT, kmeans=2,
                         dither=Image.Dither.NONE)
    idx = np.array(q, np.uint8)
    pal = q.getpalette()[:colors * 3]
    pal += [0] * (colors * 3 - len(pal))
    # quantised colours must stay away from magenta too
    pal_arr = keep_off_key(np.array(pal, np.uint8).reshape(1, -1, 3), key).reshape(-1)
    pal = list(pal_arr) + list(key)
    idx = np.where(opaque, idx, colors).astype(np.uint8)
    out = Image.fromarray(idx, "P")
    out.putpalette(pal + [0] * (768 - len(pal)))
    return out


# ---------------------------------------------------------------- writers

_written = []  # (resource name, PIL RGB preview) for the contact sheets


def asset_path(resname):
    rel = resname.replace("\\", "/").upper()
    return os.path.join(ASSETS, *rel.split("/"))


def _prepare(resname):
    path = asset_path(resname)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def _record(resname, img):
    _written.append((resname.upper(), img.convert("RGB")))


def record_preview(name, img):
    """Add a review-only picture (not a resource) to the contact sheets."""
    _record(name, img)


def save_gif(resname, canvas, edge=PAL["outline"], opaque_all=False, key=MAGENTA):
    """Snap, quantise and write a keyed GIF picture (`key`, normally magenta,
    where transparent)."""
    p = canvas.rgba() if isinstance(canvas, Canvas) else canvas
    rgb, opaque = snap(p, edge)
    if opaque_all:
        opaque = np.ones(opaque.shape, bool)
    q = quantize(rgb, opaque, key=key)
    path = _prepare(resname)
    _write_gif(q, path)
    _record(resname, q)
    return q


def _write_gif(pimg, path):
    pimg.info.pop("transparency", None)
    buf = io.BytesIO()
    pimg.save(buf, "GIF", optimize=False)
    with open(path, "wb") as f:
        f.write(buf.getvalue())


def save_jpeg(resname, canvas_or_rgb, quality=95):
    rgb = rgb_of(canvas_or_rgb)
    img = Image.fromarray(rgb, "RGB")
    assert img.width % 2 == 0
    path = _prepare(resname)
    img.save(path, "JPEG", quality=quality, subsampling=0, optimize=True)
    _record(resname, img)
    return img


def mask_image(w, h, regions):
    """Palette image of a mouse-region mask: magenta with each region's boolean
    array (h x w) painted in its exact colour. regions = [(0xRRGGBB, bool array)]."""
    idx = np.zeros((h, w), np.uint8)
    pal = list(MAGENTA)
    for i, (colour, area) in enumerate(regions, start=1):
        pal += [(colour >> 16) & 255, (colour >> 8) & 255, colour & 255]
        idx[area] = i
    img = Image.fromarray(idx, "P")
    img.putpalette(pal + [0] * (768 - len(pal)))
    return img


def save_mask_gif(resname, w, h, regions):
    img = mask_image(w, h, regions)
    _write_gif(img, _prepare(resname))
    _record(resname, img)


def save_mask_bmp(resname, w, h, regions):
    """Uncompressed 8-bit palettised Windows bitmap data (stored under a .gif name)."""
    img = mask_image(w, h, regions)
    buf = io.BytesIO()
    img.save(buf, "BMP")
    data = buf.getvalue()
    assert data[:2] == b"BM" and data[28] == 8
    with open(_prepare(resname), "wb") as f:
        f.write(data)
    _record(resname, img)


def save_text(resname, text):
    """Write a text resource with CR LF line ends."""
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("ascii")
    with open(_prepare(resname), "wb") as f:
        f.write(data)


def shape_area(w, h, draw_path):
    """Boolean h x w array of the pixels inside a path, without anti-aliasing.
    draw_path(ctx) builds the path in final pixel coordinates."""
    surf = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    ctx = cairo.Context(surf)
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    draw_path(ctx)
    ctx.set_source_rgba(0, 0, 0, 1)
    ctx.fill()
    surf.flush()
    a = np.ndarray((h, w), np.uint8, surf.get_data(), strides=(surf.get_stride(), 1))
    return a.copy() > 127


def opaque_area(pimg):
    """Boolean array of a keyed picture's non-magenta pixels."""
    rgb = np.array(pimg.convert("RGB"))
    return ~((rgb[:, :, 0] == 255) & (rgb[:, :, 1] == 0) & (rgb[:, :, 2] == 255))


def crop(rgb, x, y, w, h):
    return np.ascontiguousarray(rgb[y:y + h, x:x + w])


# ---------------------------------------------------------------- contact sheets

def write_contact_sheets():
    """One PNG per resource folder showing every picture written to it."""
    os.makedirs(CONTACT, exist_ok=True)
    folders = {}
    for name, img in _written:
        folder = name.rsplit("\\", 1)[0]
        folders.setdefault(folder, []).append((name.rsplit("\\", 1)[1], img))
    try:
        label_font = ImageFont.truetype("DejaVuSans.ttf", 12)
    except OSError:
        label_font = ImageFont.load_default()
    for folder, items in folders.items():
        sheet_w = 1300
        x = y = 10
        row_h = 0
        placed = []
        for fname, img in items:
            tw, th = img.size
            scale = 1.0
            if tw > sheet_w - 20:
                scale = (sheet_w - 20) / tw
            dw, dh = int(tw * scale), int(th * scale)
            if x + dw > sheet_w - 10:
                x = 10
                y += row_h + 30
                row_h = 0
            placed.append((fname, img, x, y, dw, dh))
            x += max(dw, 120) + 14
            row_h = max(row_h, dh)
        sheet = Image.new("RGB", (sheet_w, y + row_h + 40), (70, 78, 92))
        draw = ImageDraw.Draw(sheet)
        for fname, img, px, py, dw, dh in placed:
            ow, oh = img.size
            if (dw, dh) != img.size:
                img = img.resize((dw, dh), Image.LANCZOS)
            sheet.paste(img, (px, py + 16))
            draw.text((px, py), "%s %dx%d" % (fname, ow, oh), fill=(255, 255, 255), font=label_font)
        sheet.save(os.path.join(CONTACT, folder.replace("\\", "_") + ".png"))
