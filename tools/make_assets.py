#!/usr/bin/env python3
"""Makes every file under assets/: the pictures, the WAV sounds, the level maps and
credits.txt in pure Python (same sources, same bytes), then the spoken lines and the MP3s
with espeak-ng, sox and lame (see assetgen/audio.py and audio_sources.json).

Usage: python3 tools/make_assets.py [--out FOLDER] [--no-audio] [--force-audio]
                                    [--contact FILE.png] [--map-pictures FOLDER]
  --out           the assets folder to fill (default: the repository's assets/)
  --no-audio      skip the outside tools: only the files made in pure Python
  --force-audio   remake every spoken line and MP3 even if its record says it is current
  --contact       also write a contact sheet of every picture
  --map-pictures  also draw each level map whole into FOLDER/levelN_map.png
tools/make_assets.sh installs the outside tools first and refreshes the manifest.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from assetgen import audio, catalogue, levels, preview, sounds  # noqa: E402

CREDITS = """Talvesh: how the assets were made

Every file in this folder and in ../images and ../maps was made by tools/make_assets.sh
(tools/make_assets.py) from code and small text sources in the repository. Nothing was
drawn, recorded or downloaded from elsewhere.

Pictures: drawn in Python with filled shapes on a pixel grid, every colour taken from one
59-colour palette, one-pixel dark outlines on the characters and props, and ordered
dithering for skies. Animation frames lie side by side, numbered left to right.
Level tile sheet: 64 tiles of 16 x 16 in 8 columns; solid tiles (ground, stone, wood,
brick) have dark edges and bright tops, background tiles are darker and flat.
Backdrops: 256 x 116 bands that tile side by side, pale so the game's grey tints show.

Sound effects (.wav, and the .mp3 effects before encoding): synthesised in Python as
16-bit mono PCM at 44100 Hz (tones, wavetables, filtered noise, plucked strings), peaks
near -3 dBFS, short fades at both ends.
Spoken lines (jim_saying1-4.mp3, enemy_hey.mp3, enemy_ugh/hu/oof.wav): the eSpeak NG
speech synthesiser, pitched and shaped with SoX.
Title music (menu.mp3): a 32-second loop rendered by a small sequencer in Python
(tools/assetgen/music.py): square lead, triangle bass, plucked chords and drums.
MP3 files: encoded with LAME.

Level maps: drawn by hand as text layouts (tools/levels/level1.txt, level2.txt,
level3.txt) and written as Tiled 1.10 maps of 16 x 16 tiles; tools/check_levels.py
proves that each crown can be reached from the start and the start from the crown.
"""


def pure_files():
    """Folder -> {file name: maker of its bytes}, for every file made in pure Python."""
    wavs = {name: (lambda make=make: sounds.wav_bytes(make())) for name, make in sounds.WAV_SOUNDS.items()}
    wavs["credits.txt"] = lambda: CREDITS.encode("utf-8")
    maps = {"level%d_map.tmx" % n: (lambda n=n: levels.tmx_from_file(os.path.join(HERE, "levels", "level%d.txt" % n)))
            for n in (1, 2, 3)}
    maps["level1_tiles.png"] = catalogue.picture(catalogue.P.tile_sheet)
    return {"images": catalogue.image_files(), "sounds": wavs, "maps": maps}


def write_pure(out):
    written = 0
    for folder, files in pure_files().items():
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for name in sorted(files):
            with open(os.path.join(out, folder, name), "wb") as f:
                f.write(files[name]())
            written += 1
    return written


def main():
    parser = argparse.ArgumentParser(description="Makes every file under assets/.")
    parser.add_argument("--out", default=os.path.join(HERE, "..", "assets"))
    parser.add_argument("--no-audio", action="store_true")
    parser.add_argument("--force-audio", action="store_true")
    parser.add_argument("--contact")
    parser.add_argument("--map-pictures")
    args = parser.parse_args()
    out = os.path.normpath(args.out)
    print("wrote %d files under %s" % (write_pure(out), out))
    if not args.no_audio:
        os.makedirs(os.path.join(out, "sounds"), exist_ok=True)
        audio.build(os.path.join(out, "sounds"), os.path.join(HERE, "audio_sources.json"), args.force_audio)
    if args.contact:
        preview.contact_sheet(out, args.contact)
        print("contact sheet: %s" % args.contact)
    if args.map_pictures:
        os.makedirs(args.map_pictures, exist_ok=True)
        for n in (1, 2, 3):
            preview.map_picture(os.path.join(out, "maps", "level%d_map.tmx" % n), os.path.join(out, "maps", "level1_tiles.png"),
                                os.path.join(out, "images"), os.path.join(args.map_pictures, "level%d_map.png" % n))
        print("map pictures: %s" % args.map_pictures)
    return 0


if __name__ == "__main__":
    sys.exit(main())
