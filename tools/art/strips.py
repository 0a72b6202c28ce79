"""The background strips of the ten levels ("bg_0", "bg_1", "bg_2").

Each painter returns (rgb, alpha): float arrays h x 640 (alpha None for a
fully opaque strip). Everything is periodic across the strip's width, so
plain tiling joins, and the rows where the gauges sit (25-60 and 420-452 on
the screen) are kept calm: textures fade out there.
"""

import math

import numpy as np

import tiling
from levelsizes import STRIP_W, strip_rows, strip_name
from worldkit import gradient, hexc, mix, specks, toned, wave_rows

W = STRIP_W
CALM = ((25, 60), (420, 452))


def calm_weight(h, top, floor=0.45, fade=16):
    """Per-row texture weight: 1, dipping to `floor` in the gauge rows with a
    long fade, so the calm band does not read as a stripe."""
    y = np.arange(h) + top
    wgt = np.ones(h)
    for a, b in CALM:
        d = np.maximum(0, np.maximum(a - y, y - b))
        wgt = np.minimum(wgt, floor + (1 - floor) * np.clip(d / float(fade), 0, 1))
    return wgt


def blank(h, col="#000000"):
    a = np.zeros((h, W, 3))
    a[:] = hexc(col)
    return a


def waves(arr, y0, y1, seed, light, dark, density=0.5, calm_top=None):
    """Flat wave glints on water rows y0..y1: long, thin light and dark
    streaks (flat noise cut at its extremes), fewer near the horizon."""
    h = y1 - y0
    f = tiling.periodic_noise(W, h, 64, seed, 3, aspect=7.0)
    depth = np.linspace(0.45, 1.0, h)[:, None]  # streaks grow toward the viewer
    cut = 0.13 + 0.07 * density
    t = np.where(f > 1 - cut * 2.2 * depth, 2, np.where(f < cut * 2.2 * depth, 0, 1))
    wgt = (calm_weight(h, y0 if calm_top is None else calm_top + y0) * 0.6)[:, None].repeat(W, 1)
    sub = arr[y0:y1]
    for k, c in ((0, dark), (2, light)):
        if c is None:
            continue
        mm = t == k
        sub[mm] = sub[mm] * (1 - wgt[mm, None]) + np.array(hexc(c)) * wgt[mm, None]


def ground(arr, y0, y1, top_on_screen, seed, shade, light, cell=48, aspect=3.0, strength=0.6, grains=None):
    """Sand-like ground texture: noise cut into three tones (shade, -, light)."""
    h = y1 - y0
    f = tiling.periodic_noise(W, h, cell, seed, 3, aspect)
    t = tiling.tones(f, [0.35, 0.65])
    wgt = (calm_weight(h, top_on_screen + y0) * strength)[:, None].repeat(W, 1)
    sub = arr[y0:y1]
    for k, c in ((0, shade), (2, light)):
        mm = t == k
        sub[mm] = sub[mm] * (1 - wgt[mm, None]) + np.array(hexc(c)) * wgt[mm, None]
    if grains:
        g = np.zeros_like(sub)
        g[:] = sub
        specks(g, 0, h, grains[0], seed + 7, grains[1])
        sub[:] = sub + (g - sub) * calm_weight(h, top_on_screen + y0, 0.1)[:, None, None]


def edge_alpha(h, line_y, amp, periods, seed=0):
    """Alpha of a strip whose top is cut by a soft wavy line (transparent above)."""
    rows = wave_rows(W, line_y, amp, periods) + amp * 0.5 * np.sin(np.arange(W) * 2 * math.pi * (periods * 3 + 1) / W + seed)
    y = np.arange(h)[:, None]
    return np.clip(y - rows[None, :] + 0.5, 0, 1)


def foam(arr, rows, width, col, alpha=1.0):
    y = np.arange(arr.shape[0])[:, None]
    m = (y >= rows[None, :]) & (y < rows[None, :] + width)
    arr[m] = arr[m] * (1 - alpha) + np.array(hexc(col)) * alpha


# ------------------------------------------------------------------ the day sea shared by levels 0 and 1

