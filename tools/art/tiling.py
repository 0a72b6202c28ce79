"""Tiling helpers of the level strips and tileable noise.

A level lays each background strip across its whole width: "bg_0" as the
picture alternating with its mirror image, "bg_1" and "bg_2" plainly (level 5
mirrors its "bg_1" too). A mirrored pair always joins; a plain strip joins
only when its right edge continues into its left edge, so everything drawn
near an edge is drawn a second time one strip width away (`wrapped`) and
every texture is periodic in x (`periodic_noise`).
"""

import numpy as np
from scipy import ndimage


def wrapped(ctx, w, draw, *args, **kw):
    """Call draw(ctx, ...) three times, shifted by -w, 0 and +w, so that
    shapes crossing an edge come back in at the other edge."""
    for dx in (-w, 0, w):
        ctx.save()
        ctx.translate(dx, 0)
        draw(ctx, *args, **kw)
        ctx.restore()


# ------------------------------------------------------------------ noise

def periodic_noise(w, h, cell, seed, octaves=3, aspect=1.0):
    """Smooth value noise 0..1 of size h x w, periodic in x with period w, from
    `octaves` octaves whose coarsest lattice has about `cell` pixels per step
    across (cell / aspect down: aspect > 1 gives flat, wind-blown ripples)."""
    rnd = np.random.RandomState(seed)
    out = np.zeros((h, w), np.float64)
    amp, total = 1.0, 0.0
    c = cell
    for _ in range(octaves):
        nx = max(1, int(round(w / c)))
        ny = int(np.ceil(h * aspect / c)) + 2
        lattice = rnd.rand(ny + 1, nx + 1)
        lattice[:, -1] = lattice[:, 0]  # the lattice wraps in x
        ys = np.arange(h) * aspect / float(c)
        xs = np.arange(w) * nx / float(w)
        # smoothstep interpolation on the lattice
        coords = np.meshgrid(ys, xs, indexing="ij")
        fy, fx = [a - np.floor(a) for a in coords]
        iy, ix = [np.floor(a).astype(int) for a in coords]
        sy, sx = fy * fy * (3 - 2 * fy), fx * fx * (3 - 2 * fx)
        iy = np.clip(iy, 0, ny - 1)
        a = lattice[iy, ix] * (1 - sx) + lattice[iy, ix + 1] * sx
        b = lattice[iy + 1, ix] * (1 - sx) + lattice[iy + 1, ix + 1] * sx
        out += amp * (a * (1 - sy) + b * sy)
        total += amp
        amp *= 0.5
        c = max(2, c // 2)
    return out / total


def tones(field, cuts):
    """Cut a 0..1 field into len(cuts) + 1 flat tones (0, 1, 2 ...): the
    cartoon look of sand ripples, rock strata, caustics."""
    return np.digitize(field, cuts)


def soften(mask, sigma, wrap=True):
    """Blurred float copy of a 0/1 mask, wrapping around the x edges."""
    return ndimage.gaussian_filter(mask.astype(np.float64), sigma, mode=("nearest", "wrap" if wrap else "nearest"))


def bevel(mask, depth):
    """Distance of each inside pixel from the mask's edge, 0..1 (1 at depth)."""
    d = ndimage.distance_transform_edt(mask)
    return np.clip(d / float(depth), 0, 1)


# ------------------------------------------------------------------ strips and seams

def tile(strip, width, mirrored):
    """A strip laid across `width` columns as a level lays it."""
    h, w = strip.shape[:2]
    pair = np.concatenate([strip, strip[:, ::-1]], axis=1) if mirrored else strip
    reps = width // pair.shape[1] + 1
    return np.concatenate([pair] * reps, axis=1)[:, :width]


def seam_step(strip, mirrored):
    """How much the picture jumps where two copies meet, against how much it
    changes between neighbouring columns inside: (seam, typical)."""
    a = strip.astype(np.float64)
    if a.ndim == 2:
        a = a[..., None]
    inner = np.abs(np.diff(a, axis=1)).mean(axis=(0, 2))
    typical = float(np.percentile(inner, 90))
    if mirrored:
        seam = 0.0  # a mirrored pair meets itself
    else:
        seam = float(np.abs(a[:, -1] - a[:, 0]).mean())
    return seam, typical


def seam_joins(strip, mirrored, slack=2.0, floor=6.0):
    seam, typical = seam_step(strip, mirrored)
    return seam <= max(floor, slack * typical), seam, typical
