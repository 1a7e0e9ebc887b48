#!/usr/bin/env python3
"""Writes manifest/default.json, the asset library "default": every file under assets/,
sorted by path, with its id equal to its path and its type taken from its extension.

The output is deterministic (sorted, 2-space indent, trailing newline).
Usage: python3 tools/make_manifest.py [--root FOLDER] (default: the repository).
"""

import argparse
import json
import os
import sys

TYPES = {".png": "IMAGE", ".wav": "SOUND", ".mp3": "SOUND", ".txt": "TEXT", ".tmx": "TEXT", ".tsx": "TEXT",
         ".json": "TEXT"}


def asset_paths(root):
    """Every file under root/assets, as "/"-separated paths relative to root, sorted."""
    paths = []
    for folder, dirs, files in os.walk(os.path.join(root, "assets")):
        dirs.sort()
        for name in files:
            full = os.path.join(folder, name)
            paths.append(os.path.relpath(full, root).replace(os.sep, "/"))
    return sorted(paths)


def entry(path):
    kind = TYPES.get(os.path.splitext(path)[1].lower())
    if kind is None:
        raise SystemExit("make_manifest: no asset type for %s (known: %s)" % (path, ", ".join(sorted(TYPES))))
    return {"id": path, "path": path, "type": kind}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Writes manifest/default.json from the files under assets/.")
    parser.add_argument("--root", default=os.path.join(here, ".."), help="the folder holding assets/ and manifest/")
    root = os.path.normpath(parser.parse_args().root)
    manifest = {"name": "default", "rootPath": "../", "assets": [entry(p) for p in asset_paths(root)]}
    os.makedirs(os.path.join(root, "manifest"), exist_ok=True)
    target = os.path.join(root, "manifest", "default.json")
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(manifest, indent=2) + "\n")
    print("wrote %d entries to %s" % (len(manifest["assets"]), target))
    return 0


if __name__ == "__main__":
    sys.exit(main())
