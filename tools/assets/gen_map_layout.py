#!/usr/bin/env python3
"""Writes resources/manifest/map.tsv: the 150 level positions "p24-NN.png" along a winding path and the
12 decoration groups "p23-NN.png" with their parts, in scroll-content coordinates (y down from the top of
the 6010-tall map). Run it again after changing the path or the groups here; the map pictures read the
positions back from the manifest, so the painted road always passes under the buttons.
Usage: gen_map_layout.py > resources/manifest/map.tsv
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib.manifest import MAP_CONTENT_H  # noqa: E402

LEVELS = 150
ROW_GAP = 240          # vertical distance between two runs of the path
RUN_X = (180, 540)     # x range of the straight runs; the turns bulge 120 further out
FIRST_Y_UP = 280       # level 1 height above the bottom of the map
RUNS = 23


def path_points(step=4.0):
    """Dense polyline of the path (x, y_up) from level 1 upwards."""
    pts = []
    r = ROW_GAP / 2
    for i in range(RUNS):
        y = FIRST_Y_UP + i * ROW_GAP
        x0, x1 = RUN_X if i % 2 == 0 else RUN_X[::-1]
        n = int(abs(x1 - x0) / step)
        for k in range(n):
            t = k / n
            pts.append((x0 + (x1 - x0) * t, y + 14 * math.sin(t * math.pi * 2)))
        if i == RUNS - 1:
            pts.append((x1, y))
            break
        cx, cy = x1, y + r
        n = int(math.pi * r / step)
        for k in range(n):
            a = -math.pi / 2 + math.pi * k / n
            pts.append((cx + (r * math.cos(a) if i % 2 == 0 else -r * math.cos(a)), cy + r * math.sin(a)))
    return pts


def level_points():
    pts = path_points()
    acc = [0.0]
    for a, b in zip(pts, pts[1:]):
        acc.append(acc[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    total = acc[-1]
    out, j = [], 0
    for k in range(LEVELS):
        s = total * k / (LEVELS - 1)
        while j < len(acc) - 2 and acc[j + 1] < s:
            j += 1
        t = (s - acc[j]) / max(1e-9, acc[j + 1] - acc[j])
        a, b = pts[j], pts[j + 1]
        out.append((round(a[0] + (b[0] - a[0]) * t), round(a[1] + (b[1] - a[1]) * t)))
    return out


# group: (base w, h, theme, [(dx, dy, w, h, part theme)]) with dx, dy of the part's box centre from the
# base's centre (y down). Parts that sway are anchored at their bottom middle by the game.
GROUPS = [
    (240, 90, "mound", [(-70, -52, 74, 74, "sunflower"), (20, -50, 36, 72, "tulip"), (70, -44, 36, 64, "tulip")]),
    (150, 130, "mushroom house", [(-96, -20, 90, 140, "tree"), (70, -70, 56, 56, "lantern")]),
    (240, 100, "pond", [(-90, -40, 30, 90, "reed"), (-64, -30, 30, 76, "reed"), (96, -34, 30, 84, "reed")]),
    (220, 90, "rocks", [(-60, -70, 70, 120, "pine"), (40, -76, 80, 136, "pine")]),
    (220, 100, "cloud", [(70, -40, 96, 96, "sun")]),
    (250, 80, "flowers", [(-70, -70, 44, 38, "butterfly"), (10, -90, 44, 38, "butterfly"), (90, -60, 44, 38, "butterfly")]),
    (220, 90, "candy hill", [(-70, -60, 56, 100, "lollipop"), (0, -76, 60, 120, "lollipop"), (74, -56, 52, 96, "lollipop")]),
    (170, 150, "castle", [(-62, -104, 40, 50, "flag"), (0, -124, 40, 50, "flag"), (62, -104, 40, 50, "flag")]),
    (150, 110, "tent", [(-100, -36, 90, 150, "palm"), (100, -30, 80, 136, "palm")]),
    (110, 120, "signpost", [(26, -76, 56, 44, "flag")]),
    (120, 150, "windmill", [(-84, 40, 40, 64, "tulip"), (84, 44, 40, 60, "tulip")]),
    (230, 160, "big castle", [(-84, -110, 44, 54, "flag"), (0, -134, 44, 54, "flag"), (84, -110, 44, 54, "flag")]),
]
PULSE = {(0, 0), (1, 1), (4, 0)}
BANDS = [1, 2, 4, 6, 8, 10, 11, 13, 15, 17, 19, 20]  # band i lies between path runs i and i + 1


def main():
    print("# Level map scroll content, written by tools/assets/gen_map_layout.py (edit there, then re-run).")
    print("# map: x, y of the box centre in the scroll content (y down from the top of the 6010-tall map).")
    print("# anchor-bottom: the game anchors the part at its bottom middle, so its bottom is recorded.")
    for k, (x, y_up) in enumerate(level_points(), 1):
        print("\t".join(map(str, [f"p24-{k:02d}.png", "frame", "map", "map", x, MAP_CONTENT_H - y_up, 4, 4,
                                  "png1 notrim", f"position of the level {k} button", "PageMap:createLv"])))
    for n, (band, (bw, bh, theme, parts)) in enumerate(zip(BANDS, GROUPS), 1):
        y_up = FIRST_Y_UP + band * ROW_GAP + ROW_GAP / 2
        x = 250 if band % 2 == 0 else 470
        by = MAP_CONTENT_H - y_up
        print("\t".join(map(str, [f"p23-{n:02d}.png", "frame", "map", "map", x, int(by), bw, bh, "png1",
                                  f"decoration {n}: {theme}", "PageMap:decorations"])))
        for p, (dx, dy, w, h, pt) in enumerate(parts, 1):
            g, pi = n - 1, p - 1
            anim = "pulse" if (g, pi) in PULSE else ("drift" if g == 5 else "sway")
            forms = "png1 anchor-bottom" if anim == "sway" else "png1"
            print("\t".join(map(str, [f"p23-{n:02d}-{p:02d}.png", "frame", "map", f"rel:p23-{n:02d}.png",
                                      x + dx, int(by) + dy, w, h, forms, f"decoration {n} part {p}: {pt} ({anim})",
                                      "PageMap:decorations"])))


if __name__ == "__main__":
    main()
