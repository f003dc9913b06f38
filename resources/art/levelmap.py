"""Level map art: the three background pictures with the three road overlays painted through the level
positions of the manifest, the decoration groups, level buttons, star bar, menu buttons and end banner.

The road follows the p24 positions read from ../manifest, so moving a level there moves the road with it.
"""
import math
import os

from _common import (INK, PALETTE, PIECES, art, badge, darken, draw_symbol, icon_lock, icon_star, lighten, mix, prng,
                     ribbon, round_button)
from assetlib import manifest as mf

ROWS = mf.load(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "manifest"))
CONTENT_H = mf.MAP_CONTENT_H
# top of each picture in content coordinates (y down): p22-03 is the top picture
TOPS = {1: CONTENT_H - mf.MAP_PICTURE_H[0], 2: CONTENT_H - mf.MAP_PICTURE_H[0] - mf.MAP_PICTURE_H[1], 3: 0}
LEVELS = [(ROWS[f"p24-{k:02d}.png"].x, ROWS[f"p24-{k:02d}.png"].y) for k in range(1, 151)]

# ground colours from the bottom of the map (meadow) through the candy hills to the snowy sky land
GROUND = [(0, (120, 206, 90)), (0.3, (150, 214, 96)), (0.42, (246, 190, 150)), (0.62, (240, 160, 190)),
          (0.74, (180, 200, 250)), (1.0, (214, 226, 255))]


