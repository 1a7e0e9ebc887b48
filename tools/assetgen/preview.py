"""Pictures for looking at the assets (never committed): a contact sheet of every picture and
each level map drawn whole."""

import os

from . import pngio
from .canvas import Canvas, rgb
from .check_support import read_map

BACKGROUND = rgb("5a5668")
LABEL = rgb("ffffff")


def load(path):
    w, h, data = pngio.decode(open(path, "rb").read())
    cv = Canvas(w, h)
    cv.data = data
    return cv


def scaled(cv, s):
    out = Canvas(cv.w * s, cv.h * s)
    for y in range(out.h):
        for x in range(out.w):
            i = ((y // s) * cv.w + x // s) * 4
            out.data[(y * out.w + x) * 4:(y * out.w + x) * 4 + 4] = cv.data[i:i + 4]
    return out


def contact_sheet(assets, target, width=1600):
    """Every PNG under assets/, small ones at twice their size, each under its file name."""
    paths = sorted(os.path.join(d, n) for d in (os.path.join(assets, "images"), os.path.join(assets, "maps"))
                   for n in os.listdir(d) if n.endswith(".png"))
    places, x, y, row_h = [], 8, 8, 0
    for path in paths:
        pic = load(path)
        if pic.w * 2 <= width - 16 and pic.h <= 128:
            pic = scaled(pic, 2)
        if x + pic.w > width - 8:
            x, y, row_h = 8, y + row_h + 20, 0
        places.append((x, y, pic, os.path.basename(path)))
        x, row_h = x + max(pic.w, 6 * len(os.path.basename(path))) + 12, max(row_h, pic.h)
    sheet = Canvas(width, y + row_h + 28, BACKGROUND)
    for x, y, pic, name in places:
        sheet.blit(pic, x, y + 10)
        sheet.text(x, y, name.upper(), LABEL)
    with open(target, "wb") as f:
        f.write(sheet.png())


def map_picture(tmx, tiles, images, target):
    """The map drawn whole: sky, the back, mid, front and collide layers, then each object's
    picture (its first frame), ladders and water as outlines, patrol points as dots."""
    level = read_map(tmx)
    sheet = load(tiles)
    cv = Canvas(level["width"] * 16, level["height"] * 16, rgb("6aa0e0"))
    for name in ("back", "mid", "front", "collide"):
        for r, row in enumerate(level["layers"][name]):
            for c, gid in enumerate(row):
                if gid:
                    blit_tile(cv, sheet, gid - 1, c * 16, r * 16)
    for o in level["objects"]:
        draw_object(cv, o, images)
    for n in level["nodes"]:
        cv.rect(n["x"] - 1, n["y"] - 1, 3, 3, rgb("ff7010"))
    with open(target, "wb") as f:
        f.write(cv.png())


def blit_tile(cv, sheet, index, x, y):
    sx, sy = (index % 8) * 16, (index // 8) * 16
    for yy in range(16):
        for xx in range(16):
            i = ((sy + yy) * sheet.w + sx + xx) * 4
            cv.put(x + xx, y + yy, tuple(sheet.data[i:i + 4]))


PICTURES = {"player": ("horse.png", 44), "crown": ("crown.png", 16), "enemy": ("enemy.png", 14),
            "enemy_bow": ("enemy_archer.png", 14), "door": ("door.png", 0), "tree": ("tree.png", 48),
            "torch": ("torch.png", 16), "campfire": ("campfire.png", 16), "tirefire": ("tirefire.png", 64),
            "throne": ("throne.png", 0)}


def draw_object(cv, o, images):
    if o["type"] in ("ladder", "water"):
        colour = rgb("ffe060") if o["type"] == "ladder" else rgb("a8d0f0")
        for k in range(o["w"]):
            cv.put(o["x"] + k, o["y"], colour)
            cv.put(o["x"] + k, o["y"] + o["h"] - 1, colour)
        for k in range(o["h"]):
            cv.put(o["x"], o["y"] + k, colour)
            cv.put(o["x"] + o["w"] - 1, o["y"] + k, colour)
        return
    name, frame_w = PICTURES[o["type"]]
    pic = load(os.path.join(images, name))
    frame_w = frame_w or pic.w
    y = o["y"] - (40 if o["type"] in ("enemy", "enemy_bow") else 0)
    if o["type"] == "player":
        draw_frame(cv, load(os.path.join(images, "player.png")), 23, 16, o["x"], o["y"] + 2)
    draw_frame(cv, pic, frame_w, 0, o["x"], y)


def draw_frame(cv, pic, frame_w, frame, x, y):
    for yy in range(pic.h):
        for xx in range(frame_w):
            i = (yy * pic.w + frame * frame_w + xx) * 4
            cv.put(x + xx, y + yy, tuple(pic.data[i:i + 4]))