def l0_bg0():
    """Sky, sea and the shore line: the sea meets the sand at row ~132, so the
    shells and rocks of the shore passes lie on the beach."""
    a = blank(150)
    gradient(a, 0, 93, [(0, "#86CDF1"), (0.7, "#BFE6F7"), (1, "#DDF2FA")])
    gradient(a, 92, 150, [(0, "#2A8DB8"), (0.5, "#3FA6CE"), (1, "#6CC8E2")])
    waves(a, 93, 134, 3, "#9EDDF0", "#1F7FAD", 0.6)
    a[92] = hexc("#7FC4DE")
    rows = wave_rows(W, 132, 2.5, 5) + 1.2 * np.sin(np.arange(W) * 2 * math.pi * 17 / W)
    y = np.arange(150)[:, None]
    t = np.clip((y - rows[None, :]) / 18.0, 0, 1)[..., None]
    wet = y >= rows[None, :]
    a[:] = np.where(wet[..., None], np.array(hexc("#D4AE74")) * (1 - t) + np.array(hexc("#E3C18A")) * t, a)
    foam(a, rows - 3, 4, "#F4FBFF", 0.95)
    foam(a, wave_rows(W, 122, 1.5, 7, 1.0), 2, "#E6F6FC", 0.7)
    return a, None


def l0_bg1():
    a = blank(40)
    gradient(a, 0, 40, [(0, "#E3C18A"), (1, "#EDCD95")])
    ground(a, 0, 40, 150, 5, "#D8B47C", "#F4DAA8", cell=62, aspect=4.5, strength=0.25)
    return a, None


def sand_ground(h, top, stops, seed, shade, light, grains, edge=None, cell=48, aspect=3.0, strength=0.55):
    a = blank(h)
    gradient(a, 0, h, stops)
    # soft, wind-drawn ripples rather than patches; few grains (lone specks read as dirt)
    ground(a, 0, h, top, seed, shade, light, int(cell * 1.3), aspect * 1.5, strength * 0.6,
           (grains[0] * 0.5, grains[1]))
    alpha = None
    if edge:
        line, amp, periods, lip = edge
        alpha = edge_alpha(h, line, amp, periods)
        rows = np.argmax(alpha > 0.5, axis=0)
        foam(a, rows, lip[0], lip[1], 0.9)
    return a, alpha


def l0_bg2():
    return sand_ground(295, 185, [(0, "#EAC690"), (0.15, "#F2D29B"), (1, "#E3B571")], 11, "#DDB47A", "#F8E2B4",
                       (0.004, ["#C49A62", "#FFF3D6", "#D9A86A"]), edge=(2, 1.0, 6, (2, "#D8B27A")))


def l1_bg2():
    return sand_ground(295, 185, [(0, "#D8C29A"), (0.2, "#D9C7A2"), (1, "#BCA57E")], 21, "#C2AC84", "#E6D7B6",
                       (0.006, ["#B8B0A4", "#A9A39B", "#C9C2B6", "#E8E2D6"]), edge=(2, 1.0, 6, (2, "#C8AF86")),
                       cell=32, aspect=1.6)


# ------------------------------------------------------------------ level 2: rocky cove

def l2_bg0():
    a = blank(120)
    gradient(a, 0, 76, [(0, "#7FC6EA"), (1, "#CDEBF6")])
    gradient(a, 75, 120, [(0, "#2B7E9E"), (1, "#3E9DBB")])
    waves(a, 76, 120, 23, "#8CCFE2", "#226F8F", 0.6)
    a[75] = hexc("#6FB2C9")
    return a, None


def rock_band(a, y0, y1, seed, base, dark, light, cell=36):
    """Layered rock: noise strata cut into three tones."""
    h = y1 - y0
    f = tiling.periodic_noise(W, h, cell, seed, 3, 1.8)
    sub = a[y0:y1]
    sub[:] = np.array(hexc(base))
    t = tiling.tones(f, [0.42, 0.6])
    sub[t == 0] = np.array(hexc(dark))
    sub[t == 2] = np.array(hexc(light))