def ground(y_down):
    t = 1 - y_down / CONTENT_H
    for (t0, c0), (t1, c1) in zip(GROUND, GROUND[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return GROUND[-1][1]


def _ground_fill(cv, top):
    g = cv.vgrad(0, cv.h, [(i / 20.0, ground(top + cv.h * i / 20.0)) for i in range(21)])
    cv.ctx.rectangle(0, 0, cv.w, cv.h)
    cv.fill(g)


def _hills(cv, top, seed):
    """Rolling hills in bands, each a little darker than the ground behind; kept inside the picture."""
    rnd = prng(seed)
    c = cv.ctx
    for band in range(9):
        y = 120 + band * 220 + rnd() * 60
        col = darken(ground(top + y), 0.06 + 0.03 * (band % 2))
        c.move_to(0, y + 80)
        x = 0
        while x < cv.w:
            w = 160 + rnd() * 200
            hgt = 40 + rnd() * 70
            c.curve_to(x + w * 0.25, y - hgt, x + w * 0.75, y - hgt, x + w, y + rnd() * 20)
            x += w
        c.line_to(cv.w, y + 200)
        c.line_to(0, y + 200)
        c.close_path()
        cv.fill(col + (150,))


def _scatter(cv, top, seed, kind):
    rnd = prng(seed)
    for _ in range(90):
        x, y = rnd() * cv.w, 30 + rnd() * (cv.h - 60)
        if kind == "meadow":
            if rnd() < 0.5:
                cols = [(255, 255, 255), (255, 230, 80), (255, 140, 180), (190, 150, 255)]
                col = cols[int(rnd() * 4)]
                for k in range(5):
                    a = k * 2 * math.pi / 5
                    cv.circle(x + math.cos(a) * 5, y + math.sin(a) * 5, 4)
                cv.fill(col + (230,))
                cv.circle(x, y, 3)
                cv.fill((255, 200, 40))
            else:
                c = cv.ctx
                for dx in (-6, 0, 6):
                    c.move_to(x + dx * 0.5, y + 8)
                    c.line_to(x + dx, y - 6 - abs(dx) * 0.3)
                cv.stroke(darken(ground(top + y), 0.25) + (200,), 2.5)
        elif kind == "candy":
            col = [(255, 255, 255), (255, 120, 170), (255, 210, 80), (140, 220, 255)][int(rnd() * 4)]
            cv.circle(x, y, 3 + rnd() * 4)
            cv.fill(col + (200,))
        else:
            r = 2 + rnd() * 4
            cv.star(x, y, r * 1.4, r * 0.4, 4)
            cv.fill((255, 255, 255, 210))


def _clouds(cv, seed, n=6, alpha=200):
    rnd = prng(seed)
    for _ in range(n):
        x, y, s = rnd() * cv.w, 80 + rnd() * (cv.h - 160), 40 + rnd() * 40
        def p(c, x=x, y=y, s=s):
            c.ellipse(x, y, s * 1.3, s * 0.55)
            c.circle(x - s * 0.5, y - s * 0.25, s * 0.5)
            c.circle(x + s * 0.3, y - s * 0.4, s * 0.62)
        cv.shape(p, (255, 255, 255, alpha), shadow=(0, 6, 8, 40))


def _pond(cv, x, y, rx, ry):
    cv.shape(lambda c: c.ellipse(x, y, rx, ry), cv.vgrad(y - ry, y + ry, [(0, (120, 210, 255)), (1, (40, 140, 220))]),
             (40, 110, 60), 3, inner=((255, 255, 255, 120), 6))
    cv.shape(lambda c: c.ellipse(x - rx * 0.3, y - ry * 0.3, rx * 0.3, ry * 0.15), (255, 255, 255, 120))


def _clear_of_road(x, y, margin):
    return all((x - rx) ** 2 + (y - ry) ** 2 > margin * margin for rx, ry in ROAD[::3])


def _scenery(cv, top, kind, seed):
    """Trees, bushes and candy along the sides and between the runs, kept clear of the road."""
    rnd = prng(seed)
    placed = 0
    for _ in range(400):
        if placed >= 34:
            break
        x = rnd() * cv.w
        y = 60 + rnd() * (cv.h - 120)
        s = 0.7 + rnd() * 0.6
        if not _clear_of_road(x, y + top, 70 + 40 * s):
            continue
        placed += 1
        w, h = int(70 * s), int(100 * s)
        sub = cv.sub(w, h)
        if kind == "meadow":
            _tree(sub, w, h) if rnd() < 0.6 else _tree(sub, w, h, pine=True)
        elif kind == "candy":
            _tree(sub, w, h, lolly=True) if rnd() < 0.6 else _tree(sub, w, h, palm=True)
        else:
            _tree(sub, w, h, pine=True)
            sub.ctx.set_operator(__import__("cairo").OPERATOR_ATOP)
            sub.ctx.rectangle(0, 0, w, h * 0.45)
            sub.fill((255, 255, 255, 150))
        cv.soft_shadow(lambda c, a=x, b=y, r=w: c.ellipse(a, b + h / 2 - 4, r * 0.4, 8), 0, 0, 3, 70)
        cv.paste(sub.image(), int(x - w / 2), int(y - h / 2))


def background(cv, picture):
    top = TOPS[picture]
    _ground_fill(cv, top)
    _hills(cv, top, 11 + picture)
    kind = {1: "meadow", 2: "candy", 3: "sky"}[picture]
    _scatter(cv, top, 31 + picture, kind)
    _scenery(cv, top, kind, 51 + picture)
    if picture == 1:
        _pond(cv, 620, 1500, 110, 48)
        _pond(cv, 90, 720, 80, 36)
    if picture == 3:
        _clouds(cv, 5, 9, 230)
    if picture == 2:
        _clouds(cv, 9, 3, 170)


for _p in (1, 2, 3):
    art(f"p22-0{_p}.png")(lambda cv, row, p=_p: background(cv, p))


def _road_points():
    """Smooth curve through the level positions (Catmull-Rom), with a lead-in below level 1."""
    pts = [(LEVELS[0][0] - 200, LEVELS[0][1] + 120)] + LEVELS + [(LEVELS[-1][0] + 120, LEVELS[-1][1] - 160)]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(12):
            t = k / 12.0
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in (0, 1)))
    out.append(pts[-2])
    return out


ROAD = _road_points()


def road(cv, picture):
    top = TOPS[picture]
    c = cv.ctx
    pts = [(x, y - top) for x, y in ROAD]

    def path(cc):
        cc.ctx.move_to(*pts[0])
        for p in pts[1:]:
            cc.ctx.line_to(*p)
    path(cv)
    cv.stroke((60, 40, 30, 60), 64)
    path(cv)
    cv.stroke(INK, 54)
    path(cv)
    cv.stroke((255, 236, 196), 46)
    path(cv)
    cv.stroke((240, 206, 150), 30)
    c.set_dash([14, 22])
    path(cv)
    cv.stroke((255, 255, 255, 220), 6)
    c.set_dash([])


