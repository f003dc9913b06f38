#!/usr/bin/env python3
"""Contact sheet for review: every frame of every sheet (and every stand-alone picture, shrunk) with its name.

Usage: contact_sheet.py --resources DIR --out FILE.png
Frames are shown upright on a light checkerboard, grouped by sheet, sorted by name.
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib import sheet  # noqa: E402

CELL = 150
COLS = 12
LABEL = 28


def font(size):
    for p in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"):
        if os.path.exists(p):
            return ImageFont.truetype(p, size)
    return ImageFont.load_default()


def checker(w, h):
    im = Image.new("RGBA", (w, h), (236, 236, 242, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, h, 12):
        for x in range((y // 12) % 2 * 12, w, 24):
            d.rectangle((x, y, x + 11, y + 11), fill=(222, 222, 230, 255))
    return im


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--resources", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    groups = []
    sd = os.path.join(a.resources, "sheets")
    for f in sorted(os.listdir(sd)):
        if f.endswith(".plist"):
            frames, tex, _ = sheet.read(os.path.join(sd, f))
            texture = Image.open(os.path.join(sd, tex)).convert("RGBA")
            groups.append((f[:-6], [(n, sheet.frame_image(texture, frames[n])) for n in sorted(frames)]))
    pics = []
    for base, _, files in os.walk(a.resources):
        for f in sorted(files):
            rel = os.path.relpath(os.path.join(base, f), a.resources)
            if f.endswith(".png") and not rel.startswith("sheets"):
                pics.append((rel, Image.open(os.path.join(base, f)).convert("RGBA")))
    if pics:
        groups.append(("pictures", pics))
    f_label, f_title = font(11), font(22)
    height = 0
    for _, items in groups:
        height += 40 + ((len(items) + COLS - 1) // COLS) * (CELL + LABEL)
    out = Image.new("RGBA", (COLS * CELL, height), (255, 255, 255, 255))
    d = ImageDraw.Draw(out)
    y = 0
    for title, items in groups:
        d.text((8, y + 8), f"{title} ({len(items)})", font=f_title, fill=(40, 40, 60, 255))
        y += 40
        for i, (name, img) in enumerate(items):
            x0, y0 = (i % COLS) * CELL, y + (i // COLS) * (CELL + LABEL)
            bg = checker(CELL - 6, CELL - 6)
            im = img.copy()
            im.thumbnail((CELL - 10, CELL - 10))
            bg.alpha_composite(im, ((CELL - 6 - im.size[0]) // 2, (CELL - 6 - im.size[1]) // 2))
            out.paste(bg, (x0 + 3, y0 + 3))
            d.text((x0 + 4, y0 + CELL), name, font=f_label, fill=(30, 30, 30, 255))
            d.text((x0 + 4, y0 + CELL + 13), f"{img.size[0]}x{img.size[1]}", font=f_label, fill=(120, 120, 120, 255))
        y += ((len(items) + COLS - 1) // COLS) * (CELL + LABEL)
    out.convert("RGB").save(a.out)


if __name__ == "__main__":
    main()