def l2_bg1():
    a = blank(80)
    gradient(a, 0, 80, [(0, "#4FAFC8"), (1, "#5FBACB")])
    top = wave_rows(W, 14, 5, 3) + 4 * np.sin(np.arange(W) * 2 * math.pi * 8 / W)
    y = np.arange(80)[:, None]
    rock = np.zeros((80, W, 3))
    rock_band(rock, 0, 80, 31, "#8A8278", "#6B645C", "#A89F92")
    shelf = y >= top[None, :]
    a[shelf] = rock[shelf]
    foam(a, top - 2, 3, "#F1FAFD", 0.9)
    # tide pools: flat lenses of sea colour inside the shelf
    pools = tiling.periodic_noise(W, 80, 64, 33, 2, 2.5)
    pm = shelf & (pools > 0.62) & (y > top[None, :] + 12)
    a[pm] = np.array(hexc("#4AA7C2"))
    pm2 = shelf & (pools > 0.66) & (y > top[None, :] + 14)
    a[pm2] = np.array(hexc("#6CC3D6"))
    # the shelf meets the pebbly beach
    sand = y >= (wave_rows(W, 66, 4, 4, 1.3)[None, :])
    a[sand] = np.array(hexc("#CFC0A2"))
    ground(a, 60, 80, 120, 35, "#B7A98D", "#E0D4BB", cell=24, aspect=1.3, strength=0.6)
    return a, None


def l2_bg2():
    return sand_ground(280, 200, [(0, "#D3C5A7"), (1, "#B9A989")], 37, "#B0A083", "#E2D7C0",
                       (0.008, ["#A8A094", "#A59D92", "#BDB5A8", "#EFE9DC"]), cell=28, aspect=1.4, strength=0.5)


# ------------------------------------------------------------------ level 3: sunset dunes

def l3_bg0():
    a = blank(110)
    gradient(a, 0, 86, [(0, "#F78C6B"), (0.55, "#FFB58A"), (1, "#FFDCA6")])
    gradient(a, 85, 110, [(0, "#C97A86"), (1, "#E0A08A")])
    waves(a, 86, 110, 41, "#FFD2A0", "#B26A7A", 0.5)
    a[85] = hexc("#F6C29A")
    return a, None


def dune_ridge(a, base, amp, periods, phase, lit, shade, crest):
    """A dune ridge across the strip: the side facing the low sun lit, the
    far side in shade, a bright crest line; everything below it covered."""
    x = np.arange(W)
    ang = 2 * math.pi * x / W
    prof = base + amp * (np.sin(periods * ang + phase) + 0.35 * np.sin(2 * periods * ang + 2 * phase))
    slope = np.gradient(prof)
    y = np.arange(a.shape[0])[:, None]
    below = y >= prof[None, :]
    depth = np.clip((y - prof[None, :]) / 12.0, 0, 1)[..., None]
    side = np.where(slope[None, :, None] > 0, np.array(hexc(shade)), np.array(hexc(lit)))
    body = side * (1 - depth) + np.array(hexc(lit)) * depth
    a[:] = np.where(below[..., None], body, a)
    edge = below & (y < prof[None, :] + 2)
    a[edge] = np.array(hexc(crest))


def l3_bg1():
    a = blank(90)
    gradient(a, 0, 90, [(0, "#D89088"), (0.15, "#E0A08A"), (1, "#E0A08A")])
    dune_ridge(a, 14, 6, 2, 0.3, "#E9AE88", "#C98A7A", "#F6C8A0")
    dune_ridge(a, 38, 9, 3, 1.7, "#EEB47E", "#CF9068", "#FAD09E")
    dune_ridge(a, 66, 8, 4, 4.1, "#EDB57D", "#D49A66", "#FBD6A2")
    ground(a, 20, 90, 110, 43, "#D39862", "#F0BF88", cell=80, aspect=5.0, strength=0.18)
    # dune grass, sparse tufts that come back in at the other edge
    rnd = np.random.RandomState(44)
    for k in range(9):
        x0, y0 = rnd.randint(0, W), rnd.randint(30, 84)
        for b in range(7):
            lean = rnd.uniform(-0.9, 0.9)
            ln = rnd.randint(6, 13)
            for t in range(ln):
                xx, yy = int(x0 + b - 3 + lean * t) % W, y0 - t
                if 0 <= yy < 90:
                    a[yy, xx] = hexc("#9A8A4A" if b % 2 else "#B5A25A")
    return a, None


