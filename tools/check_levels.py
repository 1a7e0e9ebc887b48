#!/usr/bin/env python3
"""Proves that each level can be won: the crown can be reached from the start, and the start
(the horse) from the crown, by the player's moves on the map's solid tiles and ladders.

The player is modelled on the 16 x 16 grid as a body one tile wide and two tall (it is 16 x 30
pixels). Moves, all cautious next to the real movement:
- walk one tile left or right where the body fits; with nothing below, fall straight down;
- on a ladder: climb one tile up or down; step off sideways at any height (gravity is off
  while the body overlaps a ladder, so a fall or jump into a ladder stops on it);
- jump from the ground: rise straight up by 1 .. RISE tiles, move sideways at that height by
  up to reach(h) tiles, then fall straight down. RISE is the whole tiles under the jump's apex
  (the 4-pixel lift plus v^2 / 2g), and reach(h) half the distance covered at top speed while
  the body is still above the landing height h, to leave room for the run-up.
Doors never block; water is not solid. The checker also checks what the game relies on in
the map: the object and node order, the map size, the map properties, room for every enemy
to appear 40 pixels above its object, and patrol points on the floor their enemy walks.

Usage: python3 tools/check_levels.py [MAP.tmx ...] (default: the three levels). Exit status 0
when every map passes.
"""

import base64
import math
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib
from collections import deque

TILE = 16
BODY_W, BODY_H = 16, 30
JUMP_SPEED = 250.0       # pixels a second, upwards
GRAVITY = 627.2          # pixels a second squared
JUMP_LIFT = 4.0          # pixels the body is lifted at once when a jump starts
TOP_SPEED = 200.0        # pixels a second
ENEMY_DROP = 40          # enemies appear this many pixels above their map object
MAX_WIDTH = 260          # tiles: the front backdrop band (3200 px at 0.7) must cover the view
PROPERTIES = ("background", "offset", "base_offset", "gradient_1", "gradient_2")
DEFAULT_MAPS = ["level1_map.tmx", "level2_map.tmx", "level3_map.tmx"]


def apex():
    """Highest rise of the feet in a jump, pixels."""
    return JUMP_LIFT + JUMP_SPEED ** 2 / (2 * GRAVITY)


