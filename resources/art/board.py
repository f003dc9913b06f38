"""Board art: the six pieces, their cue marks, special pieces, obstacles, toys and the cell tiles.

Every picture fills one 80 x 80 cell (centred, untrimmed) so that the ".png" and ".png1" forms of a piece
look the same wherever the level screen puts them.
"""
import math

from _common import (INK, PIECES, art, block, darken, draw_symbol, double_arrow_path, icon_cross, lighten,
                     mix, piece, round_button, symbol)


def _reg(name, fn, *args):
    art(name)(lambda cv, row: fn(cv, *args))


# ---- pieces and cue marks --------------------------------------------------------------------------
for _k in PIECES:
    _reg(f"p10-0{_k}.png", piece, _k)


def _cue(cv, colour, kind):
    cv.glow(lambda c: c.rrect(5, 5, 70, 70, 19), (255, 255, 255), blur=3, alpha=255, grow=6)
    block(cv, colour)
    light, base, dark, _ = PIECES[colour]
    cx, cy = 40, 41
    if kind == 1:      # line bomb: crossed arrows
        for ang in (0, math.pi / 2):
            cv.shape(lambda c, a=ang: double_arrow_path(c, cx, cy, 50, 10, a), (255, 255, 255), darken(dark, 0.2), 1.6)
    elif kind == 2:    # 3x3 bomb
        _bomb_body(cv, cx, cy + 3, 17, fuse=True)
    else:              # colour bomb
        _rainbow_orb(cv, cx, cy, 18)
    cv.rrect(6, 6, 68, 68, 18)
    cv.stroke((255, 255, 255, 230), 3)


for _k in PIECES:
    for _t in (1, 2, 3):
        _reg(f"p10-0{_k}-0{_t}.png", _cue, _k, _t)


# ---- special pieces -----------------------------------------------------------------------------
def _bomb_body(cv, cx, cy, r, fuse=True):
    if fuse:
        c = cv.ctx
        c.move_to(cx + r * 0.45, cy - r * 0.8)
        c.curve_to(cx + r * 0.7, cy - r * 1.35, cx + r * 1.1, cy - r * 1.2, cx + r * 1.05, cy - r * 1.55)
        cv.stroke(INK, r * 0.3)
        c.move_to(cx + r * 0.45, cy - r * 0.8)
        c.curve_to(cx + r * 0.7, cy - r * 1.35, cx + r * 1.1, cy - r * 1.2, cx + r * 1.05, cy - r * 1.55)
        cv.stroke((220, 180, 120), r * 0.14)
        cv.ctx.save()
        cv.glow(lambda c_: c_.star(cx + r * 1.05, cy - r * 1.6, r * 0.55, r * 0.22, 8), (255, 200, 40), blur=2, alpha=255)
        cv.shape(lambda c_: c_.star(cx + r * 1.05, cy - r * 1.6, r * 0.5, r * 0.2, 8), (255, 250, 200))
        cv.ctx.restore()
    cv.shape(lambda c: c.rrect(cx + r * 0.15, cy - r * 1.0, r * 0.6, r * 0.35, 2), (90, 90, 110), INK, 1.2)
    cv.shape(lambda c: c.circle(cx, cy, r), cv.rgrad(cx - r * 0.35, cy - r * 0.4, 0, r * 1.4,
             [(0, (120, 120, 150)), (0.5, (48, 44, 70)), (1, (16, 12, 26))]), INK, 1.5)
    cv.shape(lambda c: c.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.32, r * 0.2), (255, 255, 255, 150))


