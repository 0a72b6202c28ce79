"""Everything the game shows ends as 16-bit RGB 5-6-5 pixels; these helpers
make pictures for that grid and show them the way the game will.

- `preview`: a picture as the game shows it (each channel cut to its top
  5 / 6 / 5 bits, the way the loader converts, then widened for the screen).
- `dither`: ordered (Bayer 8 x 8) dither onto the 5-6-5 grid, so that skies,
  water and sand gradients do not band. The stored value is the middle of its
  5-6-5 bucket, so the small changes a JPEG encoder makes keep the bucket.
- `save_jpeg565`: dither, then JPEG at quality 95 without chroma subsampling.
- `save_gif565`: snap soft alpha against the colour the piece sits on,
  quantise, then move every palette entry onto a 5-6-5 value.
"""

import numpy as np
from PIL import Image

import artlib

_BAYER2 = np.array([[0, 2], [3, 1]])


def _bayer(n):
    m = _BAYER2
    while m.shape[0] < n:
        m = np.block([[4 * m, 4 * m + 2], [4 * m + 3, 4 * m + 1]])
    return (m + 0.5) / float(m.size)


BAYER8 = _bayer(8)  # thresholds in (0, 1)

STEPS = np.array([8, 4, 8], np.float32)  # width of one 5-6-5 bucket per channel


def truncate(rgb):
    """The 5-6-5 bucket index of each channel, as the game's loader cuts it."""
    rgb = np.asarray(rgb).astype(np.int32)
    return np.stack([rgb[..., 0] >> 3, rgb[..., 1] >> 2, rgb[..., 2] >> 3], axis=-1)


def widen(idx):
    """Bucket indices back to 8-bit channels, as a 16-bit screen shows them."""
    r, g, b = idx[..., 0], idx[..., 1], idx[..., 2]
    return np.stack([(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)], axis=-1).astype(np.uint8)


def preview(rgb):
    """uint8 RGB array as the game shows it."""
    return widen(truncate(rgb))


def centre(idx):
    """Bucket indices to the middle value of each bucket (robust to JPEG noise)."""
    return (idx * np.array([8, 4, 8]) + np.array([4, 2, 4])).clip(0, 255).astype(np.uint8)


def dither(rgb):
    """Ordered dither of a float or uint8 RGB array onto the 5-6-5 grid; returns
    uint8 RGB holding bucket middles."""
    a = np.asarray(rgb).astype(np.float32)
    h, w = a.shape[:2]
    t = np.tile(BAYER8, (h // 8 + 1, w // 8 + 1))[:h, :w]
    # a value v is shown as about its bucket's low end: adding t * step before
    # cutting makes the shown colour average out to v
    q = np.floor((a + (t[..., None] - 0.5) * STEPS[None, None, :] + STEPS / 2) / STEPS)
    q = np.clip(q, 0, np.array([31, 63, 31])).astype(np.int32)
    return centre(q)


def save_jpeg565(resname, canvas_or_rgb, quality=95):
    """Write a JPEG strip or full-screen scene dithered onto the 5-6-5 grid."""
    rgb = artlib.rgb_of(canvas_or_rgb)
    return artlib.save_jpeg(resname, dither(rgb), quality)


def snap_palette(pimg, key=artlib.MAGENTA):
    """Move every palette entry of a keyed 'P' picture onto a 5-6-5 value; the
    key colour stays exact and nothing lands near magenta."""
    pal = np.array(pimg.getpalette()[:768], np.int32).reshape(-1, 3)
    is_key = np.all(pal == np.array(key), axis=1)
    snapped = widen(truncate(pal))
    snapped = artlib.keep_off_key(snapped.reshape(1, -1, 3), key).reshape(-1, 3)
    snapped = snapped.astype(np.int32)
    snapped[is_key] = key
    out = pimg.copy()
    out.putpalette([int(v) for v in snapped.reshape(-1)])
    return out


def save_gif565(resname, canvas, sits_on=artlib.PAL["outline"], opaque_all=False):
    """Keyed GIF: alpha >= 50 % composited over `sits_on` (the outline colour for
    pieces with an outline, the ground colour for soft background pieces),
    the rest exact magenta; <= 255 colours on the 5-6-5 grid."""
    p = canvas.rgba() if isinstance(canvas, artlib.Canvas) else canvas
    rgb, opaque = artlib.snap(p, sits_on)
    if opaque_all:
        opaque = np.ones(opaque.shape, bool)
    q = snap_palette(artlib.quantize(rgb, opaque))
    artlib._write_gif(q, artlib._prepare(resname))
    artlib._record(resname, q)
    return q


def load_rgb(path):
    """A stored picture as uint8 RGB."""
    return np.array(Image.open(path).convert("RGB"))
