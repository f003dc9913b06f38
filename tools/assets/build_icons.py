#!/usr/bin/env python3
"""Draws the game's application icon at the hicolor theme's sizes from the board art (four pieces).

Usage: build_icons.py --art DIR --out DIR
Writes OUT/hicolor/<N>x<N>/apps/tilepop.png for N in 16 22 24 32 48 64 128 256: four pieces in a 2 x 2
square on a rounded cream tile, drawn by the art's own piece function at each size (no down-scaling of
one big picture, so the small sizes stay sharp).
Depends on: python3-cairo, python3-pil (through assetlib).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib import registry  # noqa: E402
from assetlib.draw import CREAM, INK, Canvas  # noqa: E402
from PIL import Image  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
PIECE_BOX = 80          # the board art's cell
ICON_COLOURS = (1, 2, 4, 5)  # top left, top right, bottom left, bottom right


def draw_icon(size, art):
    """The icon of size x size pixels, as a PIL image."""
    cv = Canvas(size, size)
    box = 2 * PIECE_BOX + 16
    scale = size / box
    cv.ctx.scale(scale, scale)
    cv.shape(lambda ctx: ctx.rrect(1, 1, box - 2, box - 2, 30), cv.vgrad(0, box, [(0, CREAM[0]), (1, CREAM[1])]),
             INK, 2)
    cv.ctx.identity_matrix()  # the pieces are pasted in pixels
    for index, colour in enumerate(ICON_COLOURS):
        piece = piece_canvas(scale)
        art[f"p10-0{colour}.png"](piece, None)
        cv.paste(surface_image(piece.surface), round((8 + (index % 2) * PIECE_BOX) * scale),
                 round((8 + (index // 2) * PIECE_BOX) * scale))
    return cv.image()


def surface_image(surface):
    surface.flush()
    size = (surface.get_width(), surface.get_height())
    return Image.frombuffer("RGBA", size, bytes(surface.get_data()), "raw", "BGRa", surface.get_stride(), 1).copy()


def piece_canvas(scale):
    """A canvas that the art sees as one 80 x 80 cell but that holds scale times as many pixels."""
    pixels = max(1, round(PIECE_BOX * scale))
    cv = Canvas(pixels, pixels)
    cv.w = cv.h = PIECE_BOX
    cv.ctx.scale(pixels / PIECE_BOX, pixels / PIECE_BOX)
    return cv


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    art = registry.load_art(args.art)
    for size in SIZES:
        folder = os.path.join(args.out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        draw_icon(size, art).save(os.path.join(folder, "tilepop.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
