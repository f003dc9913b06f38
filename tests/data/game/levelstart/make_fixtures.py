#!/usr/bin/env python3
"""Writes the level-start fixtures (tiled/*.tmx) on the game's own tile set, resources/levels/tilepop.tsx.

Each fixture is a grid of cell marks per layer; run this script after changing one. GIDs (firstgid 1):
back 1, squares 2-7 (yellow .. navy), walls 8-13, countdown pieces 14-19, wood 20, ice 21, lock 22,
bubble 23, toys 24-27, nut wall 28, no piece 29.
"""
from pathlib import Path

HERE = Path(__file__).resolve().parent / "tiled"
TILESET = "../../../../../resources/levels/tilepop.tsx"
GID = {"back": 1, "wood": 20, "ice": 21, "lock": 22, "bubble": 23, "toy1": 24, "toy2": 25, "toy3": 26,
       "toy4": 27, "nut": 28, "nopiece": 29}
SQUARE, WALL, STEP = 1, 7, 13  # + colour 1-6

LAYER_OF = {"back": "MapBackLayer", "wood": "WoodLayer", "ice": "IceBlockLayer", "lock": "LockLayer",
            "bubble": "BubbleLayer", "toy1": "ToyOneLayer", "toy2": "ToyTwoLayer", "toy3": "ToyThreeLayer",
            "toy4": "ToyFourLayer", "nut": "NutWallLayer", "nopiece": "NoPieceLayer",
            "square": "ColourSquareLayer", "wall": "ColourWallLayer", "step": "ColourStepLayer"}


def prop(name, value, kind="int"):
    return f'  <property name="{name}" type="{kind}" value="{value}"/>\n'


def layer_xml(layer_id, name, grid, props):
    out = f' <layer id="{layer_id}" name="{name}" width="{len(grid[0])}" height="{len(grid)}">\n'
    if props:
        out += "  <properties>\n" + "".join(" " + prop(*p) for p in props) + "  </properties>\n"
    rows = [",".join(str(v) for v in row) for row in grid]
    out += '  <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>\n </layer>\n"
    return out


def write(name, comment, width, height, map_props, layers):
    """layers: list of (kind, {(row, column): gid}, layer properties)."""
    text = '<?xml version="1.0" encoding="UTF-8"?>\n'
    text += f"<!-- {comment} -->\n"
    text += (f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
             f'width="{width}" height="{height}" tilewidth="80" tileheight="80" infinite="0">\n')
    text += " <properties>\n" + "".join(prop(*p) for p in map_props) + " </properties>\n"
    text += f' <tileset firstgid="1" source="{TILESET}"/>\n'
    for layer_id, (kind, cells, props) in enumerate(layers, start=1):
        grid = [[0] * width for _ in range(height)]
        for (row, column), gid in cells.items():
            grid[row][column] = gid
        text += layer_xml(layer_id, LAYER_OF[kind], grid, props)
    text += "</map>\n"
    (HERE / name).write_text(text)


def every(width, height, gid=1, holes=()):
    return {(r, c): gid for r in range(height) for c in range(width) if (r, c) not in holes}


def colours(*values):
    return [(f"colour{chr(ord('A') + i)}", v) for i, v in enumerate(values)]


