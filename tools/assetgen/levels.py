"""The level maps: hand-drawn text layouts (tools/levels/*.txt) turned into Tiled TMX files.

A layout file holds "key: value" lines (the map properties and settings), "patrol NAME COL..."
lines, and two character grids, [collide] and [decor]. The [collide] rows are the bottom rows
of the map (the rows above are sky); the [decor] rows start on the same map row as the
[collide] rows. Short rows are padded on the right with '.'.

[collide] characters: '#' earth (grass where open above), 'S' stone, 'B' brick, 'G' castle
brick, '=' planks, 'x' crate: all solid. Not solid: '.' air, 'H' ladder, '~' water, and the
objects: 'P' player and horse, 'C' crown, 'E' sword enemy, 'A' archer, 'D' door, 'T' tree,
't' torch, 'f' campfire, 'F' tyre fire, 'K' throne. An object stands on the bottom of its cell.
[decor] characters (see DECOR) put background walls, windows, banners and the like on the
"back", "mid" and "front" layers.
"""

import base64
import struct
import zlib

from .canvas import hash_noise
from .pictures import GID

TILE = 16
TILE_LAYERS = ["collide", "front", "back", "mid"]
SOLID_CHARS = "#SBG=x"

# Decor character -> (layer, tile name).
DECOR = {"s": ("back", "back_stone"), "b": ("back", "back_brick"), "v": ("back", "back_wood"),
         "n": ("back", "window"), "p": ("back", "pillar"), "d": ("back", "back_dark"), "y": ("back", "fence"),
         "r": ("mid", "banner_red"), "u": ("mid", "banner_blue"), "c": ("mid", "chain"), "i": ("mid", "vine"),
         "g": ("mid", "sign"), "w": ("front", "web"), "k": ("front", "skull"), "m": ("front", "mushroom"),
         "q": ("front", "rock"), "h": ("front", "bush"), "o": ("back", "back_arch")}

# Object character -> (type, width, height, x offset from the cell's left edge).
OBJECTS = {"P": ("player", 44, 32, 0), "C": ("crown", 16, 32, 0), "E": ("enemy", 14, 30, 1),
           "A": ("enemy_bow", 14, 30, 1), "D": ("door", 16, 48, 0), "T": ("tree", 48, 64, -16),
           "t": ("torch", 16, 16, 0), "f": ("campfire", 16, 16, 0), "F": ("tirefire", 64, 32, 0),
           "K": ("throne", 32, 48, 0)}


class Layout:
    """One parsed layout file."""

    def __init__(self, text):
        self.settings, self.patrols, grids, section = {}, [], {"collide": [], "decor": []}, None
        for line in text.splitlines():
            if section is None and (not line.strip() or line.lstrip().startswith("#")):
                continue
            if line.startswith("["):
                section = line.strip()[1:-1]
                continue
            if section is not None:
                grids[section].append(line.rstrip())
            elif line.startswith("patrol "):
                name, *cols = line.split()[1:]
                self.patrols.append((name, [int(c) for c in cols]))
            else:
                key, value = line.split(":", 1)
                self.settings[key.strip()] = value.strip()
        self.width, self.height = (int(v) for v in self.settings["size"].split())
        collide = strip_blank_tail(grids["collide"])
        top = self.height - len(collide)
        self.collide = self.grid(collide, "collide", top)
        self.decor = self.grid(strip_blank_tail(grids["decor"]), "decor", top)

    def grid(self, rows, what, top):
        """The grid as the map's rows: the given rows from row top down, sky above, '.' after."""
        if top < 0 or top + len(rows) > self.height:
            raise ValueError("%s: %d rows from row %d, the map has %d" % (what, len(rows), top, self.height))
        for k, row in enumerate(rows):
            if len(row) > self.width:
                raise ValueError("%s row %d is %d wide, the map %d" % (what, k, len(row), self.width))
        full = ["." * self.width] * top + [r.ljust(self.width, ".") for r in rows]
        full += ["." * self.width] * (self.height - len(full))
        return [list(r) for r in full]

    def char(self, col, row):
        if 0 <= col < self.width and 0 <= row < self.height:
            return self.collide[row][col]
        return "#"