def l3_bg2():
    return sand_ground(280, 200, [(0, "#EBB57E"), (1, "#DA9D66")], 47, "#D69A63", "#F6CB98",
                       (0.003, ["#C07F4B", "#FFE2BC"]), cell=56, aspect=4.5, strength=0.6)


# ------------------------------------------------------------------ level 4: turquoise lagoon

def l4_bg0():
    a = blank(200)
    gradient(a, 0, 101, [(0, "#6FCBF2"), (0.7, "#B5E7F8"), (1, "#E3F7FC")])
    gradient(a, 100, 200, [(0, "#1E9FB7"), (0.45, "#35C3C8"), (1, "#8EE6D8")])
    waves(a, 101, 170, 53, "#A6EDE6", "#1B8EA6", 0.55)
    caust = tiling.periodic_noise(W, 40, 24, 55, 2, 1.5)
    sub = a[160:200]
    m = np.abs(caust - 0.5) < 0.035
    sub[m] = sub[m] * 0.4 + np.array(hexc("#D8FAF1")) * 0.6
    rows = wave_rows(W, 193, 2, 6)
    foam(a, rows, 3, "#F6FFFD", 0.95)
    a[100] = hexc("#7FD2DE")
    return a, None


def l4_bg2():
    return sand_ground(280, 200, [(0, "#F1E2C4"), (0.08, "#F8EBD0"), (1, "#EAD5AC")], 57, "#E6D2AA", "#FFF8E6",
                       (0.003, ["#D9BE8C", "#FFFFFF", "#F2B8A8"]), cell=44, aspect=2.5, strength=0.55)


# ------------------------------------------------------------------ level 5: black-sand volcanic cove

def l5_bg0():
    a = blank(130)
    gradient(a, 0, 130, [(0, "#6E7A94"), (0.5, "#B79A9C"), (1, "#F0B38A")])
    haze = tiling.periodic_noise(W, 130, 80, 61, 3, 3.0)
    toned(a, np.ones((130, W), bool) & (np.arange(130)[:, None] > 62), haze, [0.45, 0.6], [None, None, "#D9A892"], 0.45)
    return a, None


def l5_bg1():
    h = 150
    a = blank(h)
    gradient(a, 0, h, [(0, "#4A4350"), (1, "#2E2A33")])
    y = np.arange(h)[:, None]
    ridge = wave_rows(W, 40, 14, 2) + 8 * np.sin(np.arange(W) * 2 * math.pi * 5 / W + 0.7)
    alpha = np.clip(y - ridge[None, :] + 0.5, 0, 1)
    rock_band(a, 0, h, 63, "#4D4652", "#3A3440", "#675C63", cell=48)
    sea_top = 82
    gradient(a, sea_top, 130, [(0, "#3D5A6E"), (1, "#4E7486")])
    waves(a, sea_top, 130, 65, "#7FA2B2", "#2C4657", 0.6, calm_top=60)
    a[sea_top] = hexc("#8BA9B8")
    shore = wave_rows(W, 128, 2, 5)
    foam(a, shore, 3, "#E6EEF2", 0.9)
    beach = y >= shore[None, :] + 3
    a[beach] = np.array(hexc("#3E393C"))
    alpha[sea_top:] = 1
    return a, alpha


def l5_bg2():
    return sand_ground(278, 202, [(0, "#403A3C"), (1, "#2B2729")], 67, "#332E30", "#57504F",
                       (0.006, ["#6C6567", "#8A8F6A", "#221E20", "#A9A3A0"]), cell=36, aspect=2.0, strength=0.55)


# ------------------------------------------------------------------ level 6: sunlit reef