for _p in (1, 2, 3):
    art(f"p22-0{_p + 3}.png")(lambda cv, row, p=_p: road(cv, p))


# ---- level buttons and stars ------------------------------------------------------------------------
def level_button(cv, locked):
    colour = "grey" if locked else "orange"
    light, base, dark = PALETTE[colour]
    cv.shape(lambda c: c.circle(50, 54, 40), darken(dark, 0.2), INK, 2)
    cv.shape(lambda c: c.circle(50, 48, 40), cv.rgrad(50, 34, 2, 50, [(0, light), (0.6, base), (1, dark)]), INK, 2,
             gloss=0.5, inner=(lighten(light, 0.4) + (160,), 3), shadow=(0, 6, 4, 90))
    cv.shape(lambda c: c.circle(50, 48, 28), (255, 255, 255, 40))
    if locked:
        badge(cv, 80, 78, 15, "grey")
        icon_lock(cv, 80, 78, 10)


art("p21-05.png")(lambda cv, row: level_button(cv, False))
art("p21-06.png")(lambda cv, row: level_button(cv, True))


@art("p21-07.png")
def star_bar(cv, row):
    cv.shape(lambda c: c.rrect(4, 4, 104, 30, 15), (70, 40, 90, 200), (255, 255, 255, 200), 1.2)
    for dx in (-34, 0, 34):
        cv.shape(lambda c, d=dx: c.star(56 + d, 20, 13, 6, smooth=1.5), (40, 20, 50, 170))


for _k in (8, 9, 10):
    art(f"p21-{_k:02d}.png")(lambda cv, row: icon_star(cv, 17, 17, 15))


def _icon_home(cv, x, y, s):
    cv.shape(lambda c: c.poly([(x - s, y), (x, y - s), (x + s, y), (x + s * 0.7, y), (x + s * 0.7, y + s * 0.8),
                               (x - s * 0.7, y + s * 0.8), (x - s * 0.7, y)], 3), (255, 255, 255), INK, 2.5)
    cv.shape(lambda c: c.rrect(x - s * 0.2, y + s * 0.25, s * 0.4, s * 0.55, 2), (255, 170, 60), INK, 1.5)


def _icon_share(cv, x, y, s):
    pts = [(x + s * 0.6, y - s * 0.6), (x - s * 0.6, y), (x + s * 0.6, y + s * 0.6)]
    c = cv.ctx
    for col, wdt in ((INK, s * 0.34), ((255, 255, 255), s * 0.16)):
        c.move_to(*pts[0])
        c.line_to(*pts[1])
        c.line_to(*pts[2])
        cv.stroke(col, wdt)
    for px, py in pts:
        cv.shape(lambda cc, a=px, b=py: cc.circle(a, b, s * 0.3), (255, 255, 255), INK, 2.5)


def _icon_more(cv, x, y, s):
    for dx in (-1, 1):
        for dy in (-1, 1):
            cv.shape(lambda c, a=dx, b=dy: c.rrect(x + a * s * 0.45 - s * 0.35, y + b * s * 0.45 - s * 0.35, s * 0.7, s * 0.7, 5),
                     (255, 255, 255), INK, 2.5)


def _icon_help(cv, x, y, s):
    cv.text("?", x, y, s * 2.1, width=4)


MENU_ICONS = {"home": _icon_home, "share": _icon_share, "more": _icon_more, "help": _icon_help}
for _k, (_ic, _col) in enumerate((("home", "orange"), ("share", "blue"), ("more", "purple"), ("help", "green")), 1):
    art(f"p21-0{_k}.png")(lambda cv, row, i=_ic, col=_col: round_button(cv, col, MENU_ICONS[i]))


@art("p21-12.png")
def end_banner(cv, row):
    c = cv.ctx
    for i in range(18):
        a = i * math.pi / 9
        c.move_to(320, 150)
        c.arc(320, 150, 320, a, a + math.pi / 18)
        c.close_path()
    cv.fill(cv.rgrad(320, 150, 30, 300, [(0, (255, 250, 190, 240)), (1, (255, 200, 80, 0))]))
    ribbon(cv, None, 320, 170, 520, 120, "pink")
    cv.text("ALL LEVELS DONE!", 320, 168, 58, max_w=490)
    for x, y, s in ((200, 70, 34), (320, 50, 46), (440, 70, 34)):
        icon_star(cv, x, y, s)
    cv.text("You are a star!", 320, 268, 34, fill=(255, 240, 150))


