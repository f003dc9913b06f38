#!/usr/bin/env python3
"""Writes the level files "tiled/TiledMap<N>.tmx" from the level design data.

Usage: levels.py --data levels.json --tileset tilepop.tsx --out DIR     (writes DIR/TiledMap<N>.tmx and
                                                                          a copy of the tile set)
       levels.py --data levels.json --list-outputs                       (paths below the resource folder)
       levels.py --data levels.json --tileset tilepop.tsx --show N       (level N's board as tokens)
Each level entry of the data gives its board (levels_board.py), mode and limit, piece colours, goals and
the nut and countdown settings; this script turns it into Tiled TMX maps with one layer per kind of thing,
CSV data and the external tile set, so the game reads them and Tiled shows them with the game's art.
Output is deterministic: the same data gives the same bytes. The game's rules for the data (sizes,
goals, tutorial cells) are checked by `leveltool validate`, run by ctest over the built files.
Depends on the python3 standard library only.
"""
import argparse
import json
import os
import shutil
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels_board import BoardError, board_text, level_board  # noqa: E402

# Goal keys of the data -> map property names the game reads.
GOAL_NAMES = {
    "yellow": "YellowSquareTag", "fuchsia": "FuchsiaSquareTag", "red": "RedSquareTag", "blue": "BludeSquareTag",
    "green": "GreenSquareTag", "navy": "NavySquareTag", "bubble": "BubbleTag", "toy1": "ToyOneTag",
    "toy2": "ToyTwoTag", "toy3": "ToyThreeTag", "toy4": "ToyFourTag", "wood": "WoodTag", "ice": "IcedTag",
    "lock": "LockTag", "wall": "ColorWallTag", "nut": "NutWallTag",
}
# Layers in drawing order (bottom first) and the tile kind each takes from a cell.
LAYERS = [
    ("MapBackLayer", lambda c: "back"),
    ("NoPieceLayer", lambda c: "nopiece" if c["piece"] == "nopiece" else None),
    ("ColourSquareLayer", lambda c: ("square", c["colour"]) if c["piece"] == "square" else None),
    ("ColourStepLayer", lambda c: ("step", c["colour"]) if c["piece"] == "step" else None),
    ("ColourWallLayer", lambda c: ("wall", c["colour"]) if c["piece"] == "wall" else None),
    ("WoodLayer", lambda c: "wood" if c["piece"] == "wood" else None),
    ("IceBlockLayer", lambda c: "ice" if c["piece"] == "ice" else None),
    ("NutWallLayer", lambda c: "nutwall" if c["piece"] == "nutwall" else None),
    ("ToyOneLayer", lambda c: "toy1" if c["piece"] == "toy1" else None),
    ("ToyTwoLayer", lambda c: "toy2" if c["piece"] == "toy2" else None),
    ("ToyThreeLayer", lambda c: "toy3" if c["piece"] == "toy3" else None),
    ("ToyFourLayer", lambda c: "toy4" if c["piece"] == "toy4" else None),
    ("BubbleLayer", lambda c: "bubble" if c["cover"] == "bubble" else None),
    ("LockLayer", lambda c: "lock" if c["cover"] == "lock" else None),
]
SQUARE_TYPES = ["YellowSquareTag", "FuchsiaSquareTag", "RedSquareTag", "BludeSquareTag", "GreenSquareTag",
                "NavySquareTag"]
WALL_TYPES = [t.replace("SquareTag", "WallTag") for t in SQUARE_TYPES]


class LevelError(Exception):
    pass


def tile_gids(tsx_path):
    """Tile key -> GID (first GID 1): "back", "wood", ... and ("square" | "step" | "wall", colour)."""
    gids = {}
    for tile in ET.parse(tsx_path).getroot().findall("tile"):
        props = {p.get("name"): p.get("value") for p in tile.iter("property")}
        kind, gid = props.get("Kind"), int(tile.get("id")) + 1
        if kind in ("square", "step", "wall"):
            types = WALL_TYPES if kind == "wall" else SQUARE_TYPES
            gids[(kind, types.index(props["Type"]) + 1)] = gid
        else:
            gids[kind] = gid
    return gids


def prop(name, value):
    kind = "bool" if isinstance(value, bool) else "int"
    text = ("true" if value else "false") if kind == "bool" else str(value)
    return f'   <property name="{name}" type="{kind}" value="{text}"/>'


def layer_properties(name, level):
    if name == "MapBackLayer":
        return [prop(f"piece{i + 1}", c) for i, c in enumerate(level["colours"])]
    if name == "NutWallLayer":
        nuts = level.get("nuts", 0)
        return [prop("is_spot", nuts > 0), prop("spot_number", nuts)]
    if name == "ColourStepLayer":
        countdown = level["countdown"]
        return [prop("NewStep", countdown["new"]), prop("OverPlusmStep", countdown["start"])]
    return []


