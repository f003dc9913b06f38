#!/usr/bin/env python3
"""Self-test of the level generator: the cell tokens, pattern overlays (holes, covers), the layers and
properties written to TMX, and that the shipped data gives the same bytes on every run.
Run: python3 -B tools/assets/levels_test.py
"""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(ROOT, "resources", "levels", "levels.json")
TILESET = os.path.join(ROOT, "resources", "levels", "tilepop.tsx")

from levels import LevelError, tile_gids, tmx_text  # noqa: E402
from levels_board import BoardError, board_text, level_board, parse_board  # noqa: E402


class TileSet(unittest.TestCase):
    def test_every_image_slot_is_a_tile_with_a_kind(self):
        # A slot of the image without a tile would be a blank tile a designer can paint by mistake.
        import xml.etree.ElementTree as ET
        root = ET.parse(TILESET).getroot()
        image, size = root.find("image"), int(root.get("tilewidth"))
        slots = (int(image.get("width")) // size) * (int(image.get("height")) // size)
        tiles = root.findall("tile")
        self.assertEqual(slots, int(root.get("tilecount")))
        self.assertEqual(sorted(int(t.get("id")) for t in tiles), list(range(slots)))
        for tile in tiles:
            names = {p.get("name") for p in tile.iter("property")}
            self.assertIn("Kind", names, tile.get("id"))


class Tokens(unittest.TestCase):
    def test_every_token_reads_back(self):
        rows = [". o _ W I N 3 S2 C6", "T4 o+L 5+B S1+L o+B o o o o"]
        self.assertEqual(board_text(parse_board(rows, "t")), rows)

    def test_faulty_tokens_and_shapes_are_named(self):
        for rows in (["o X"], ["o 7"], ["+L o"], ["o o", "o"], ["o"] * 10):
            with self.assertRaises(BoardError, msg=rows):
                parse_board(rows, "t")


class Overlays(unittest.TestCase):
    SHAPES = {"s": ["###", "#.#", "###"]}
    PATTERNS = {"p": ["aaa", "aba", "aaa"], "q": ["a..", "...", "..."]}

    def board(self, layers, **extra):
        return board_text(level_board(dict(level=1, shape="s", layers=layers, **extra), self.SHAPES, self.PATTERNS))

    def test_holes_stay_holes_and_covers_go_over_pieces_only(self):
        self.assertEqual(self.board([{"pattern": "q", "a": "W"}, {"pattern": "p", "a": "+L", "b": "W"}]),
                         ["W o+L o+L", "o+L . o+L", "o+L o+L o+L"])

    def test_an_obstacle_takes_the_cover_away_and_mirror_flips(self):
        self.assertEqual(self.board([{"pattern": "p", "a": "+B", "b": "I"}, {"pattern": "q", "a": "N"}], mirror=True),
                         ["o+B o+B N", "o+B . o+B", "o+B o+B o+B"])

    def test_unknown_pattern_letter_or_shape(self):
        with self.assertRaises(BoardError):
            self.board([{"pattern": "p", "a": "W"}])  # 'b' has no token
        with self.assertRaises(BoardError):
            level_board({"level": 2, "shape": "nope"}, self.SHAPES, self.PATTERNS)


class TmxText(unittest.TestCase):
    def test_layers_switched_on_by_settings_and_properties(self):
        level = {"level": 3, "mode": "Time", "limit": 60, "colours": [2, 5, 6], "goals": {"blue": 4, "nut": 1},
                 "nuts": 2, "countdown": {"new": 9, "start": 7}, "ice_grows": True}
        text = tmx_text(level, parse_board(["o N", ". S4+L"], "t"), tile_gids(TILESET))
        for expected in ('width="2" height="2"', '<property name="Time" type="int" value="60"/>',
                         '<property name="BludeSquareTag" type="int" value="4"/>',
                         '<property name="NutWallTag" type="int" value="1"/>',
                         '<property name="piece3" type="int" value="6"/>',
                         '<property name="is_spot" type="bool" value="true"/>',
                         '<property name="spot_number" type="int" value="2"/>',
                         '<property name="NewStep" type="int" value="9"/>',
                         '<property name="OverPlusmStep" type="int" value="7"/>',
                         'name="IceBlockLayer"', 'name="LockLayer"'):
            self.assertIn(expected, text)
        self.assertNotIn("WoodLayer", text)   # layers without tiles are left out
        self.assertNotIn('"Move"', text)

    def test_unknown_goal_or_mode(self):
        gids = tile_gids(TILESET)
        with self.assertRaises(LevelError):
            tmx_text({"level": 1, "mode": "Move", "limit": 5, "colours": [1, 2, 3], "goals": {"gold": 1}},
                     parse_board(["o"], "t"), gids)
        with self.assertRaises(LevelError):
            tmx_text({"level": 1, "mode": "Steps", "limit": 5, "colours": [1, 2, 3], "goals": {}},
                     parse_board(["o"], "t"), gids)


class ShippedData(unittest.TestCase):
    def test_the_data_gives_the_same_files_every_time(self):
        with tempfile.TemporaryDirectory() as one, tempfile.TemporaryDirectory() as two:
            for out in (one, two):
                subprocess.run([sys.executable, "-B", os.path.join(HERE, "levels.py"), "--data", DATA,
                                "--tileset", TILESET, "--out", out], check=True)
            names = sorted(os.listdir(one))
            self.assertEqual(len(names), 151)
            _, mismatch, errors = filecmp.cmpfiles(one, two, names, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))


if __name__ == "__main__":
    unittest.main()
