"""The level checker: the three levels pass, and small maps show that it finds what it must."""

import os
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, TOOLS)

import check_levels  # noqa: E402
from assetgen import levels, pngio  # noqa: E402

HEADER = """size: 24 12
background: assets/images/mountains.png
offset: 20
base_offset: 150
gradient_1: #ff3a6fc4
gradient_2: #ffe0e4ee
"""
FLOOR = "#" * 24


def check(collide, patrols="", decor=""):
    """(passed, report lines) for a small map made from collide rows drawn above a floor."""
    text = HEADER + patrols + "[collide]\n" + "\n".join(collide + [FLOOR, FLOOR]) + "\n[decor]\n" + decor
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "map.tmx")
        with open(path, "wb") as f:
            f.write(levels.Level(levels.Layout(text)).tmx())
        return check_levels.check_map(path)


class CommittedLevels(unittest.TestCase):
    def test_each_level_can_be_won(self):
        for name in check_levels.DEFAULT_MAPS:
            with self.subTest(map=name):
                ok, lines = check_levels.check_map(os.path.join(TOOLS, "..", "assets", "maps", name))
                self.assertTrue(ok, "\n".join(lines))


def tile_pixels(index):
    """The RGBA pixels of tile index (from 0) of the tile sheet."""
    w, _, data = pngio.decode(open(os.path.join(TOOLS, "..", "assets", "maps", "level1_tiles.png"), "rb").read())
    x0, y0 = (index % 8) * 16, (index // 8) * 16
    return [tuple(data[((y0 + y) * w + x0 + x) * 4:((y0 + y) * w + x0 + x) * 4 + 4]) for y in range(16) for x in range(16)]


def brightness(pixels):
    return sum(0.3 * r + 0.59 * g + 0.11 * b for r, g, b, _ in pixels) / len(pixels)


class TilesReadAsSolidOrNot(unittest.TestCase):
    def test_solid_tiles_are_whole_and_brighter_than_every_background_tile(self):
        used = {"collide": set(), "back": set()}
        for name in check_levels.DEFAULT_MAPS:
            level = check_levels.Map(os.path.join(TOOLS, "..", "assets", "maps", name))
            for layer in used:
                used[layer] |= {v - 1 for row in level.layers[layer] for v in row if v}
        self.assertTrue(used["collide"] and used["back"])
        for index in used["collide"]:
            self.assertTrue(all(p[3] == 255 for p in tile_pixels(index)), "solid tile %d has holes" % index)
        darkest_solid = min(brightness(tile_pixels(i)) for i in used["collide"])
        brightest_back = max(brightness(tile_pixels(i)) for i in used["back"])
        self.assertGreater(darkest_solid, brightest_back)


class MovementEnvelope(unittest.TestCase):
    def test_the_jump_reaches_three_tiles_and_no_more(self):
        self.assertEqual(check_levels.RISE, 3)
        self.assertAlmostEqual(check_levels.apex(), 53.82, places=2)

    def test_ledges_and_gaps(self):
        cases = [  # (what, rows above the floor, passes)
            ("a ledge three tiles up", ["..........C.", "..........##", "..........##", "P.........##"], True),
            ("a ledge four tiles up", ["..........C.", "..........##", "..........##", "..........##",
                                       "P.........##"], False),
            ("a four-tile ledge with a ladder", [".........HC.", ".........H##", ".........H##", ".........H##",
                                                 "P........H##"], True),
            ("a wall three tiles high in the way", ["........#...", "........#...", "P.......#..C"], True),
        ]
        for what, rows, passes in cases:
            with self.subTest(case=what):
                ok, lines = check(rows)
                self.assertEqual(ok, passes, "\n".join(lines))

    def test_a_drop_with_no_way_back_fails_the_return(self):
        rows = ["P.......................", "#######.................", "#######.................",
                "#######.................", "#######...........C....."]
        ok, lines = check(rows)
        self.assertFalse(ok)
        self.assertIn("the start cannot be reached from the crown", lines)

    def test_gap_widths(self):
        for width, passes in ((4, True), (12, False)):
            with self.subTest(gap=width):
                rows = ["P" + "." * 22 + "C"]
                text_rows = rows
                floor = "#" * 4 + "." * width + "#" * (24 - 4 - width)
                text = HEADER + "[collide]\n" + "\n".join(text_rows + [floor, floor]) + "\n[decor]\n"
                with tempfile.TemporaryDirectory() as work:
                    path = os.path.join(work, "map.tmx")
                    with open(path, "wb") as f:
                        f.write(levels.Level(levels.Layout(text)).tmx())
                    ok, lines = check_levels.check_map(path)
                self.assertEqual(ok, passes, "\n".join(lines))


class MapRules(unittest.TestCase):
    def test_enemy_and_patrol_faults_are_reported(self):
        cases = [  # (what, rows, patrols, fault)
            ("a patrol point across a wall", ["P.....E...#.....C"], "patrol e1 3 14\n", "off the floor"),
            ("an enemy under a low roof", ["......###.......", "......#.#.......", "P.....#E#......C"], "",
             "appears inside a wall"),
            ("a patrol for nobody", ["P..............C"], "patrol e1 3\n", None),
        ]
        for what, rows, patrols, fault in cases:
            with self.subTest(case=what):
                if fault is None:
                    with self.assertRaises(ValueError):
                        check(rows, patrols)
                    continue
                ok, lines = check(rows, patrols)
                self.assertFalse(ok)
                self.assertTrue(any(fault in line for line in lines), "\n".join(lines))

    def test_the_layer_order_and_the_player_first_are_required(self):
        level = check_levels.Map.__new__(check_levels.Map)
        level.layers = {name: [[0]] for name in ("collide", "front", "back", "mid")}
        level.order = ["collide", "front", "back", "mid", "nodes", "objects"]
        level.width, level.properties = 10, dict.fromkeys(check_levels.PROPERTIES, "1")
        level.groups = {"objects": [{"type": "enemy"}, {"type": "player"}, {"type": "crown"}], "nodes": []}
        faults = check_levels.check_structure(level)
        self.assertIn('the "nodes" layer must follow the "objects" layer', faults)
        self.assertIn("an enemy comes before the player object", faults)


if __name__ == "__main__":
    unittest.main()
