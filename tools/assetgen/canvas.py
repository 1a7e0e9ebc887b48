"""Drawing: an RGBA canvas with filled shapes, the 5 x 7 block font and frame sheets."""

import math

from . import pngio

CLEAR = (0, 0, 0, 0)

# The one palette of every picture: darks and outline, greys, browns and skin, greens, reds,
# warm lights, blues, purples and the pale tones of the backdrops.
PALETTE_HEX = (
    "1a1620 2a2436 3e3850 5a5668 7a7888 9a9aa6 c0c0c8 e8e8f0 ffffff "
    "3a2618 5a3a24 7a5234 9a6a3c c08a48 e0b070 f0c8a0 c89070 "
    "1e3a24 2e5a30 3c8a3a 5aae44 9ad860 "
    "5a1418 8a1c20 b83a32 e06040 "
    "ff7010 ffb020 ffe060 fff0a0 d8a028 "
    "101830 1a2440 24407a 3a6fc4 6aa0e0 a8d0f0 "
    "3a2050 5e3478 8a54a8 c090d8 "
    "f4f6fa e0e4ee c8ccd8 b0b4c4 e0f0e0 c0dcc4 a0c4a8 dcd4e8 c4bcd4 a8a0bc ebdcb8 d4c098"
)
PALETTE = tuple(tuple(int(h[k:k + 2], 16) for k in (0, 2, 4)) for h in PALETTE_HEX.split())


def nearest(c):
    """The palette colour closest to c (red, green, blue), by weighted distance."""
    return min(PALETTE, key=lambda p: 2 * (p[0] - c[0]) ** 2 + 4 * (p[1] - c[1]) ** 2 + 3 * (p[2] - c[2]) ** 2)


BAYER4 = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))


def dithered(c1, c2, t, x, y):
    """c1 or c2 at pixel (x, y) so that a share t of the pixels shows c2 (4 x 4 ordered dither)."""
    return c2 if (BAYER4[y % 4][x % 4] + 0.5) / 16.0 < t else c1


def rgb(hex_text, alpha=255):
    """(r, g, b, a) from "rrggbb"."""
    return (int(hex_text[0:2], 16), int(hex_text[2:4], 16), int(hex_text[4:6], 16), alpha)


def mix(c1, c2, t):
    """Linear blend of two colours, t = 0 gives c1 and 1 gives c2."""
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def shade(c, factor):
    """The colour with its red, green and blue scaled by factor (alpha kept)."""
    return tuple(max(0, min(255, int(round(v * factor)))) for v in c[:3]) + (c[3],)


def hash_noise(x, y, seed=0):
    """A repeatable value in [0, 1] for integer coordinates."""
    h = (x * 374761393 + y * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


class Canvas:
    """A w x h RGBA picture; drawing composites with source-over."""

    def __init__(self, w, h, fill=CLEAR):
        self.w = w
        self.h = h
        self.data = bytearray(bytes(fill) * (w * h))

    def get(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.data[i:i + 4])

    def put(self, x, y, c):
        if not (0 <= x < self.w and 0 <= y < self.h) or c[3] == 0:
            return
        i = (y * self.w + x) * 4
        if c[3] == 255:
            self.data[i:i + 4] = bytes(c)
            return
        dst = self.data[i:i + 4]
        sa = c[3] / 255.0
        da = dst[3] / 255.0
        oa = sa + da * (1 - sa)
        out = [int(round((c[k] * sa + dst[k] * da * (1 - sa)) / oa)) for k in range(3)]
        self.data[i:i + 4] = bytes(out + [int(round(oa * 255))])

    def span(self, x0, x1, y, c):
        """Pixels x0 .. x1 - 1 of row y. The filled shapes below all come here, so filling
        with CLEAR erases."""
        x0 = max(0, x0)
        x1 = min(self.w, x1)
        if y < 0 or y >= self.h or x1 <= x0:
            return
        if c[3] == 255 or c == CLEAR:
            i = (y * self.w + x0) * 4
            self.data[i:i + (x1 - x0) * 4] = bytes(c) * (x1 - x0)
            return
        for x in range(x0, x1):
            self.put(x, y, c)

    def rect(self, x, y, w, h, c):
        for yy in range(int(y), int(y + h)):
            self.span(int(x), int(x + w), yy, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            d = (y + 0.5 - cy) / ry
            if abs(d) > 1:
                continue
            half = rx * math.sqrt(1 - d * d)
            self.span(int(math.ceil(cx - half - 0.5)), int(math.floor(cx + half - 0.5)) + 1, y, c)

    def disc(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for xa, xb in zip(xs[0::2], xs[1::2]):
                self.span(int(math.ceil(xa - 0.5)), int(math.ceil(xb - 0.5)), y, c)

    def line(self, x0, y0, x1, y1, width, c):
        """A stroke with round ends: pixels within width / 2 of the segment."""
        r = width / 2.0
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy
        for y in range(int(math.floor(min(y0, y1) - r)), int(math.ceil(max(y0, y1) + r)) + 1):
            for x in range(int(math.floor(min(x0, x1) - r)), int(math.ceil(max(x0, x1) + r)) + 1):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                t = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * dx + py * dy) / length2))
                ex, ey = px - t * dx, py - t * dy
                if ex * ex + ey * ey <= r * r:
                    self.put(x, y, c)

    def path(self, pts, width, c):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], width, c)

    def outline(self, c):
        """Paints c on every clear pixel that touches a painted one side by side."""
        edge = []
        for y in range(self.h):
            for x in range(self.w):
                if self.data[(y * self.w + x) * 4 + 3] != 0:
                    continue
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    if 0 <= nx < self.w and 0 <= ny < self.h and self.data[(ny * self.w + nx) * 4 + 3] > 128:
                        edge.append((x, y))
                        break
        for x, y in edge:
            self.put(x, y, c)

    def blit(self, src, dx, dy):
        for y in range(src.h):
            for x in range(src.w):
                self.put(dx + x, dy + y, src.get(x, y))

    def text(self, x, y, message, c, scale=1, shadow=None):
        """Draws message in the 5 x 7 block font, 6 * scale pixels a character."""
        if shadow is not None:
            self.text(x + scale, y + scale, message, shadow, scale)
        for k, ch in enumerate(message):
            glyph = FONT.get(ch)
            if glyph is None:
                raise ValueError("no glyph for %r in %r" % (ch, message))
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "#":
                        self.rect(x + (k * 6 + gx) * scale, y + gy * scale, scale, scale, c)

    def png(self):
        return pngio.encode(self.w, self.h, self.data)

    def finish(self, soft=False):
        """Snaps every pixel to the palette; unless soft, alpha becomes 0 or 255. Returns self."""
        cache = {}
        d = self.data
        for i in range(0, len(d), 4):
            if d[i + 3] == 0:
                d[i:i + 3] = b"\0\0\0"
                continue
            key = bytes(d[i:i + 3])
            if key not in cache:
                cache[key] = bytes(nearest(tuple(key)))
            d[i:i + 3] = cache[key]
            if not soft:
                d[i + 3] = 255 if d[i + 3] >= 128 else 0
                if d[i + 3] == 0:
                    d[i:i + 3] = b"\0\0\0"
        return self


