"""Animation strips: frames drawn by a function, snapped, quantised onto
5-6-5 colours and written as one keyed GIF; plus review previews.

A strip is N equal frames side by side. Each frame is drawn on its own
supersampled canvas by `draw(ctx, k)`, in the frame's own pixels, so a rig
never needs to know where in the strip it is.

Contact shadows: a keyed picture has no half transparency, so a shadow is a
checkerboard of one dark colour over the transparent pixels of an ellipse;
on any ground it reads as a soft darkening.
"""

import os

import numpy as np
from PIL import Image

import artlib
import rgb565
from artlib import MAGENTA, Canvas

SCALE = 4  # sprites are small: supersample a little more than the screens
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "out")  # review only, git-ignored


def render(w, h, n, draw, scale=SCALE):
    """Premultiplied RGBA float array (h, w * n, 4) of n frames drawn by draw(ctx, k)."""
    frames = []
    for k in range(n):
        cv = Canvas(w, h, scale)
        draw(cv.ctx, k)
        frames.append(cv.rgba())
    return np.concatenate(frames, axis=1)


def dither_shadow(w, h, n, ellipses):
    """Boolean (h, w * n) checkerboard inside each frame's shadow ellipses.
    ellipses(k) -> list of (cx, cy, rx, ry) in frame pixels."""
    yy, xx = np.mgrid[0:h, 0:w]
    out = np.zeros((h, w * n), bool)
    for k in range(n):
        m = np.zeros((h, w), bool)
        for cx, cy, rx, ry in ellipses(k):
            m |= ((xx + 0.5 - cx) / rx) ** 2 + ((yy + 0.5 - cy) / ry) ** 2 <= 1.0
        out[:, k * w:(k + 1) * w] = m & ((xx + yy) % 2 == 0)
    return out


def keyed(rgba, edge, shadow=None, shadow_col=None):
    """(rgb uint8, opaque bool): alpha snapped over the edge colour, the
    shadow's checkerboard added where the picture is transparent."""
    rgb, opaque = artlib.snap(rgba, edge)
    if shadow is not None:
        sh = shadow & ~opaque
        rgb[sh] = artlib.hex8(shadow_col)
        opaque = opaque | sh
    return rgb, opaque


def quantize565(rgb, opaque):
    """Palette image: opaque pixels on at most 255 colours, each a 5-6-5 value
    and none near magenta; transparent pixels exact magenta."""
    return rgb565.snap_palette(artlib.quantize(rgb, opaque))


def save_strip(resname, rgba, edge, shadow=None, shadow_col=None):
    """Snap, quantise and write one strip GIF; returns the palette image."""
    rgb, opaque = keyed(rgba, edge, shadow, shadow_col)
    q = quantize565(rgb, opaque)
    path = artlib.asset_path(resname)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    artlib._write_gif(q, path)
    artlib._record(resname, q)
    return q


def save_mask(resname, solid, col="#000000"):
    """A collision mask: `solid` pixels in one colour, the rest magenta."""
    idx = np.where(solid, 1, 0).astype(np.uint8)
    img = Image.fromarray(idx, "P")
    img.putpalette(list(MAGENTA) + list(artlib.hex8(col)) + [0] * (768 - 6))
    path = artlib.asset_path(resname)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    artlib._write_gif(img, path)
    artlib._record(resname, img)
    return img


# ---------------------------------------------------------------- review

def out_path(name):
    os.makedirs(OUT, exist_ok=True)
    return os.path.join(OUT, name)


def frames_of(strip, n):
    """The n frames of a strip picture as RGB PIL images."""
    rgb = strip.convert("RGB")
    fw = rgb.width // n
    return [rgb.crop((k * fw, 0, (k + 1) * fw, rgb.height)) for k in range(n)]


def paste_keyed(dst, src, x, y):
    """Draw a keyed picture onto dst at (x, y) the way the game does."""
    s = np.array(src.convert("RGB"))
    mask = ~np.all(s == np.array(MAGENTA, np.uint8), axis=2)
    dst.paste(Image.fromarray(s), (int(x), int(y)), Image.fromarray((mask * 255).astype(np.uint8)))


def as565(img):
    """What the game shows: every pixel's channels cut to 5-6-5."""
    return Image.fromarray(rgb565.preview(np.array(img.convert("RGB"))))


def save_animation(name, frames, durations, scale=1):
    """Animated GIF (review only) at the game's frame periods in ms."""
    if scale != 1:
        frames = [f.resize((f.width * scale, f.height * scale), Image.NEAREST) for f in frames]
    frames = [as565(f) for f in frames]
    if isinstance(durations, int):
        durations = [durations] * len(frames)
    frames[0].save(out_path(name), save_all=True, append_images=frames[1:], duration=durations, loop=0,
                   disposal=1)