def strip_blank_tail(rows):
    while rows and not rows[-1].strip():
        rows = rows[:-1]
    return rows


def solid(layout, col, row):
    return layout.char(col, row) in SOLID_CHARS


def earth_tile(layout, col, row):
    """Grass on an open top (with a grassy side where the edge is open), dirt below."""
    if not solid(layout, col, row - 1):
        left, right = solid(layout, col - 1, row), solid(layout, col + 1, row)
        return "grass" if left and right else "grass_left" if right else "grass_right" if left else "grass_island"
    depth = next((k for k in range(1, 4) if not solid(layout, col, row - k)), 4)
    if depth >= 3:
        return "dirt_deep"
    return "dirt_stones" if hash_noise(col, row, 61) > 0.85 else "dirt"


def solid_tile(layout, col, row):
    c = layout.char(col, row)
    open_top = not solid(layout, col, row - 1)
    if c == "#":
        return earth_tile(layout, col, row)
    return {"S": "stone_top" if open_top else "stone", "B": "brick_top" if open_top else "brick",
            "G": "grey_brick", "=": "plank", "x": "crate"}[c]


class Level:
    """A layout laid out as the four tile layers and the two object layers."""

    def __init__(self, layout):
        self.layout = layout
        w, h = layout.width, layout.height
        self.cells = {name: [[0] * w for _ in range(h)] for name in TILE_LAYERS}
        self.objects, self.nodes, self.names = [], [], {}
        self.lay_tiles()
        self.lay_objects()
        self.lay_nodes()

    def put(self, layer, col, row, tile):
        self.cells[layer][row][col] = GID[tile]

    def lay_tiles(self):
        lay = self.layout
        for row in range(lay.height):
            for col in range(lay.width):
                c, d = lay.collide[row][col], lay.decor[row][col]
                if c in SOLID_CHARS:
                    self.put("collide", col, row, solid_tile(lay, col, row))
                elif c == "H":
                    self.put("mid", col, row, "ladder" if lay.char(col, row - 1) == "H" else "ladder_top")
                elif c == "~":
                    self.put("front", col, row, "water" if lay.char(col, row - 1) == "~" else "water_top")
                if d in DECOR:
                    layer, tile = DECOR[d]
                    self.put(layer, col, row, tile)
                elif d != "." and d != " ":
                    raise ValueError("unknown decor %r at column %d, row %d" % (d, col, row))
                self.dress(col, row)

    def dress(self, col, row):
        """Grass tufts, flowers and stones on open grass, where nothing else stands."""
        lay = self.layout
        if lay.collide[row][col] != "." or lay.decor[row][col] != "." or lay.char(col, row + 1) != "#":
            return
        roll = hash_noise(col, row, int(lay.settings.get("seed", "1")))
        tile = "tuft" if roll > 0.8 else "flowers" if roll > 0.72 else "rock" if roll > 0.69 else None
        if tile:
            self.put("front", col, row, tile)

    def lay_objects(self):
        """The player first, then every other object from left to right (top to bottom within a
        column), then ladders and water. Enemies are named e1, e2, ... and a1, a2, ... in that order."""
        found = [(r, c, ch) for r, row in enumerate(self.layout.collide) for c, ch in enumerate(row) if ch in OBJECTS]
        found.sort(key=lambda item: (item[2] != "P", item[1], item[0]))
        counts = {}
        for row, col, ch in found:
            kind, w, h, dx = OBJECTS[ch]
            name = ""
            if ch in "PEA":
                prefix = {"P": "jim", "E": "e", "A": "a"}[ch]
                counts[prefix] = counts.get(prefix, 0) + 1
                name = prefix if ch == "P" else "%s%d" % (prefix, counts[prefix])
                self.names[name] = (col, row)
            self.objects.append((name, kind, col * TILE + dx, (row + 1) * TILE - h, w, h, {}))
        self.runs("H", "ladder", vertical=True)
        self.runs("~", "water", vertical=False)

    def runs(self, ch, kind, vertical):
        """One object per unbroken run of ch: a column of ladder cells, a row of water cells."""
        grid = self.layout.collide
        for a in range(self.layout.width if vertical else self.layout.height):
            b = 0
            limit = self.layout.height if vertical else self.layout.width
            while b < limit:
                at = (lambda k: grid[k][a]) if vertical else (lambda k: grid[a][k])
                if at(b) != ch:
                    b += 1
                    continue
                end = b
                while end < limit and at(end) == ch:
                    end += 1
                if vertical:
                    self.objects.append(("", kind, a * TILE, b * TILE, TILE, (end - b) * TILE, {}))
                else:
                    self.objects.append(("", kind, b * TILE, a * TILE, (end - b) * TILE, TILE, {}))
                b = end

    def lay_nodes(self):
        for name, cols in self.layout.patrols:
            if name not in self.names:
                raise ValueError("patrol for %s, which is not on the map" % name)
            row = self.names[name][1]
            for col in cols:
                self.nodes.append(("patrol", "", col * TILE, row * TILE, 0, 0, {"enemy_name": name}))

    def tmx(self):
        """The map as Tiled 1.10 TMX text."""
        encoding = self.layout.settings.get("encoding", "csv")
        out = [self.header()]
        for k, name in enumerate(TILE_LAYERS):
            out.append(' <layer id="%d" name="%s" width="%d" height="%d">\n'
                       % (k + 1, name, self.layout.width, self.layout.height))
            out.append(self.layer_data(name, encoding))
            out.append(' </layer>\n')
        out.append(object_group(5, "objects", self.objects, 1))
        out.append(object_group(6, "nodes", self.nodes, len(self.objects) + 1))
        out.append('</map>\n')
        return "".join(out).encode("utf-8")

    def header(self):
        s = self.layout.settings
        out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
               '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
               'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="7" '
               'nextobjectid="%d">\n' % (self.layout.width, self.layout.height, TILE, TILE,
                                         len(self.objects) + len(self.nodes) + 1),
               ' <properties>\n',
               '  <property name="background" value="%s"/>\n' % s["background"],
               '  <property name="base_offset" type="int" value="%s"/>\n' % s["base_offset"],
               '  <property name="gradient_1" type="color" value="%s"/>\n' % s["gradient_1"],
               '  <property name="gradient_2" type="color" value="%s"/>\n' % s["gradient_2"],
               '  <property name="offset" type="int" value="%s"/>\n' % s["offset"],
               ' </properties>\n',
               ' <tileset firstgid="1" name="level1_tiles" tilewidth="16" tileheight="16" tilecount="64" '
               'columns="8">\n  <image source="level1_tiles.png" width="128" height="128"/>\n </tileset>\n']
        return "".join(out)

    def layer_data(self, name, encoding):
        rows = self.cells[name]
        if encoding == "csv":
            text = ",\n".join(",".join(str(v) for v in row) for row in rows)
            return '  <data encoding="csv">\n%s\n</data>\n' % text
        packed = b"".join(struct.pack("<I", v) for row in rows for v in row)
        text = base64.b64encode(zlib.compress(packed, 9)).decode("ascii")
        return '  <data encoding="base64" compression="zlib">\n   %s\n  </data>\n' % text


def object_group(layer_id, name, items, first_id):
    """An object layer; objects are numbered from first_id in order."""
    out = [' <objectgroup id="%d" name="%s">\n' % (layer_id, name)]
    for k, (obj_name, kind, x, y, w, h, props) in enumerate(items):
        attrs = ' name="%s"' % obj_name if obj_name else ""
        attrs += ' type="%s"' % kind if kind else ""
        size = ' width="%d" height="%d"' % (w, h) if w or h else ""
        out.append('  <object id="%d"%s x="%d" y="%d"%s' % (first_id + k, attrs, x, y, size))
        if not props:
            out.append('/>\n')
            continue
        out.append('>\n   <properties>\n')
        for key, value in props.items():
            out.append('    <property name="%s" value="%s"/>\n' % (key, value))
        out.append('   </properties>\n  </object>\n')
    out.append(' </objectgroup>\n')
    return "".join(out)


def tmx_from_file(path):
    with open(path, encoding="utf-8") as f:
        return Level(Layout(f.read())).tmx()