def main():
    HERE.mkdir(exist_ok=True)
    write("every_layer.tmx",
          "Every layer on a 7 x 8 map. Holes (0,0) and (7,6). (1,1) lock over a random piece, (1,2) bubble "
          "over one; row 2: wood, toys one to four; row 3: nut wall, red wall, green preset piece, blue "
          "countdown piece, ice, no piece. Pieces drawn from 1, 3, 5.",
          7, 8, [("Move", 20), ("NutWallTag", 1), ("RedSquareTag", 10), ("ToyOneTag", 1), ("WoodTag", 1)],
          [("back", every(7, 8, holes={(0, 0), (7, 6)}), colours(1, 3, 5)),
           ("lock", {(1, 1): GID["lock"]}, []),
           ("bubble", {(1, 2): GID["bubble"]}, []),
           ("wood", {(2, 0): GID["wood"]}, []),
           ("toy1", {(2, 1): GID["toy1"]}, []),
           ("toy2", {(2, 2): GID["toy2"]}, []),
           ("toy3", {(2, 3): GID["toy3"]}, []),
           ("toy4", {(2, 4): GID["toy4"]}, []),
           ("nut", {(3, 0): GID["nut"]}, [("is_spot", "true", "bool"), ("spot_number", 3)]),
           ("wall", {(3, 1): WALL + 3}, []),
           ("square", {(3, 2): SQUARE + 5}, []),
           ("step", {(3, 3): STEP + 4}, [("NewStep", 5), ("OverPlusmStep", 7)]),
           ("ice", {(3, 4): GID["ice"]}, []),
           ("nopiece", {(3, 5): GID["nopiece"]}, [])])
    write("doubled.tmx",
          "Faults the first fill must not copy onto the board: (0,0) toy one and wood, (0,1) bubble and "
          "lock, (2,2) a preset and a countdown piece, and wood on the hole (1,1).",
          3, 3, [("Move", 10), ("ToyOneTag", 1)],
          [("back", every(3, 3, holes={(1, 1)}), colours(1, 2, 3)),
           ("toy1", {(0, 0): GID["toy1"]}, []),
           ("wood", {(0, 0): GID["wood"], (1, 1): GID["wood"]}, []),
           ("bubble", {(0, 1): GID["bubble"]}, []),
           ("lock", {(0, 1): GID["lock"]}, []),
           ("square", {(2, 2): SQUARE + 2}, []),
           ("step", {(2, 2): STEP + 3}, [("NewStep", 4), ("OverPlusmStep", 4)])])
    write("colours_256.tmx", "3 x 3 random pieces of the piece types 2, 5, 6.",
          3, 3, [("FuchsiaSquareTag", 5), ("Move", 10)], [("back", every(3, 3), colours(2, 5, 6))])
    write("colours_1456.tmx", "3 x 3 random pieces of the piece types 1, 4, 5, 6; a time level of 90 s.",
          3, 3, [("Time", 90), ("YellowSquareTag", 5)], [("back", every(3, 3), colours(1, 4, 5, 6))])
    write("no_types.tmx",
          "3 x 3 without piece types: pieces drawn from 1-6 and the colour goal 3; one wood cell at (1,1).",
          3, 3, [("Move", 10), ("RedSquareTag", 20), ("WoodTag", 1)],
          [("back", every(3, 3), []), ("wood", {(1, 1): GID["wood"]}, [])])
    write("full9.tmx", "A full 9 x 9 board of random pieces 1, 2, 3.",
          9, 9, [("Move", 30), ("YellowSquareTag", 10)], [("back", every(9, 9), colours(1, 2, 3))])
    write("two_plain.tmx",
          "Only two cells a pre-level bomb may take: (0,0) and (2,2); (1,1) is locked, the rest is wood.",
          3, 3, [("Move", 10), ("WoodTag", 5)],
          [("back", every(3, 3), colours(1, 2, 3)),
           ("wood", {cell: GID["wood"] for cell in every(3, 3) if cell not in {(0, 0), (1, 1), (2, 2)}}, []),
           ("lock", {(1, 1): GID["lock"]}, [])])
    write("too_many_nuts.tmx", "A nut wall whose nut count (12) is beyond the nine nut pictures.",
          2, 2, [("Move", 10), ("NutWallTag", 1)],
          [("back", every(2, 2), colours(1, 2, 3)),
           ("nut", {(0, 0): GID["nut"]}, [("is_spot", "true", "bool"), ("spot_number", 12)])])
    write("too_many_goals.tmx", "Five goals: the level screen has four goal slots, so the game refuses it.",
          2, 2, [("BubbleTag", 1), ("LockTag", 1), ("Move", 10), ("RedSquareTag", 1), ("WoodTag", 1),
                 ("YellowSquareTag", 1)],
          [("back", every(2, 2), colours(1, 2, 3))])


if __name__ == "__main__":
    main()