def text_width(message, scale=1):
    return (len(message) * 6 - 1) * scale


# Upper-case block font, 5 x 7, for the words painted into the screens.
_FONT_ROWS = {
    "A": ".###. #...# #...# ##### #...# #...# #...#",
    "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.",
    "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####",
    "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####",
    "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.",
    "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#",
    "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####",
    "3": "####. ....# ....# .###. ....# ....# ####.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    ":": "..... ..#.. ..#.. ..... ..#.. ..#.. .....",
    "/": "....# ....# ...#. ..#.. .#... #.... #....",
    "-": "..... ..... ..... ##### ..... ..... .....",
    ".": "..... ..... ..... ..... ..... ..#.. ..#..",
    ",": "..... ..... ..... ..... ..#.. ..#.. .#...",
    "(": "...#. ..#.. .#... .#... .#... ..#.. ...#.",
    ")": ".#... ..#.. ...#. ...#. ...#. ..#.. .#...",
    " ": "..... ..... ..... ..... ..... ..... .....",
    "_": "..... ..... ..... ..... ..... ..... #####",
    "<": "...#. ..#.. .#... #.... .#... ..#.. ...#.",
    ">": ".#... ..#.. ...#. ....# ...#. ..#.. .#...",
    "^": "..#.. .#.#. #...# ..... ..... ..... .....",
    "v": "..... ..... ..... ..... #...# .#.#. ..#..",
}
FONT = {ch: rows.split(" ") for ch, rows in _FONT_ROWS.items()}


def sheet(frame_w, frame_h, count, draw_frame, outline=None, soft=False, distinct=True):
    """Frames side by side, left to right: draw_frame(canvas, index) paints one frame, which
    is then snapped to the palette (finish) and outlined. Every frame must show something and
    (when distinct) differ from every other frame."""
    out = Canvas(frame_w * count, frame_h)
    seen = {}
    for i in range(count):
        frame = Canvas(frame_w, frame_h)
        draw_frame(frame, i)
        frame.finish(soft)
        if outline is not None:
            frame.outline(outline)
        key = bytes(frame.data)
        if not any(frame.data[3::4]):
            raise AssertionError("frame %d is empty" % i)
        if distinct and key in seen:
            raise AssertionError("frame %d repeats frame %d" % (i, seen[key]))
        seen[key] = i
        out.blit(frame, i * frame_w, 0)
    return out


def single(w, h, draw, outline=None, soft=False):
    """One picture: draw(canvas) paints it; then it is snapped to the palette and outlined."""
    cv = Canvas(w, h)
    draw(cv)
    cv.finish(soft)
    if outline is not None:
        cv.outline(outline)
    return cv


