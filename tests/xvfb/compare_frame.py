#!/usr/bin/env python3
"""Compares a screenshot (XWD, as written by xwd) with the frame the game
presented (binary PPM written by quillo --debug-frame-dump), pixel for pixel
in the game's own RGB 5-6-5 format.

  compare_frame.py SHOT.xwd FRAME.ppm window   the shot is the 640 x N*480 window
  compare_frame.py SHOT.xwd FRAME.ppm screen   the shot is the whole screen in full
                                               screen: the frame scaled by the
                                               largest whole number, centred, black
                                               around it
Exit 0 when they match; otherwise 1 with the first differences.
"""
import struct
import sys

FW, FH = 640, 480


def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or int(parts[1]) != FW or int(parts[2]) != FH or parts[3] != b"255":
        sys.exit(f"{path}: not a 640 x 480 P6 picture")
    px = parts[4]
    if len(px) != FW * FH * 3:
        sys.exit(f"{path}: {len(px)} bytes of pixels, expected {FW * FH * 3}")
    rows = []
    for y in range(FH):
        row = px[y * FW * 3:(y + 1) * FW * 3]
        rows.append([((row[i] >> 3) << 11) | ((row[i + 1] >> 2) << 5) | (row[i + 2] >> 3)
                     for i in range(0, FW * 3, 3)])
    return rows


def read_xwd(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    (header_size, _version, fmt, _depth, width, height, _xoff, byte_order, _unit, _bit_order,
     _pad, bpp, bytes_per_line, _visual, rmask, gmask, bmask, _bits_rgb, _cmap, ncolors,
     *_rest) = h
    if fmt != 2 or bpp not in (24, 32):
        sys.exit(f"{path}: only 24- and 32-bit ZPixmap shots are read (format {fmt}, {bpp} bits)")
    size = bpp // 8
    start = header_size + ncolors * 12
    end = "<" if byte_order == 0 else ">"

    def shift(mask):
        s = 0
        while mask and not (mask >> s) & 1:
            s += 1
        return s

    rs, gs, bs = shift(rmask), shift(gmask), shift(bmask)
    rows = []
    for y in range(height):
        off = start + y * bytes_per_line
        raw = data[off:off + width * size]
        if size == 4:
            vals = struct.unpack(end + "%dI" % width, raw)
        else:
            order = "little" if end == "<" else "big"
            vals = [int.from_bytes(raw[i:i + 3], order) for i in range(0, len(raw), 3)]
        rows.append([((((v & rmask) >> rs) >> 3) << 11) | ((((v & gmask) >> gs) >> 2) << 5) |
                     (((v & bmask) >> bs) >> 3) for v in vals])
    return width, height, rows


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("window", "screen"):
        sys.exit(__doc__)
    frame = read_ppm(sys.argv[2])
    w, h, shot = read_xwd(sys.argv[1])
    scale = max(1, min(w // FW, h // FH))
    if sys.argv[3] == "window" and (w != FW * scale or h != FH * scale):
        print(f"window is {w} x {h}, not a whole multiple of {FW} x {FH}")
        return 1
    x0, y0 = (w - FW * scale) // 2, (h - FH * scale) // 2
    bad = []
    for y in range(h):
        fy = (y - y0) // scale if y >= y0 else -1
        row = shot[y]
        if fy < 0 or fy >= FH:
            if any(row):
                bad.append(f"row {y}: border is not black")
            continue
        expect = [0] * x0 + [p for p in frame[fy] for _ in range(scale)]
        expect += [0] * (w - len(expect))
        if row != expect:
            x = next(i for i in range(w) if row[i] != expect[i])
            bad.append(f"pixel ({x}, {y}): shown {row[x]:#06x}, presented {expect[x]:#06x}")
        if len(bad) >= 10:
            break
    if bad:
        print(f"{sys.argv[1]} ({w} x {h}, scale {scale}) differs from {sys.argv[2]}:")
        print("\n".join(bad))
        return 1
    print(f"{sys.argv[1]}: {w} x {h}, frame at ({x0}, {y0}) scale {scale}: identical")
    return 0


if __name__ == "__main__":
    sys.exit(main())