def light_shafts(a, y0, y1, seed, col, count, alpha):
    h = y1 - y0
    x = np.arange(W)
    rnd = np.random.RandomState(seed)
    sub = a[y0:y1]
    for _ in range(count):
        cx, wd, lean = rnd.uniform(0, W), rnd.uniform(18, 44), rnd.uniform(-0.25, 0.25)
        for yy in range(h):
            c = cx + lean * yy
            d = np.abs(((x - c + W / 2) % W) - W / 2)
            m = d < wd * (1 + yy / h * 0.6)
            fade = alpha * (1 - yy / float(h))
            sub[yy, m] = sub[yy, m] * (1 - fade) + np.array(hexc(col)) * fade


def l6_bg0():
    a = blank(240)
    gradient(a, 0, 240, [(0, "#4FC1DD"), (0.5, "#2A9CC0"), (1, "#1B7FA6")])
    light_shafts(a, 0, 240, 71, "#BDEFF7", 5, 0.18)
    return a, None


def l6_bg1():
    h = 200
    a = blank(h)
    alpha = np.zeros((h, W))
    # the bright, wavy underside of the surface
    gradient(a, 0, 26, [(0, "#BFF2F8"), (1, "#79D3E6")])
    surf = wave_rows(W, 18, 4, 9) + 2 * np.sin(np.arange(W) * 2 * math.pi * 23 / W)
    y = np.arange(h)[:, None]
    alpha[y < surf[None, :]] = 1
    foam(a, surf - 2, 2, "#E9FBFD", 1.0)
    # distant reef: two soft silhouettes, bluer with distance
    far = wave_rows(W, 150, 14, 3) + 9 * np.sin(np.arange(W) * 2 * math.pi * 11 / W)
    near = wave_rows(W, 176, 10, 4, 1.0) + 6 * np.sin(np.arange(W) * 2 * math.pi * 13 / W + 2)
    a[(y >= far[None, :])] = np.array(hexc("#3D8FA8"))
    a[(y >= near[None, :])] = np.array(hexc("#4C9A94"))
    alpha[y >= far[None, :]] = 1
    return a, alpha


def l6_bg2():
    a, _ = sand_ground(280, 200, [(0, "#B8B08A"), (0.1, "#C9B68A"), (1, "#B3A070")], 73, "#B09C6C", "#DCCBA0",
                       (0.003, ["#9E8A5E", "#EADDB9"]), cell=40, aspect=1.6, strength=0.45)
    caust = tiling.periodic_noise(W, 280, 28, 75, 2, 1.3)
    m = (np.abs(caust - 0.5) < 0.016) & (calm_weight(280, 200, 0.0)[:, None] > 0.5)
    a[m] = a[m] * 0.6 + np.array(hexc("#EADFB8")) * 0.4
    return a, None


# ------------------------------------------------------------------ level 7: dark shipwreck deep

def l7_bg0():
    a = blank(190)
    gradient(a, 0, 190, [(0, "#1A5470"), (0.6, "#123F58"), (1, "#0E3247")])
    light_shafts(a, 0, 190, 77, "#4F93AE", 4, 0.14)
    return a, None


def l7_bg2():
    a, _ = sand_ground(290, 190, [(0, "#2E4A4E"), (0.12, "#3E5755"), (1, "#2C3C3C")], 79, "#2F4443", "#55706A",
                       (0.004, ["#6A7F77", "#50655F", "#7E8C84"]), cell=36, aspect=1.8, strength=0.55)
    return a, None


# ------------------------------------------------------------------ level 8: stormy pier at dusk

def l8_bg0():
    a = blank(230)
    gradient(a, 0, 151, [(0, "#2F3A4E"), (0.55, "#5A5F78"), (0.85, "#B9788A"), (1, "#E39A7A")])
    clouds = tiling.periodic_noise(W, 150, 90, 81, 3, 2.6)
    m = np.zeros((230, W), bool)
    m[:150] = True
    sub = clouds
    t = tiling.tones(sub, [0.42, 0.58])
    wgt = calm_weight(150, 0, 0.35)[:, None]
    for k, c in ((0, "#262F40"), (2, "#6E6D88")):
        mm = (t == k)
        a[:150][mm] = a[:150][mm] * (1 - 0.5 * wgt.repeat(W, 1)[mm, None]) + np.array(hexc(c)) * 0.5 * wgt.repeat(W, 1)[mm, None]
    gradient(a, 150, 230, [(0, "#3D5058"), (1, "#55696C")])
    waves(a, 151, 230, 83, "#9AAEB0", "#2B3B42", 0.8)
    crest = tiling.periodic_noise(W, 80, 32, 85, 2, 5.0)
    sub = a[150:230]
    sub[crest > 0.8] = np.array(hexc("#C9D6D6"))
    a[150] = hexc("#C48C82")
    return a, None