def _rainbow_orb(cv, cx, cy, r):
    cols = [(255, 70, 70), (255, 170, 20), (255, 230, 40), (70, 210, 70), (40, 150, 255), (150, 80, 230)]
    c = cv.ctx
    cv.shape(lambda c_: c_.circle(cx, cy, r), (255, 255, 255), INK, 1.5)
    for i, col in enumerate(cols):
        a0 = i * math.pi / 3 - math.pi / 2
        c.move_to(cx, cy)
        c.arc(cx, cy, r - 1, a0, a0 + math.pi / 3)
        c.close_path()
        cv.fill(col)
    cv.shape(lambda c_: c_.circle(cx, cy, r * 0.42), cv.rgrad(cx, cy, 0, r * 0.42, [(0, (255, 255, 255)), (1, (255, 240, 200))]))
    cv.shape(lambda c_: c_.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.35, r * 0.2), (255, 255, 255, 160))


def _special_disc(cv, inner, outer, glow):
    cv.glow(lambda c: c.circle(40, 40, 33), glow, blur=4, alpha=230)
    cv.shape(lambda c: c.circle(40, 40, 34), cv.rgrad(32, 28, 2, 44, [(0, inner), (0.55, outer), (1, darken(outer, 0.4))]),
             INK, 1.6, gloss=0.55, inner=((255, 255, 255, 120), 3))


def line_bomb(cv, vertical):
    _special_disc(cv, (255, 236, 150), (246, 120, 20), (255, 200, 60))
    ang = math.pi / 2 if vertical else 0
    cv.shape(lambda c: double_arrow_path(c, 40, 40, 60, 14, ang), cv.vgrad(10, 70, [(0, (255, 255, 255)), (1, (255, 230, 200))]),
             INK, 1.8)
    for d in (-1, 1):   # motion streaks along the arrow
        if vertical:
            cv.ctx.move_to(40 + d * 17, 24)
            cv.ctx.line_to(40 + d * 17, 56)
        else:
            cv.ctx.move_to(24, 40 + d * 17)
            cv.ctx.line_to(56, 40 + d * 17)
        cv.stroke((255, 255, 255, 140), 3)


art("p9-12.png")(lambda cv, row: line_bomb(cv, True))
art("p9-13.png")(lambda cv, row: line_bomb(cv, False))


@art("p9-14.png")
def sudoku_bomb(cv, row):
    cv.glow(lambda c: c.circle(40, 44, 28), (255, 120, 40), blur=5, alpha=200)
    _bomb_body(cv, 37, 46, 25, fuse=True)
    c = cv.ctx
    for i in range(4):   # the 3 x 3 mark
        c.move_to(25 + i * 8, 36)
        c.line_to(25 + i * 8, 60)
        c.move_to(25, 36 + i * 8)
        c.line_to(49, 36 + i * 8)
    cv.stroke((255, 210, 80, 230), 2.2)


def colour_bomb(cv, colour):
    light, base, dark, kind = PIECES[colour]
    cv.glow(lambda c: c.circle(40, 40, 34), lighten(base, 0.3), blur=4, alpha=255)
    cols = [(255, 70, 70), (255, 170, 20), (255, 230, 40), (70, 210, 70), (40, 150, 255), (150, 80, 230)]
    c = cv.ctx
    cv.shape(lambda c_: c_.circle(40, 40, 35), (255, 255, 255), INK, 1.6)
    for i, col in enumerate(cols):
        a0 = i * math.pi / 3 - math.pi / 2
        c.new_sub_path()
        c.arc(40, 40, 34, a0, a0 + math.pi / 3)
        c.arc_negative(40, 40, 25, a0 + math.pi / 3, a0)
        c.close_path()
        cv.fill(col)
    cv.shape(lambda c_: c_.circle(40, 40, 25), cv.rgrad(34, 32, 1, 30, [(0, light), (0.6, base), (1, dark)]), INK, 1.2)
    draw_symbol(cv, kind, 40, 41, 13, fill=(255, 255, 255), outline=darken(dark, 0.2), width=1.2)
    for sx, sy, s in ((18, 16, 5), (63, 20, 4), (62, 62, 5)):
        cv.shape(lambda c_, a=sx, b=sy, r=s: c_.star(a, b, r, r * 0.3, 4), (255, 255, 255))
    cv.shape(lambda c_: c_.ellipse(32, 27, 9, 5), (255, 255, 255, 150))