RISE = int(apex() // TILE)


def reach(h):
    """Tiles of sideways travel allowed in a jump that lands h tiles above its start (h <= 0
    for a landing at or below it): half the way covered at top speed until the feet come back
    down to that height."""
    height = max(0, h) * TILE
    a, b, c = GRAVITY / 2, -JUMP_SPEED, height - JUMP_LIFT
    t = (-b + math.sqrt(b * b - 4 * a * c)) / (2 * a)
    return int(0.5 * TOP_SPEED * t // TILE)


class Map:
    """The parts of a TMX file that the game reads."""

    def __init__(self, path):
        self.path = path
        root = ET.parse(path).getroot()
        self.width, self.height = int(root.get("width")), int(root.get("height"))
        self.properties = {p.get("name"): p.get("value") for p in root.findall("properties/property")}
        self.layers, self.groups, self.order = {}, {}, []
        for child in root:
            if child.tag == "layer":
                self.layers[child.get("name")] = decode_layer(child, self.width, self.height)
            elif child.tag == "objectgroup":
                self.groups[child.get("name")] = [read_object(o) for o in child.findall("object")]
            else:
                continue
            self.order.append(child.get("name"))

    def objects(self, kind):
        return [o for o in self.groups.get("objects", []) if o["type"] == kind]


def decode_layer(layer, w, h):
    data = layer.find("data")
    if data.get("encoding") == "csv":
        values = [int(v) for v in data.text.replace("\n", "").split(",") if v.strip()]
    elif data.get("encoding") == "base64" and data.get("compression") == "zlib":
        raw = zlib.decompress(base64.b64decode(data.text.strip()))
        values = list(struct.unpack("<%dI" % (len(raw) // 4), raw))
    else:
        raise ValueError("layer %s: unsupported encoding" % layer.get("name"))
    if len(values) != w * h:
        raise ValueError("layer %s holds %d cells, not %d" % (layer.get("name"), len(values), w * h))
    return [values[r * w:(r + 1) * w] for r in range(h)]


def read_object(node):
    props = {p.get("name"): p.get("value") for p in node.findall("properties/property")}
    return {"name": node.get("name", ""), "type": node.get("type", ""), "x": int(float(node.get("x"))),
            "y": int(float(node.get("y"))), "w": int(float(node.get("width", 0))),
            "h": int(float(node.get("height", 0))), "props": props}


def overlaps(a, b):
    """Strict overlap of two rectangles (x, y, w, h)."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class Grid:
    """The moves of the player's body on one map. A position (c, r) has the body in column c,
    rows r - 1 and r, feet on the top edge of row r + 1."""

    def __init__(self, level):
        self.w, self.h = level.width, level.height
        self.solid = [[v > 0 for v in row] for row in level.layers["collide"]]
        self.ladders = [(o["x"], o["y"], o["w"], o["h"]) for o in level.objects("ladder")]

    def is_solid(self, c, r):
        if c < 0 or c >= self.w:
            return True
        return 0 <= r < self.h and self.solid[r][c]

    def fits(self, c, r):
        return r < self.h and not self.is_solid(c, r) and not self.is_solid(c, r - 1)

    def body(self, c, r):
        return (c * TILE, (r + 1) * TILE - BODY_H, BODY_W, BODY_H)

    def on_ladder(self, c, r):
        x, y, w, h = self.body(c, r)
        feet = y + h
        return any(overlaps((x, y, w, h), lad) or (feet == lad[1] and x < lad[0] + lad[2] and lad[0] < x + w)
                   for lad in self.ladders)

    def grounded(self, c, r):
        return self.is_solid(c, r + 1)

    def settle(self, c, r):
        """Where a body at (c, r) comes to rest: on the ground or on a ladder; None below the map."""
        while r < self.h:
            if self.grounded(c, r) or self.on_ladder(c, r):
                return (c, r)
            if not self.fits(c, r + 1):
                return (c, r)
            r += 1
        return None

    def moves(self, pos):
        c, r = pos
        for dc in (-1, 1):
            if self.fits(c + dc, r):
                yield self.settle(c + dc, r)
        if self.on_ladder(c, r):
            if self.fits(c, r - 1) and self.on_ladder(c, r - 1):
                yield (c, r - 1)
            if self.fits(c, r + 1):
                yield self.settle(c, r + 1)
        elif self.grounded(c, r):
            yield from self.jumps(c, r)

    def jumps(self, c, r):
        for rise in range(1, RISE + 1):
            if not self.fits(c, r - rise):
                break
            if self.on_ladder(c, r - rise):
                yield (c, r - rise)
                break
            for dc in (-1, 1):
                yield from self.leap(c, r, rise, dc)

    def leap(self, c, r, rise, dc):
        top = r - rise
        for k in range(1, reach(0) + 1):
            col = c + dc * k
            if not self.fits(col, top):
                return
            if self.on_ladder(col, top):
                yield (col, top)
                return
            land = self.settle(col, top)
            if land is not None and k <= reach(r - land[1]):
                yield land


def search(grid, start, goal):
    """Breadth-first search; the number of moves to the first position where goal holds, or None."""
    seen, queue = {start: 0}, deque([start])
    while queue:
        pos = queue.popleft()
        if goal(pos):
            return seen[pos]
        for nxt in grid.moves(pos):
            if nxt is not None and nxt not in seen:
                seen[nxt] = seen[pos] + 1
                queue.append(nxt)
    return None


def rect(o, w=None, h=None):
    return (o["x"], o["y"], w if w is not None else o["w"], h if h is not None else o["h"])


def check_structure(level):
    """Faults in what the game reads, as messages."""
    faults = []
    for name in ("collide", "front", "back", "mid"):
        if name not in level.layers:
            faults.append("no tile layer %r" % name)
    if level.order.index("objects") > level.order.index("nodes") if {"objects", "nodes"} <= set(level.order) \
            else True:
        faults.append("the \"nodes\" layer must follow the \"objects\" layer")
    if level.width > MAX_WIDTH:
        faults.append("%d tiles wide, more than %d" % (level.width, MAX_WIDTH))
    for key in PROPERTIES:
        if not level.properties.get(key):
            faults.append("map property %r missing" % key)
    kinds = [o["type"] for o in level.groups.get("objects", [])]
    if "player" not in kinds:
        faults.append("no player object")
    elif any(k in ("enemy", "enemy_bow") for k in kinds[:kinds.index("player")]):
        faults.append("an enemy comes before the player object")
    if kinds.count("crown") != 1:
        faults.append("%d crown objects, not 1" % kinds.count("crown"))
    return faults


def check_enemies(level, grid):
    faults = []
    enemies = level.objects("enemy") + level.objects("enemy_bow")
    floors = {}
    for e in enemies:
        c, top = e["x"] // TILE, e["y"] - ENEMY_DROP
        r = (top + BODY_H - 1) // TILE
        if any(grid.is_solid(col, row) for col in range(e["x"] // TILE, (e["x"] + 13) // TILE + 1)
               for row in range(top // TILE, r + 1)):
            faults.append("enemy %s appears inside a wall" % e["name"])
            continue
        land = grid.settle(c, r)
        floors[e["name"]] = walkway(grid, land) if land else set()
    for node in level.groups.get("nodes", []):
        target = node["props"].get("enemy_name", "")
        if node["name"] != "patrol" or not target:
            faults.append("node %s at %d is not a named patrol point" % (node["name"], node["x"]))
        elif target not in floors:
            faults.append("patrol point for %s, which is not an enemy" % target)
        elif node["x"] // TILE not in floors[target]:
            faults.append("patrol point x=%d of %s is off the floor it walks" % (node["x"], target))
    return faults


def walkway(grid, pos):
    """The columns an enemy can walk to from pos without falling or climbing a step."""
    c, r = pos
    cols = {c}
    for dc in (-1, 1):
        k = c + dc
        while grid.fits(k, r) and grid.grounded(k, r):
            cols.add(k)
            k += dc
    return cols


def check_map(path):
    """(passed, report lines) for one map."""
    level = Map(path)
    faults = check_structure(level)
    if faults:
        return False, faults
    grid = Grid(level)
    faults = check_enemies(level, grid)
    player, crown = level.objects("player")[0], level.objects("crown")[0]
    spawn = rect(player, 44, 32)
    start = grid.settle(player["x"] // TILE, (player["y"] + BODY_H - 1) // TILE)
    to_crown = search(grid, start, lambda p: overlaps(grid.body(*p), rect(crown, 16, 32)))
    lines = list(faults)
    if to_crown is None:
        return False, lines + ["the crown cannot be reached from the start"]
    crown_pos = first_touch(grid, start, rect(crown, 16, 32))
    back = search(grid, crown_pos, lambda p: overlaps(grid.body(*p), spawn))
    if back is None:
        return False, lines + ["the start cannot be reached from the crown"]
    lines.append("crown reached from the start in %d moves, the start from the crown in %d" % (to_crown, back))
    return not faults, lines


def first_touch(grid, start, target):
    """The first position, in search order, where the body touches target."""
    seen, queue = {start}, deque([start])
    while queue:
        pos = queue.popleft()
        if overlaps(grid.body(*pos), target):
            return pos
        for nxt in grid.moves(pos):
            if nxt is not None and nxt not in seen:
                seen.add(nxt)
                queue.append(nxt)
    return None


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    paths = argv[1:] or [os.path.join(here, "..", "assets", "maps", m) for m in DEFAULT_MAPS]
    passed = True
    for path in paths:
        ok, lines = check_map(path)
        passed = passed and ok
        print("%s: %s" % (os.path.basename(path), "PASS" if ok else "FAIL"))
        for line in lines:
            print("  " + line)
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