# ---- decorations ----------------------------------------------------------------------------------
def _theme(row):
    return row.purpose.split(":", 1)[1].split("(")[0].strip()


def _tree(cv, w, h, pine=False, palm=False, lolly=False):
    cx = w / 2
    trunk = (150, 96, 50)
    cv.shape(lambda c: c.rrect(cx - w * 0.08, h * 0.45, w * 0.16, h * 0.52, 3), trunk, INK, 1.5)
    if pine:
        for k in range(3):
            y0 = h * (0.08 + k * 0.2)
            cv.shape(lambda c, y=y0, kk=k: c.poly([(cx, y), (cx + w * (0.3 + kk * 0.1), y + h * 0.3),
                                                   (cx - w * (0.3 + kk * 0.1), y + h * 0.3)], 4),
                     cv.vgrad(y0, y0 + h * 0.3, [(0, (90, 200, 110)), (1, (30, 120, 70))]), INK, 1.5)
    elif palm:
        for a in (-2.6, -2.0, -1.2, -0.5):
            c = cv.ctx
            c.move_to(cx, h * 0.32)
            c.curve_to(cx + math.cos(a) * w * 0.3, h * 0.32 + math.sin(a) * h * 0.25, cx + math.cos(a) * w * 0.45,
                       h * 0.32 + math.sin(a) * h * 0.05, cx + math.cos(a) * w * 0.5, h * 0.42)
            cv.stroke(INK, 12)
            c.move_to(cx, h * 0.32)
            c.curve_to(cx + math.cos(a) * w * 0.3, h * 0.32 + math.sin(a) * h * 0.25, cx + math.cos(a) * w * 0.45,
                       h * 0.32 + math.sin(a) * h * 0.05, cx + math.cos(a) * w * 0.5, h * 0.42)
            cv.stroke((70, 190, 80), 8)
    elif lolly:
        cols = [(255, 90, 150), (255, 255, 255)]
        r = w * 0.42
        cv.shape(lambda c: c.circle(cx, r + 3, r), cols[0], INK, 1.5)
        c = cv.ctx
        c.save()
        cv.circle(cx, r + 3, r)
        c.clip()
        for k in range(6):
            c.new_sub_path()
            c.arc(cx, r + 3, r * (0.2 + k * 0.16), 0, math.pi * 1.4)
        cv.stroke((255, 255, 255, 220), 3)
        c.restore()
    else:
        def crown(c):
            c.circle(cx, h * 0.3, w * 0.36)
            c.circle(cx - w * 0.24, h * 0.42, w * 0.26)
            c.circle(cx + w * 0.24, h * 0.42, w * 0.26)
        cv.shape(crown, cv.vgrad(0, h * 0.7, [(0, (130, 220, 100)), (1, (40, 140, 60))]), INK, 1.5, gloss=0.3)


def _flower(cv, w, h, kind):
    cx = w / 2
    c = cv.ctx
    c.move_to(cx, h)
    c.line_to(cx, h * 0.4)
    cv.stroke(INK, 6)
    c.move_to(cx, h)
    c.line_to(cx, h * 0.4)
    cv.stroke((60, 160, 60), 3.5)
    cv.shape(lambda cc: cc.leaf(cx + w * 0.22, h * 0.72, w * 0.2), (80, 190, 70), INK, 1)
    if kind == "tulip":
        cv.shape(lambda cc: cc.poly([(cx - w * 0.32, h * 0.1), (cx - w * 0.12, h * 0.22), (cx, h * 0.05), (cx + w * 0.12, h * 0.22),
                                     (cx + w * 0.32, h * 0.1), (cx + w * 0.3, h * 0.36), (cx, h * 0.45), (cx - w * 0.3, h * 0.36)], 3),
                 (255, 90, 130), INK, 1.2, gloss=0.4)
    elif kind == "reed":
        cv.shape(lambda cc: cc.ellipse(cx, h * 0.28, w * 0.17, h * 0.18), (150, 90, 50), INK, 1.2)
    else:   # sunflower
        for k in range(12):
            a = k * math.pi / 6
            cv.shape(lambda cc, aa=a: cc.ellipse(cx + math.cos(aa) * w * 0.26, h * 0.32 + math.sin(aa) * w * 0.26, w * 0.14, w * 0.14),
                     (255, 210, 40), INK, 1)
        cv.shape(lambda cc: cc.circle(cx, h * 0.32, w * 0.2), (150, 90, 40), INK, 1.2)