for _k in PIECES:
    _reg(f"p9-{14 + _k}.png", colour_bomb, _k)


# ---- cells ----------------------------------------------------------------------------------------
@art("p9-01.png")
def cell_tile(cv, row):
    cv.shape(lambda c: c.rrect(3, 3, 74, 74, 12), cv.vgrad(3, 77, [(0, (250, 246, 255, 235)), (1, (226, 218, 248, 235))]),
             inner=((255, 255, 255, 180), 2))


@art("p9-02.png")
def cell_backing(cv, row):
    cv.shape(lambda c: c.rrect(0, 0, 100, 100, 18), cv.vgrad(0, 100, [(0, (104, 76, 170, 240)), (1, (76, 52, 140, 240))]))


# ---- obstacles ------------------------------------------------------------------------------------
@art("p9-03.png")
def wood(cv, row):
    base, dark, light = (196, 126, 62), (120, 66, 26), (236, 176, 108)
    cv.shape(lambda c: c.rrect(4, 4, 72, 72, 10), cv.vgrad(4, 76, [(0, light), (1, base)]), INK, 1.6)
    c = cv.ctx
    c.save()
    cv.rrect(4, 4, 72, 72, 10)
    c.clip()
    for i in range(1, 4):      # planks
        c.move_to(4, 4 + i * 18)
        c.line_to(76, 4 + i * 18)
    cv.stroke(dark, 2.2)
    rnd = [11, 27, 46, 63]
    for i, x in enumerate(rnd):   # grain
        c.move_to(10 + (i * 13) % 50, 11 + i * 18)
        c.curve_to(20 + (i * 13) % 50, 8 + i * 18, 30 + (i * 13) % 50, 14 + i * 18, 40 + (i * 13) % 50, 11 + i * 18)
        cv.stroke(mix(base, dark, 0.4), 1.2)
    c.restore()
    for a, b in (((10, 12), (70, 68)), ((70, 12), (10, 68))):   # cross brace
        c.move_to(*a)
        c.line_to(*b)
        cv.stroke(INK, 11)
        c.move_to(*a)
        c.line_to(*b)
        cv.stroke(cv.vgrad(4, 76, [(0, (226, 160, 90)), (1, (170, 100, 44))]), 7)
    cv.rrect(9, 9, 62, 62, 7)
    cv.stroke(dark, 3)
    for x, y in ((12, 12), (68, 12), (12, 68), (68, 68)):
        cv.shape(lambda c_, a=x, b=y: c_.circle(a, b, 3.2), (90, 90, 100), INK, 0.8)


@art("p9-10.png")
def ice(cv, row):
    cv.glow(lambda c: c.rrect(4, 4, 72, 72, 14), (200, 240, 255), blur=3, alpha=200)
    cv.shape(lambda c: c.rrect(4, 4, 72, 72, 14), cv.vgrad(4, 76, [(0, (236, 252, 255, 245)), (0.5, (150, 220, 250, 235)),
             (1, (90, 170, 230, 240))]), (40, 100, 160), 1.6, inner=((255, 255, 255, 220), 4))
    c = cv.ctx
    for pts in (((16, 60), (30, 42), (26, 30), (40, 18)), ((44, 66), (52, 50), (64, 44)), ((30, 42), (48, 40))):
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        cv.stroke((255, 255, 255, 200), 2.2)
    cv.shape(lambda c_: c_.poly([(12, 14), (34, 10), (18, 30)], 2), (255, 255, 255, 170))
    cv.shape(lambda c_: c_.poly([(60, 58), (68, 46), (68, 66)], 2), (255, 255, 255, 120))