def layer_wanted(name, level, has_tiles):
    """Some layers switch a rule on by their presence alone."""
    if name == "IceBlockLayer":
        return has_tiles or level.get("ice_grows", False)
    if name == "ColourStepLayer":
        return "countdown" in level
    return has_tiles


def map_properties(level):
    where = f"level {level['level']}"
    if level.get("mode") not in ("Move", "Time"):
        raise LevelError(f"{where}: mode must be \"Move\" or \"Time\"")
    props = {level["mode"]: int(level["limit"])}
    for key, quantity in level.get("goals", {}).items():
        if key not in GOAL_NAMES:
            raise LevelError(f"{where}: unknown goal '{key}' (known: {', '.join(GOAL_NAMES)})")
        props[GOAL_NAMES[key]] = int(quantity)
    return props


def tmx_text(level, board, gids):
    height, width = len(board), len(board[0])
    lines = ['<?xml version="1.0" encoding="UTF-8"?>']
    if level.get("note"):
        note = level["note"].replace("--", "-")  # "--" may not stand inside an XML comment
        lines.append(f"<!-- Level {level['level']}: {note} Written by tools/assets/levels.py from "
                     "resources/levels/levels.json; change the data, not this file. -->")
    layers = []
    for name, tile_of in LAYERS:
        rows, has_tiles = [], False
        for row in board:
            ids = []
            for cell in row:
                key = tile_of(cell) if cell is not None else None
                ids.append(str(gids[key]) if key else "0")
                has_tiles |= key is not None
            rows.append(",".join(ids))
        if layer_wanted(name, level, has_tiles):
            layers.append((name, rows))
    lines.append(f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
                 f'width="{width}" height="{height}" tilewidth="80" tileheight="80" infinite="0" '
                 f'nextlayerid="{len(layers) + 1}" nextobjectid="1">')
    lines.append(" <properties>")
    lines += [prop(n, v)[1:] for n, v in sorted(map_properties(level).items())]
    lines.append(" </properties>")
    lines.append(' <tileset firstgid="1" source="tilepop.tsx"/>')
    for index, (name, rows) in enumerate(layers):
        lines.append(f' <layer id="{index + 1}" name="{name}" width="{width}" height="{height}">')
        props = layer_properties(name, level)
        if props:
            lines += ["  <properties>"] + props + ["  </properties>"]
        lines.append('  <data encoding="csv">')
        lines += [r + ("," if y < height - 1 else "") for y, r in enumerate(rows)]
        lines.append("</data>")
        lines.append(" </layer>")
    lines.append("</map>")
    return "\n".join(lines) + "\n"


def load(path):
    with open(path, encoding="utf-8") as fh:
        data = json.load(fh)
    missing = [key for key in ("shapes", "patterns", "levels") if key not in data]
    if missing:
        raise LevelError(f"{path}: missing {', '.join(missing)}")
    numbers = [lv.get("level") for lv in data["levels"]]
    if numbers != list(range(1, len(numbers) + 1)):
        raise LevelError(f"{path}: levels must be numbered 1, 2, 3 ... in order")
    return data


def check_entry(level):
    missing = [key for key in ("mode", "limit", "colours", "goals") if key not in level]
    if missing:
        raise LevelError(f"level {level['level']}: missing {', '.join(missing)}")
    if "countdown" in level and not {"new", "start"} <= set(level["countdown"]):
        raise LevelError(f"level {level['level']}: countdown needs \"new\" and \"start\"")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--data", required=True)
    ap.add_argument("--tileset")
    ap.add_argument("--out")
    ap.add_argument("--list-outputs", action="store_true")
    ap.add_argument("--show", type=int)
    a = ap.parse_args()
    try:
        data = load(a.data)
        if a.list_outputs:
            print(";".join([f"tiled/TiledMap{lv['level']}.tmx" for lv in data["levels"]] + ["tiled/tilepop.tsx"]))
            return
        if a.show:
            if not 1 <= a.show <= len(data["levels"]):
                raise LevelError(f"there is no level {a.show}")
            level = data["levels"][a.show - 1]
            print("\n".join(board_text(level_board(level, data["shapes"], data["patterns"]))))
            return
        if not (a.tileset and a.out):
            sys.exit("levels: --tileset and --out are required")
        gids = tile_gids(a.tileset)
        os.makedirs(a.out, exist_ok=True)
        for level in data["levels"]:
            check_entry(level)
            board = level_board(level, data["shapes"], data["patterns"])
            with open(os.path.join(a.out, f"TiledMap{level['level']}.tmx"), "w", encoding="utf-8", newline="\n") as fh:
                fh.write(tmx_text(level, board, gids))
        shutil.copyfile(a.tileset, os.path.join(a.out, "tilepop.tsx"))
    except (BoardError, LevelError, OSError, ValueError) as e:
        sys.exit(f"levels: {e}")


if __name__ == "__main__":
    main()
