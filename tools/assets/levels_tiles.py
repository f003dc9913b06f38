#!/usr/bin/env python3
"""Draws the image of the level tile set, so that levels look like the game when opened in Tiled.

Usage: levels_tiles.py --tileset FILE.tsx --manifest DIR --art DIR --out FILE.png
Each tile of the .tsx is drawn from the game picture its "Art" property names (rendered by the art
sources of resources/art through the same registry as the sheets), at its place in the tile grid. Two
tiles get a little more: the nut wall shows four of its nuts, and "nopiece" (no "Art") is a dashed empty
cell. Depends on python3-cairo and python3-pil; the tile set's own layout (columns, tile size) is read
from the .tsx.
"""
import argparse
import os
import sys
import xml.etree.ElementTree as ET

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib import manifest as mf  # noqa: E402
from assetlib import registry  # noqa: E402
from assetlib.draw import Canvas  # noqa: E402


def tiles_of(tsx_path):
    """(tile size, columns, image size, [(id, properties)]) of a .tsx file."""
    root = ET.parse(tsx_path).getroot()
    size = int(root.get("tilewidth")), int(root.get("tileheight"))
    image = root.find("image")
    tiles = []
    for tile in root.findall("tile"):
        props = {p.get("name"): p.get("value") for p in tile.iter("property")}
        tiles.append((int(tile.get("id")), props))
    return size, int(root.get("columns")), (int(image.get("width")), int(image.get("height"))), tiles


def picture(rows, name):
    """The game picture name drawn on a canvas of its manifest box."""
    if name not in rows or name not in registry.ART:
        sys.exit(f"levels_tiles: no drawing for '{name}'")
    row = rows[name]
    cv = Canvas(row.w, row.h)
    registry.ART[name](cv, row)
    return cv.image()


def centred(img, size):
    """img pasted at the centre of a transparent tile of size (cropped when larger)."""
    tile = Image.new("RGBA", size, (0, 0, 0, 0))
    tile.alpha_composite(img.crop(((img.width - size[0]) // 2, (img.height - size[1]) // 2,
                                   (img.width + size[0]) // 2, (img.height + size[1]) // 2)))
    return tile


def empty_cell(size):
    cv = Canvas(*size)
    cv.rrect(6, 6, size[0] - 12, size[1] - 12, 10)
    cv.fill((255, 255, 255, 60), keep=True)
    cv.ctx.set_dash([8, 6])
    cv.stroke((255, 255, 255, 230), 3)
    return cv.image()


def tile_image(rows, props, size):
    art = props.get("Art", "")
    if not art:
        return empty_cell(size)
    if props.get("Kind") == "back":   # the cell over its backing, as the board shows it
        tile = centred(picture(rows, "p9-02.png"), size)
        tile.alpha_composite(centred(picture(rows, art), size))
        return tile
    tile = centred(picture(rows, art), size)
    if props.get("Kind") == "nutwall":
        for n in range(1, 5):
            nut = rows[f"p9-09-0{n}.png"]
            tile.alpha_composite(picture(rows, nut.name), (int(nut.x - nut.w / 2), int(nut.y - nut.h / 2)))
    return tile


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tileset", required=True)
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--art", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    size, columns, image_size, tiles = tiles_of(a.tileset)
    rows = mf.load(a.manifest)
    registry.load_art(os.path.abspath(a.art))
    sheet = Image.new("RGBA", image_size, (0, 0, 0, 0))
    for tile_id, props in tiles:
        x, y = (tile_id % columns) * size[0], (tile_id // columns) * size[1]
        if x + size[0] > image_size[0] or y + size[1] > image_size[1]:
            sys.exit(f"levels_tiles: tile {tile_id} lies outside the {image_size[0]} x {image_size[1]} image")
        sheet.alpha_composite(tile_image(rows, props, size), (x, y))
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    sheet.save(a.out, compress_level=6)


if __name__ == "__main__":
    main()