@art("p9-11.png")
def lock(cv, row):
    c = cv.ctx
    for a, b in (((6, 6), (74, 74)), ((74, 6), (6, 74))):
        n = 6
        for i in range(n):
            t = (i + 0.5) / n
            x = a[0] + (b[0] - a[0]) * t
            y = a[1] + (b[1] - a[1]) * t
            ang = math.atan2(b[1] - a[1], b[0] - a[0])
            c.save()
            c.translate(x, y)
            c.rotate(ang)
            cv.ellipse(0, 0, 8, 4.6 if i % 2 else 3)
            cv.stroke(INK, 5.5)
            cv.ellipse(0, 0, 8, 4.6 if i % 2 else 3)
            cv.stroke(cv.vgrad(-5, 5, [(0, (240, 240, 250)), (1, (150, 150, 170))]), 3)
            c.restore()
    # padlock
    c.new_sub_path()
    c.arc(40, 36, 10, math.pi, 0)
    cv.stroke(INK, 8)
    c.new_sub_path()
    c.arc(40, 36, 10, math.pi, 0)
    cv.stroke((210, 210, 224), 4)
    cv.shape(lambda c_: c_.rrect(26, 36, 28, 24, 6), cv.vgrad(36, 60, [(0, (255, 226, 90)), (1, (220, 140, 10))]), INK, 1.6,
             gloss=0.5)
    cv.shape(lambda c_: c_.circle(40, 46, 3.5), INK)
    cv.shape(lambda c_: c_.rrect(38.5, 47, 3, 7, 1.5), INK)


@art("p9-04.png")
def bubble(cv, row):
    cv.shape(lambda c: c.circle(40, 40, 37), cv.rgrad(40, 40, 10, 38, [(0, (255, 255, 255, 10)), (0.75, (190, 230, 255, 60)),
             (0.93, (150, 200, 255, 170)), (1, (120, 170, 255, 220))]))
    c = cv.ctx
    c.new_sub_path()
    c.arc(40, 40, 35, math.pi * 0.95, math.pi * 1.45)
    cv.stroke((255, 255, 255, 230), 4)
    cv.shape(lambda c_: c_.ellipse(26, 22, 7, 4.5), (255, 255, 255, 230))
    cv.shape(lambda c_: c_.circle(58, 60, 3), (255, 255, 255, 160))
    c.new_sub_path()
    c.arc(40, 40, 36.5, 0, 2 * math.pi)
    cv.stroke((255, 140, 220, 120), 1.5)


@art("p9-09.png")
def nut_wall(cv, row):
    cv.shape(lambda c: c.rrect(4, 4, 72, 72, 12), cv.vgrad(4, 76, [(0, (214, 222, 236)), (0.5, (150, 160, 180)),
             (1, (100, 108, 128))]), INK, 1.6, inner=((255, 255, 255, 170), 3))
    c = cv.ctx
    c.save()
    cv.rrect(4, 4, 72, 72, 12)
    c.clip()
    for i in range(-80, 80, 12):
        c.move_to(i, 80)
        c.line_to(i + 80, 0)
    cv.stroke((255, 255, 255, 35), 4)
    c.restore()
    cv.rrect(11, 11, 58, 58, 8)
    cv.stroke((90, 96, 116, 180), 2)


def nut(cv, row):
    cx, cy, r = 10, 10, 8.5
    pts = [(cx + r * math.cos(math.pi / 3 * i + math.pi / 6), cy + r * math.sin(math.pi / 3 * i + math.pi / 6)) for i in range(6)]
    cv.shape(lambda c: c.poly(pts, 1.2), cv.vgrad(1, 19, [(0, (255, 236, 120)), (1, (206, 138, 20))]), INK, 1.1)
    cv.shape(lambda c: c.circle(cx, cy, 3.2), (120, 80, 20), (255, 240, 180, 160), 0.5)


for _n in range(1, 10):
    art(f"p9-09-0{_n}.png")(nut)


