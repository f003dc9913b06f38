#!/usr/bin/env python3
"""Offscreen screenshots of the game's screens, composed only of the built sheets and pictures, each image
placed the way the game places it: png1 images by the layout gate of design mode 0 on a 720 x 1280 screen,
children relative to their parents by canvas distance, pieces at cell centres. Labels that the game draws
from bitmap fonts are previewed in a TrueType font at the spots where the font corrections put them.

Usage: compose_screens.py --manifest DIR --resources DIR --out DIR
Writes screen_<name>.png for each screen and map_overview.png.
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetlib import gate  # noqa: E402
from assetlib import manifest as mf  # noqa: E402
from assetlib import sheet  # noqa: E402

W, H = gate.DESIGN_W, gate.DESIGN_H
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


class Frames:
    def __init__(self, res):
        self.res = res
        self.img, self.rec = {}, {}
        sd = os.path.join(res, "sheets")
        for f in sorted(os.listdir(sd)):
            if f.endswith(".plist"):
                frames, tex, _ = sheet.read(os.path.join(sd, f))
                texture = Image.open(os.path.join(sd, tex)).convert("RGBA")
                for n, fr in frames.items():
                    self.img[n] = sheet.frame_image(texture, fr)
                    self.rec[n] = (fr["src_w"] / 2 + fr["ox"], fr["src_h"] / 2 + fr["oy"])

    def png1(self, name):
        """Screen position (y down) of a png1 image on the 720 x 1280 screen."""
        return gate.canvas_to_screen(*self.rec[name])

    def rel(self, parent, parent_pos, name):
        """Position of `name` placed relative to `parent` standing at parent_pos (vv_gatePositionRelateTo)."""
        a, b = self.rec[parent], self.rec[name]
        return (parent_pos[0] + b[0] - a[0], parent_pos[1] - (b[1] - a[1]))


class Screen:
    def __init__(self, frames, w=W, h=H):
        self.f = frames
        self.im = Image.new("RGBA", (w, h), (0, 0, 0, 255))

    def put(self, name, pos=None, scale=1.0, anchor=(0.5, 0.5), alpha=1.0, rotate=0):
        img = self.f.img[name]
        if scale != 1.0:
            img = img.resize((max(1, int(img.size[0] * scale)), max(1, int(img.size[1] * scale))), Image.LANCZOS)
        if rotate:
            img = img.rotate(rotate, expand=True, resample=Image.BICUBIC)
        if alpha < 1.0:
            a = img.getchannel("A").point(lambda v: int(v * alpha))
            img = img.copy()
            img.putalpha(a)
        if pos is None:
            pos = self.f.png1(name)
        x = int(round(pos[0] - img.size[0] * anchor[0]))
        y = int(round(pos[1] - img.size[1] * (1 - anchor[1])))
        self.im.alpha_composite(img, (x, y)) if 0 <= x and 0 <= y and x + img.size[0] <= self.im.size[0] and \
            y + img.size[1] <= self.im.size[1] else self._clip_paste(img, x, y)
        return pos

    def _clip_paste(self, img, x, y):
        layer = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        layer.paste(img, (x, y), img)
        self.im = Image.alpha_composite(self.im, layer)

    def dim(self, alpha):
        self.im = Image.alpha_composite(self.im, Image.new("RGBA", self.im.size, (0, 0, 0, alpha)))

    def label(self, text, pos, size=30, colour=(255, 255, 255), offset=(0, 0)):
        """Preview of a bitmap-font label; offset is a font correction (x, y up)."""
        d = ImageDraw.Draw(self.im)
        font = ImageFont.truetype(FONT, size)
        x, y = pos[0] + offset[0], pos[1] - offset[1]
        d.text((x, y), text, font=font, fill=colour, anchor="mm", stroke_width=max(2, size // 10),
               stroke_fill=(60, 30, 40))

    def save(self, path):
        self.im.convert("RGB").save(path)


# ---- the screens ----------------------------------------------------------------------------------

BOARD = [
    "1122334455", "4455612233", "2X3344556W", "6611BB2233", "33V4T55L66", "1122S34455", "55663H1122", "2233445566",
    "4C55661122"]


def level_screen(f, stars=2, goals=3):
    s = Screen(f)
    s.put("p1-01.png")
    top = 280                        # 9 x 9 board at the visible centre, shrunk horizontally to 680 wide
    sx = (W - 40) / 720.0
    for r in range(9):
        for c in range(9):
            cx, cy = 20 + (c * 80 + 40) * sx, top + r * 80 + 40
            s.put("p9-02.png", (cx, cy), anchor=(0.5, 0.5))
    for r in range(9):
        for c in range(9):
            cx, cy = 20 + (c * 80 + 40) * sx, top + r * 80 + 40
            s.put("p9-01.png", (cx, cy))
    special = {"X": "p9-12.png", "W": "p9-03.png", "B": "p9-10.png", "V": "p9-13.png", "T": "p9-14.png", "L": "p9-09.png",
               "S": "p9-17.png", "H": "p11-03.png", "C": "p11-02-01.png"}
    for r in range(9):
        for c in range(9):
            ch = BOARD[r][c]
            cx, cy = 20 + (c * 80 + 40) * sx, top + r * 80 + 40
            name = special.get(ch, f"p10-0{ch}.png" if ch.isdigit() and ch != "0" else None)
            s.put(name, (cx, cy))
            if ch == "L":
                for n in (1, 2, 3, 4):
                    nx, ny = f.rec[f"p9-09-0{n}.png"]
                    s.put(f"p9-09-0{n}.png", (cx - 40 + nx, cy + 40 - ny))
            if ch == "C":
                s.label("7", (cx, cy + 6), 28)
            if (r, c) in ((0, 0), (0, 1)):
                s.put("p10-01-01.png", (cx, cy))
    s.put("p9-11.png", (20 + (4 * 80 + 40) * sx, top + 6 * 80 + 40))
    s.put("p9-04.png", (20 + (6 * 80 + 40) * sx, top + 1 * 80 + 40))
    p = s.put("p6-03.png")
    s.label("25", p, 40, offset=(0, -12))
    sp = s.put("p6-04.png")
    s.label("12400", sp, 30, offset=(-50, 40))
    for k in range(1, stars + 1):
        s.put(f"p6-0{k + 4}.png")
    icons = ["p10-03.png", "p9-03.png", "p9-10.png", "p9-05.png"][:goals]
    xs = {0: [], 1: [0.31 * W], 2: [0.26 * W, 0.26 * W + 100], 3: [0.31 * W, 0.31 * W + 80, 0.31 * W - 80],
          4: [0.44 * W - 60 * i for i in range(4)]}[goals]
    for i, (name, dx) in enumerate(zip(icons, xs)):
        pos = (p[0] - dx, p[1])
        s.put(name, pos, scale=0.72)
        if i == 0:
            s.put("p6-08.png", (pos[0], pos[1] + 22 + 10))
        else:
            s.label(str(12 + i * 5), (pos[0], pos[1] + 40 + 15 * 0.72), 26)
    s.put("p6-02.png")
    for k in range(1, 6):
        b = s.put(f"p7-0{k}-01.png" if k != 4 else "p7-04.png")
        if k != 4:
            s.label("3", b, 22, offset=(34, -34))
    return s


def goals_screen(f):
    s = level_screen(f, 0, 0)
    b = s.put("p6-01.png")
    for name, dx in (("p10-03.png", 80), ("p9-03.png", 0), ("p9-05.png", -80)):
        ip = (b[0] + dx, b[1])
        s.put(name, ip)
        s.label("20", (ip[0], ip[1] + 55), 28)
    return s


def menu_screen(f):
    s = Screen(f)
    for n in ("p1-01.png", "p1-02.png", "p1-03.png", "p1-04.png", "p1-05.png"):
        s.put(n)
    return s


def map_content(f, rows):
    h = mf.MAP_CONTENT_H
    s = Screen(f, W, h)
    heights = mf.MAP_PICTURE_H
    y = h
    for i, ph in zip((1, 2, 3), heights):
        pic = Image.open(os.path.join(f.res, f"p22-0{i}.png")).convert("RGBA")
        s.im.alpha_composite(pic, (0, y - pic.size[1]))
        y -= ph
    for n in range(1, 13):
        base = f"p23-{n:02d}.png"
        bpos = gate.canvas_to_map(*f.rec[base], h)
        s.put(base, bpos)
        for p in range(1, 4):
            part = f"p23-{n:02d}-{p:02d}.png"
            if part in f.img:
                ppos = f.rel(base, bpos, part)
                anchor = (0.5, 0.0) if "anchor-bottom" in rows[part].forms else (0.5, 0.5)
                s.put(part, ppos, anchor=anchor)
    y = h
    for i, ph in zip((4, 5, 6), heights):
        pic = Image.open(os.path.join(f.res, f"p22-0{i}.png")).convert("RGBA")
        s.im.alpha_composite(pic, (0, y - pic.size[1]))
        y -= ph
    for lv in range(1, 151):
        pos = gate.canvas_to_map(*f.rec[f"p24-{lv:02d}.png"], h)
        s.put("p21-05.png" if lv <= 12 else "p21-06.png", pos)
        s.label(str(lv), pos, 30 if lv < 100 else 26, offset=(0, 4))
        bar = (pos[0], pos[1] + 30 + 20)
        s.put("p21-07.png", bar)
        if lv <= 11:
            sw = f.img["p21-08.png"].size[0]
            for k, name in enumerate(("p21-08.png", "p21-09.png", "p21-10.png")[:(lv % 3) + 1]):
                s.put(name, (bar[0] + (k - 1) * sw, bar[1]))
    av = gate.canvas_to_map(*f.rec["p24-12.png"], h)
    s.put("p9-06.png", (av[0], av[1] - 0.3 * 80 - 20))
    return s


def map_screen(f, content, scroll_from_bottom=0):
    s = Screen(f)
    top = content.im.size[1] - H - scroll_from_bottom
    s.im.alpha_composite(content.im.crop((0, top, W, top + H)), (0, 0))
    for k in range(1, 5):
        pos = f.png1(f"p21-0{k}.png")
        s.put(f"p21-0{k}.png", (pos[0], pos[1] + 22), scale=0.78)
    for k, v in ((1, "120"), (2, "5/5"), (3, "50")):
        p = s.put(f"p3-0{k}.png")
        s.label(v, p, 28, offset=(-64, 0) if k == 2 else (14, 0))
        if k == 2:
            s.label("full", p, 24, offset=(22, 0))
    return s


SCREENS = {}


def screen(name):
    def deco(fn):
        SCREENS[name] = fn
        return fn
    return deco


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--only")
    a = ap.parse_args()
    global MANIFEST
    MANIFEST = a.manifest
    rows = mf.load(a.manifest)
    f = Frames(a.resources)
    os.makedirs(a.out, exist_ok=True)
    jobs = {"level": lambda: level_screen(f), "goals": lambda: goals_screen(f), "menu": lambda: menu_screen(f)}
    for name, fn in SCREENS.items():
        jobs[name] = (lambda fn_=fn: fn_(f))
    only = set(a.only.split(",")) if a.only else None
    for name, fn in jobs.items():
        if only and name not in only:
            continue
        fn().save(os.path.join(a.out, f"screen_{name}.png"))
    if not only or "map" in only:
        content = map_content(f, rows)
        map_screen(f, content).save(os.path.join(a.out, "screen_map.png"))
        map_screen(f, content, 2400).save(os.path.join(a.out, "screen_map_middle.png"))
        ov = content.im.resize((W // 3, mf.MAP_CONTENT_H // 3), Image.LANCZOS)
        ov.convert("RGB").save(os.path.join(a.out, "map_overview.png"))



# ---- popups and shops (registered into SCREENS; main() runs them all) ----------------------------------

def _popup_base(f, under=None):
    s = under if under is not None else level_screen(f)
    s.dim(128)
    return s


@screen("victory")
def victory(f):
    s = _popup_base(f)
    p = s.put("p2-02.png")
    s.put("p2-01.png", f.rel("p2-02.png", p, "p2-01.png"))
    rp = s.put("p2-03.png", f.rel("p2-02.png", p, "p2-03.png"))
    s.label("12", rp, 56, offset=(62, 0))
    tray = s.put("p2-09.png", f.rel("p2-02.png", p, "p2-09.png"))
    for k in (10, 11, 12):
        s.put(f"p2-{k}.png", f.rel("p2-02.png", p, f"p2-{k}.png"))
    s.put("p14-01.png", f.rel("p2-02.png", p, "p14-01.png"))
    b = s.put("p14-02.png", f.rel("p2-02.png", p, "p14-02.png"))
    w, h = f.img["p14-02.png"].size
    s.label("12400", (b[0] - w / 2 + 290, b[1] + h / 2 - 97), 30)
    s.label("6", (b[0] - w / 2 + 290, b[1] + h / 2 - 35), 30)
    for n in (3, 4, 5, 6):
        s.put(f"p14-0{n}.png", f.rel("p2-02.png", p, f"p14-0{n}.png"))
    del tray
    return s


@screen("booster_select")
def booster_select(f):
    s = Screen(f)
    s.im = map_screen(f, map_content(f, mf.load(MANIFEST))).im
    s.dim(128)
    p = s.put("p2-02.png")
    s.put("p2-01.png", f.rel("p2-02.png", p, "p2-01.png"))
    rp = s.put("p2-03.png", f.rel("p2-02.png", p, "p2-03.png"))
    s.label("12", rp, 56, offset=(62, 0))
    tray = s.put("p2-09.png")
    for k in (10, 11):
        s.put(f"p2-{k}.png", f.rel("p2-09.png", tray, f"p2-{k}.png"))
    s.put("p2-04.png")
    s.put("p2-05-01.png")
    s.label("2", f.png1("p2-05-01.png"), 24, offset=(46, -50))
    s.put("p2-06-02.png")
    s.put("p2-07-03.png")
    s.put("p2-08.png")
    return s


@screen("booster_buy")
def booster_buy(f):
    s = booster_select(f)
    s.dim(128)
    for n in ("p5-02.png", "p5-01.png", "p5-05.png", "p5-03.png"):
        s.put(n)
    s.label("10", f.png1("p5-03.png"), 32, offset=(20, 0))
    return s


@screen("failed")
def failed(f):
    s = _popup_base(f)
    s.dim(40)
    p = s.put("p2-02.png")
    rp = s.put("p2-03.png", f.rel("p2-02.png", p, "p2-03.png"))
    s.label("12", rp, 56, offset=(62, 0))
    s.put("p2-01.png", f.rel("p2-02.png", p, "p2-01.png"))
    for n in (1, 2, 3):
        s.put(f"p16-0{n}.png", f.rel("p2-02.png", p, f"p16-0{n}.png"))
    s.put("p16-04.png")
    return s


@screen("defeat")
def defeat(f):
    s = _popup_base(f)
    s.dim(40)
    p = s.put("p15-02.png")
    s.put("p15-05.png", f.rel("p15-02.png", p, "p15-05.png"))
    s.put("p15-01.png")
    s.put("p15-03.png")
    s.put("p15-04.png")
    s.label("8", f.png1("p15-04.png"), 32, offset=(96, 0))
    return s


@screen("lifeshop")
def lifeshop(f):
    s = Screen(f)
    s.im = map_screen(f, map_content(f, mf.load(MANIFEST))).im
    s.dim(128)
    for n in ("p15-02.png", "p15-01.png", "p18-01.png", "p18-03.png", "p18-02.png"):
        s.put(n)
    s.label("01:23", f.png1("p18-03.png"), 52, offset=(0, -18))
    x, y = f.png1("p18-02.png")
    s.label("20", (x + 100, y), 32, colour=(255, 0, 125))
    return s


@screen("goldshop")
def goldshop(f):
    s = Screen(f)
    s.im = map_screen(f, map_content(f, mf.load(MANIFEST))).im
    s.dim(128)
    p = s.put("p17-01.png")
    s.put("p2-01.png")
    s.put("p17-02.png")
    for n in range(3, 7):
        t = s.put(f"p17-0{n}.png", f.rel("p17-01.png", p, f"p17-0{n}.png"))
        w, h = f.img[f"p17-0{n}.png"].size
        s.label("FREE", t, 40)
        s.label(str((12, 32, 64, 108)[n - 3]), (t[0] - w / 2 - 0.2 * w, t[1] + h / 2 - 0.4 * h), 40, colour=(255, 255, 0))
    return s


@screen("signin")
def signin(f):
    s = Screen(f)
    s.im = map_screen(f, map_content(f, mf.load(MANIFEST))).im
    s.dim(128)
    s.put("p4-01.png")
    s.put("p2-01.png")
    for n in range(2, 9):
        name = f"p4-0{n}.png" if n <= 4 else f"p4-0{n}-01.png"
        t = s.put(name)
        s.label(str((n - 1) * 10) if n <= 4 else "??", t, 44, offset=(0, -50))
        if n <= 3:
            cw, ch = f.img["p4-09.png"].size
            s.put("p4-09.png", (t[0] + cw, t[1] + ch))
    return s


@screen("propshop")
def propshop(f):
    s = level_screen(f)
    s.dim(128)
    p = s.put("p8-02.png")
    for n in ("p8-01.png", "p8-07.png", "p8-03.png"):
        s.put(n, f.rel("p8-02.png", p, n))
    s.label("14", f.rel("p8-02.png", p, "p8-03.png"), 32, offset=(20, 0))
    d = s.put("p3-03.png")
    s.label("50", d, 28, offset=(14, 0))
    return s


@screen("pause")
def pause(f):
    s = level_screen(f)
    p = s.put("p12-02.png")
    for n in ("p12-01.png", "p12-03.png", "p12-04.png", "p12-05.png", "p12-06.png", "p12-07.png", "p12-08.png"):
        s.put(n, f.rel("p12-02.png", p, n))
    return s


@screen("tips")
def tips(f):
    s = Screen(f)
    s.put("p1-01.png")
    s.put("p20-02.png")
    return s


@screen("help")
def help_screen(f):
    s = Screen(f)
    s.put("p1-01.png")
    s.put("p19-01.png")
    s.put("p19-02.png")
    return s


@screen("guide")
def guide(f):
    s = level_screen(f)
    s.dim(128)
    s.put("p25-01.png", (W / 2, H - 0.25 * H))
    s.put("p25-08.png", (20 + (2 * 80 + 40) * (680 / 720.0), 280 + 3 * 80 + 40), anchor=(0, 1))
    return s


@screen("explain")
def explain(f):
    s = level_screen(f)
    s.dim(130)
    pic = "p25-05-03.png"
    h = f.img[pic].size[1]
    c = s.put(pic, (W / 2, H / 2 - h))
    s.put("p25-09.png", (c[0], c[1] + h / 2))
    s.put("p9-23.png", (610 - 0, 140 + 60), rotate=180)
    return s


MANIFEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "manifest")


if __name__ == "__main__":
    main()
