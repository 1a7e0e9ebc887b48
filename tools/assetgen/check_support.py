"""Reading a TMX map back (for the previews), through the level checker's reader."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_levels  # noqa: E402


def read_map(path):
    level = check_levels.Map(path)
    return {"width": level.width, "height": level.height, "layers": level.layers,
            "objects": level.groups.get("objects", []), "nodes": level.groups.get("nodes", [])}