# ---- colour walls and countdown pieces ------------------------------------------------------------
def _bricks(cv, light, base, dark):
    cv.shape(lambda c: c.rrect(4, 4, 72, 72, 10), dark, INK, 1.6)
    c = cv.ctx
    c.save()
    cv.rrect(6, 6, 68, 68, 8)
    c.clip()
    for r in range(4):
        off = 0 if r % 2 == 0 else -17
        for k in range(4):
            x = 6 + off + k * 34
            y = 6 + r * 17
            cv.rrect(x + 1.5, y + 1.5, 31, 14, 4)
            cv.fill(cv.vgrad(y, y + 16, [(0, light), (1, base)]))
            cv.rrect(x + 4, y + 3, 18, 3, 1.5)
            cv.fill((255, 255, 255, 90))
    c.restore()


def colour_wall(cv, colour):
    light, base, dark, kind = PIECES[colour]
    _bricks(cv, light, base, darken(dark, 0.2))
    cv.shape(lambda c: c.circle(40, 40, 16), (255, 255, 255, 235), darken(dark, 0.3), 1.4)
    draw_symbol(cv, kind, 40, 41, 10, fill=base, outline=darken(dark, 0.2), width=1)


for _k in PIECES:
    _reg(f"p11-0{_k}.png", colour_wall, _k)


@art("p11-01-02.png")
def rainbow_wall(cv, row):
    cols = [PIECES[k] for k in (3, 1, 5, 4, 6, 2)]
    cv.shape(lambda c: c.rrect(4, 4, 72, 72, 10), (60, 40, 50), INK, 1.6)
    c = cv.ctx
    c.save()
    cv.rrect(6, 6, 68, 68, 8)
    c.clip()
    for r in range(4):
        off = 0 if r % 2 == 0 else -17
        for k in range(4):
            light, base = cols[(r * 2 + k) % 6][:2]
            x, y = 6 + off + k * 34, 6 + r * 17
            cv.rrect(x + 1.5, y + 1.5, 31, 14, 4)
            cv.fill(cv.vgrad(y, y + 16, [(0, light), (1, base)]))
    c.restore()


def countdown_piece(cv, colour):
    light, base, dark, kind = PIECES[colour]
    block(cv, colour)
    c = cv.ctx
    c.save()
    cv.rrect(5, 5, 70, 70, 19)
    c.clip()
    for i in range(-80, 90, 16):      # warning stripes in the block's corners
        c.move_to(i, 80)
        c.line_to(i + 80, 0)
    cv.stroke(darken(dark, 0.2) + (60,), 5)
    c.restore()
    cv.shape(lambda c_: c_.circle(40, 44, 21), cv.rgrad(40, 38, 2, 24, [(0, (80, 60, 90)), (1, (30, 16, 40))]),
             (255, 255, 255), 1.8)
    draw_symbol(cv, kind, 40, 17, 7, fill=(255, 255, 255), outline=darken(dark, 0.2), width=1)


for _k in PIECES:
    _reg(f"p11-0{_k}-01.png", countdown_piece, _k)


# ---- toys (also the map avatars) ------------------------------------------------------------------
def _eyes(cv, cx, cy, dx, r=4.2):
    for sx in (-dx, dx):
        cv.shape(lambda c, x=cx + sx: c.circle(x, cy, r), (30, 20, 30))
        cv.shape(lambda c, x=cx + sx: c.circle(x - r * 0.3, cy - r * 0.35, r * 0.38), (255, 255, 255))


def _cheeks(cv, cx, cy, dx):
    for sx in (-dx, dx):
        cv.shape(lambda c, x=cx + sx: c.ellipse(x, cy, 5, 3.2), (255, 120, 140, 130))