def _flag(cv, w, h):
    c = cv.ctx
    c.move_to(6, h)
    c.line_to(6, 3)
    cv.stroke(INK, 5)
    c.move_to(6, h)
    c.line_to(6, 3)
    cv.stroke((230, 230, 240), 2.5)
    cv.shape(lambda cc: cc.poly([(8, 5), (w - 3, h * 0.28), (8, h * 0.55)], 2), (255, 70, 100), INK, 1.2, gloss=0.3)


def part(cv, row):
    t = _theme(row)
    w, h = cv.w, cv.h
    if t in ("tree", "pine", "palm", "lollipop"):
        _tree(cv, w, h, pine=t == "pine", palm=t == "palm", lolly=t == "lollipop")
    elif t in ("tulip", "reed", "sunflower"):
        _flower(cv, w, h, t)
    elif t == "flag":
        _flag(cv, w, h)
    elif t == "sun":
        c = cv.ctx
        for k in range(12):
            a = k * math.pi / 6
            c.move_to(w / 2, h / 2)
            c.arc(w / 2, h / 2, w / 2 - 2, a, a + math.pi / 12)
            c.close_path()
        cv.fill((255, 220, 80, 200))
        cv.shape(lambda cc: cc.circle(w / 2, h / 2, w * 0.3), cv.rgrad(w / 2, h / 2, 2, w * 0.3, [(0, (255, 250, 180)), (1, (255, 190, 30))]),
                 INK, 1.5)
        cv.text("^ ^", w / 2, h / 2, 16, fill=INK, outline=None, shadow=False)
    elif t == "lantern":
        cv.glow(lambda cc: cc.circle(w / 2, h / 2, w * 0.36), (255, 230, 120), blur=5, alpha=220)
        cv.shape(lambda cc: cc.circle(w / 2, h / 2, w * 0.26), (255, 246, 200), INK, 1.5)
    elif t == "butterfly":
        for sx in (-1, 1):
            cv.shape(lambda cc, s=sx: cc.ellipse(w / 2 + s * w * 0.22, h * 0.38, w * 0.22, h * 0.3), (255, 150, 220), INK, 1.2)
            cv.shape(lambda cc, s=sx: cc.ellipse(w / 2 + s * w * 0.18, h * 0.72, w * 0.15, h * 0.2), (180, 120, 255), INK, 1.2)
        cv.shape(lambda cc: cc.ellipse(w / 2, h / 2, w * 0.06, h * 0.35), INK)