def l8_bg2():
    return sand_ground(275, 205, [(0, "#7E7468"), (0.12, "#8C7B6A"), (1, "#6A5C50")], 87, "#6E6054", "#A08E7C",
                       (0.004, ["#5A4E44", "#B5A593", "#4E5A5C"]), edge=(14, 5, 5, (4, "#D9DEDC")), cell=40,
                       aspect=2.2, strength=0.5)


# ------------------------------------------------------------------ level 9: moonlit night

def l9_bg0():
    a = blank(230)
    gradient(a, 0, 151, [(0, "#15213D"), (0.7, "#24345A"), (1, "#34487A")])
    rnd = np.random.RandomState(91)
    wgt = calm_weight(150, 0, 0.0)
    for _ in range(90):
        x, y = rnd.randint(0, W - 2), rnd.randint(0, 140)
        if wgt[y] < 0.9:
            continue
        big = rnd.rand() < 0.2
        c = np.array(hexc("#F6EFC8" if big else "#AFB8D6"))
        a[y, x] = c
        if big:
            a[y - 1:y + 2, x] = c
            a[y, x - 1:x + 2] = c
    gradient(a, 150, 230, [(0, "#1B2A4A"), (1, "#2B3E66")])
    waves(a, 151, 230, 93, "#5F73A0", "#142038", 0.6)
    a[150] = hexc("#4B5F8C")
    return a, None


def l9_bg2():
    return sand_ground(275, 205, [(0, "#6F6B83"), (0.12, "#8F8B9E"), (1, "#6C687E")], 97, "#75718A", "#ABA7BA",
                       (0.003, ["#5C5870", "#C9C6D8"]), edge=(14, 5, 5, (4, "#C7D0E6")), cell=44, aspect=2.4,
                       strength=0.5)


PAINTERS = {
    strip_name("bg0", 0): l0_bg0, strip_name("bg1", 0): l0_bg1, strip_name("bg2", 0): l0_bg2,
    strip_name("bg2", 1): l1_bg2,
    strip_name("bg0", 2): l2_bg0, strip_name("bg1", 2): l2_bg1, strip_name("bg2", 2): l2_bg2,
    strip_name("bg0", 3): l3_bg0, strip_name("bg1", 3): l3_bg1, strip_name("bg2", 3): l3_bg2,
    strip_name("bg0", 4): l4_bg0, strip_name("bg2", 4): l4_bg2,
    strip_name("bg0", 5): l5_bg0, strip_name("bg1", 5): l5_bg1, strip_name("bg2", 5): l5_bg2,
    strip_name("bg0", 6): l6_bg0, strip_name("bg1", 6): l6_bg1, strip_name("bg2", 6): l6_bg2,
    strip_name("bg0", 7): l7_bg0, strip_name("bg2", 7): l7_bg2,
    strip_name("bg0", 8): l8_bg0, strip_name("bg2", 8): l8_bg2,
    strip_name("bg0", 9): l9_bg0, strip_name("bg2", 9): l9_bg2,
}


def edge_colour(name):
    """The colour a keyed strip's soft edge sits on: the strip above it."""
    lv = int(name.split("LEVEL_")[1][0])
    rows = strip_rows(lv)
    for i, (n, top, h, _) in enumerate(rows):
        if n == name and i > 0:
            above = rows[i - 1][0] if lv != 6 or not n.endswith("BG_1.GIF") else rows[0][0]
            rgb, _ = PAINTERS[above]()
            r = int(min(rgb.shape[0] - 1, max(0, top - rows[i - 1][1])))
            return "#%02X%02X%02X" % tuple(int(v * 255) for v in rgb[r].mean(axis=0))
    return mix("#000000", "#000000", 0)