@art("p9-05.png")
def bear(cv, row):
    fur, light = (176, 110, 60), (236, 190, 140)
    for x in (20, 60):
        cv.shape(lambda c, a=x: c.circle(a, 20, 12), fur, INK, 1.5)
        cv.shape(lambda c, a=x: c.circle(a, 20, 6), light)
    cv.shape(lambda c: c.ellipse(40, 44, 31, 29), cv.rgrad(34, 34, 4, 36, [(0, (214, 150, 90)), (1, fur)]), INK, 1.6, gloss=0.3)
    cv.shape(lambda c: c.ellipse(40, 55, 14, 10.5), light, INK, 1)
    cv.shape(lambda c: c.ellipse(40, 50, 5, 3.6), (50, 30, 30))
    _eyes(cv, 40, 40, 11)
    _cheeks(cv, 40, 52, 20)


@art("p9-06.png")
def duck(cv, row):
    y1, y2 = (255, 236, 90), (246, 190, 20)
    cv.shape(lambda c: c.ellipse(40, 44, 31, 30), cv.rgrad(32, 32, 4, 40, [(0, y1), (1, y2)]), INK, 1.6, gloss=0.4)
    cv.shape(lambda c: c.poly([(38, 12), (44, 4), (47, 14)], 2), y2, INK, 1)
    cv.shape(lambda c: c.ellipse(40, 56, 14, 7), (255, 140, 30), INK, 1.2)
    cv.ctx.move_to(28, 56)
    cv.ctx.line_to(52, 56)
    cv.stroke((200, 90, 10), 1.5)
    _eyes(cv, 40, 40, 12)
    _cheeks(cv, 40, 50, 22)


@art("p9-07.png")
def penguin(cv, row):
    cv.shape(lambda c: c.ellipse(40, 43, 31, 32), cv.rgrad(34, 30, 4, 40, [(0, (90, 100, 150)), (1, (36, 40, 80))]), INK, 1.6, gloss=0.3)
    cv.shape(lambda c: c.heart(40, 48, 23), (255, 255, 255))
    cv.shape(lambda c: c.poly([(33, 50), (47, 50), (40, 58)], 2), (255, 160, 30), INK, 1)
    _eyes(cv, 40, 42, 10)
    _cheeks(cv, 40, 54, 19)


@art("p9-08.png")
def bunny(cv, row):
    pink, white = (255, 170, 200), (255, 250, 252)
    for x, a in ((28, -0.2), (52, 0.2)):
        cv.ctx.save()
        cv.ctx.translate(x, 20)
        cv.ctx.rotate(a)
        cv.shape(lambda c: c.ellipse(0, -4, 8, 17), white, INK, 1.4)
        cv.shape(lambda c: c.ellipse(0, -3, 4, 12), pink)
        cv.ctx.restore()
    cv.shape(lambda c: c.ellipse(40, 48, 30, 27), cv.rgrad(34, 40, 4, 36, [(0, white), (1, (236, 224, 236))]), INK, 1.6)
    cv.shape(lambda c: c.ellipse(40, 56, 4.5, 3.2), (240, 90, 130))
    _eyes(cv, 40, 46, 11)
    _cheeks(cv, 40, 58, 19)


# ---- paint palette and guide arrow ----------------------------------------------------------------
@art("p9-21.png")
def palette(cv, row):
    cv.shape(lambda c: c.rrect(4, 4, 392, 88, 40), cv.vgrad(4, 92, [(0, (255, 250, 236)), (1, (255, 222, 170))]),
             INK, 2.5, inner=((255, 255, 255, 200), 4), shadow=(0, 5, 4, 100))
    for j in range(1, 6):
        cv.shape(lambda c, x=80 * j - 40: c.circle(x, 48, 34), (120, 80, 60, 50))


art("p9-22.png")(lambda cv, row: round_button(cv, "red", lambda c, x, y, s: icon_cross(c, x, y, s)))


@art("p9-23.png")
def guide_arrow(cv, row):
    cv.shape(lambda c: c.poly([(36, 6), (64, 6), (64, 52), (86, 52), (50, 94), (14, 52), (36, 52)], 5),
             cv.vgrad(6, 94, [(0, (255, 250, 150)), (1, (255, 170, 20))]), INK, 2.5, gloss=0.4, shadow=(0, 4, 3, 90))