def base(cv, row):
    t = _theme(row)
    w, h = cv.w, cv.h
    if t in ("mound", "flowers", "rocks", "candy hill"):
        col = {"mound": (110, 190, 80), "flowers": (130, 200, 90), "rocks": (160, 160, 176), "candy hill": (255, 170, 210)}[t]
        cv.shape(lambda c: c.ellipse(w / 2, h * 0.62, w / 2 - 4, h * 0.36), cv.vgrad(h * 0.25, h, [(0, lighten(col, 0.25)), (1, col)]),
                 INK, 1.5, gloss=0.3)
        rnd = prng(len(t))
        for _ in range(7):
            x, y = w * (0.15 + rnd() * 0.7), h * (0.5 + rnd() * 0.3)
            if t == "rocks":
                cv.shape(lambda c, a=x, b=y: c.ellipse(a, b, 12, 8), (200, 200, 214), INK, 1)
            else:
                k = 1 + int(rnd() * 6)
                cv.shape(lambda c, a=x, b=y: c.circle(a, b, 6), PIECES[k][1], INK, 1)
    elif t == "pond":
        _pond(cv, w / 2, h / 2 + 6, w / 2 - 8, h / 2 - 14)
    elif t == "cloud":
        def p(c):
            c.ellipse(w / 2, h * 0.62, w * 0.45, h * 0.3)
            c.circle(w * 0.35, h * 0.5, h * 0.3)
            c.circle(w * 0.6, h * 0.42, h * 0.36)
        cv.shape(p, (255, 255, 255, 240), (170, 190, 230), 1.5)
    elif t in ("mushroom house", "tent", "windmill", "castle", "big castle", "signpost"):
        if t == "mushroom house":
            cv.shape(lambda c: c.rrect(w * 0.25, h * 0.45, w * 0.5, h * 0.52, 10), (255, 244, 220), INK, 1.5)
            cv.shape(lambda c: c.rrect(w * 0.42, h * 0.64, w * 0.16, h * 0.33, 6), (170, 100, 60), INK, 1.2)
            cv.shape(lambda c: c.ellipse(w / 2, h * 0.42, w * 0.48, h * 0.34), cv.vgrad(0, h * 0.7, [(0, (255, 100, 100)), (1, (200, 30, 40))]),
                     INK, 1.5, gloss=0.4)
            for x, y in ((0.3, 0.35), (0.55, 0.22), (0.72, 0.42)):
                cv.shape(lambda c, a=x, b=y: c.circle(w * a, h * b, 8), (255, 255, 255))
        elif t == "tent":
            cv.shape(lambda c: c.poly([(w / 2, 6), (w - 6, h - 6), (6, h - 6)], 6), cv.vgrad(0, h, [(0, (255, 170, 80)), (1, (230, 100, 40))]),
                     INK, 1.5, gloss=0.3)
            cv.shape(lambda c: c.poly([(w / 2, h * 0.4), (w * 0.62, h - 6), (w * 0.38, h - 6)], 3), (120, 60, 40), INK, 1.2)
        elif t == "windmill":
            cv.shape(lambda c: c.poly([(w * 0.35, h * 0.3), (w * 0.65, h * 0.3), (w * 0.75, h - 4), (w * 0.25, h - 4)], 4),
                     (250, 236, 210), INK, 1.5)
            for k in range(4):
                a = k * math.pi / 2 + 0.4
                cv.shape(lambda c, aa=a: c.poly([(w / 2, h * 0.3), (w / 2 + math.cos(aa) * w * 0.48 - math.sin(aa) * 10,
                                                                     h * 0.3 + math.sin(aa) * w * 0.48 + math.cos(aa) * 10),
                                                 (w / 2 + math.cos(aa) * w * 0.48, h * 0.3 + math.sin(aa) * w * 0.48)], 2),
                         (140, 200, 255), INK, 1.2)
        elif t == "signpost":
            cv.shape(lambda c: c.rrect(w / 2 - 6, h * 0.3, 12, h * 0.7 - 4, 3), (170, 110, 60), INK, 1.2)
            cv.shape(lambda c: c.poly([(8, h * 0.3), (w - 20, h * 0.3), (w - 4, h * 0.42), (w - 20, h * 0.54), (8, h * 0.54)], 3),
                     (230, 170, 100), INK, 1.5)
        else:
            big = t == "big castle"
            wall = (236, 226, 255) if big else (250, 236, 210)
            cv.shape(lambda c: c.rrect(w * 0.15, h * 0.4, w * 0.7, h * 0.58, 6), wall, INK, 1.5)
            for x in (0.13, 0.5, 0.87):
                cv.shape(lambda c, a=x: c.rrect(w * a - w * 0.1, h * 0.22, w * 0.2, h * 0.76, 4), wall, INK, 1.5)
                cv.shape(lambda c, a=x: c.poly([(w * a - w * 0.13, h * 0.24), (w * a + w * 0.13, h * 0.24), (w * a, h * 0.02)], 3),
                         (150, 100, 230) if big else (255, 110, 120), INK, 1.5)
            cv.shape(lambda c: c.rrect(w * 0.42, h * 0.66, w * 0.16, h * 0.32, 8), (150, 90, 60), INK, 1.2)


for _r in ROWS.values():
    if _r.name.startswith("p23-"):
        art(_r.name)(part if _r.name.count("-") == 2 else base)
    elif _r.name.startswith("p24-"):
        art(_r.name)(lambda cv, row: (cv.rrect(0, 0, 4, 4, 2), cv.fill((255, 255, 255, 8))))
