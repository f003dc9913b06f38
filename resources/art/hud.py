"""Level screen art: background, HUD counters, goal board, prop bar and prop pictures, bonus banner,
bomb launcher and the prop shop."""
import math

from _common import (INK, PALETTE, art, badge, button, darken, icon_check, icon_cross, icon_gem, icon_plus, icon_star,
                     lighten, panel, prng, ribbon, round_button, window)


@art("p1-01.png")
def background(cv, row):
    cv.ctx.rectangle(0, 0, cv.w, cv.h)
    cv.fill(cv.vgrad(0, cv.h, [(0, (110, 196, 255)), (0.45, (160, 170, 255)), (1, (214, 150, 240))]))
    rnd = prng(7)
    for _ in range(46):     # soft floating bubbles
        x, y, r = rnd() * cv.w, rnd() * cv.h, 10 + rnd() * 46
        cv.circle(x, y, r)
        cv.fill((255, 255, 255, int(14 + rnd() * 26)))
    for _ in range(40):     # tiny sparkles
        x, y, r = rnd() * cv.w, rnd() * cv.h, 3 + rnd() * 5
        cv.star(x, y, r, r * 0.3, 4)
        cv.fill((255, 255, 255, int(90 + rnd() * 110)))
    # light rays from the top
    c = cv.ctx
    for i in range(7):
        a = -0.5 + i * 0.17
        c.move_to(360, -200)
        c.line_to(360 + math.sin(a - 0.04) * 2000, 1800)
        c.line_to(360 + math.sin(a + 0.04) * 2000, 1800)
        c.close_path()
        cv.fill(cv.vgrad(0, 1280, [(0, (255, 255, 255, 40)), (1, (255, 255, 255, 0))]))


# ---- counters -------------------------------------------------------------------------------------
def _counter(cv, caption, colour, clock=False):
    light, base, dark = PALETTE[colour]
    cv.shape(lambda c: c.rrect(10, 14, 156, 172, 42), cv.vgrad(14, 186, [(0, light), (0.5, base), (1, dark)]),
             INK, 2.5, shadow=(0, 6, 5, 100), inner=(lighten(light, 0.4) + (170,), 4), gloss=0.4)
    cv.text(caption, 88, 42, 28, max_w=130)
    window(cv, 32, 62, 112, 96, 34)      # the label lands at (88, 110): the centre lowered by 12
    if clock:
        cv.shape(lambda c: c.circle(140, 160, 20), (255, 255, 255), INK, 2)
        c = cv.ctx
        c.move_to(140, 160)
        c.line_to(140, 148)
        c.move_to(140, 160)
        c.line_to(149, 164)
        cv.stroke(INK, 3)


art("p6-03.png")(lambda cv, row: _counter(cv, "MOVES", "pink"))
art("p6-03-01.png")(lambda cv, row: _counter(cv, "TIME", "teal", clock=True))


@art("p6-04.png")
def score_card(cv, row):
    """Score row on top (label at (210, 58) of the 500 x 196 box), the goal icons' tray below."""
    light, base, dark = PALETTE["purple"]
    cv.shape(lambda c: c.rrect(6, 8, 488, 180, 34), cv.vgrad(8, 188, [(0, light), (0.35, base), (1, dark)]), INK, 2.5,
             shadow=(0, 5, 4, 100), inner=(lighten(light, 0.4) + (160,), 3))
    cv.shape(lambda c: c.rrect(14, 14, 472, 40, 20), (255, 255, 255, 50))
    cv.text("SCORE", 66, 58, 24)
    window(cv, 126, 38, 168, 42)
    for x in (374, 416, 458):        # slots of the HUD stars p6-05..07
        cv.shape(lambda c, a=x: c.star(a, 58, 18, 8.5, smooth=2), (70, 40, 110, 170), (255, 255, 255, 150), 1)
    cv.shape(lambda c: c.rrect(16, 88, 468, 92, 26), cv.vgrad(88, 180, [(0, (60, 30, 100, 150)), (1, (90, 50, 140, 150))]),
             (255, 255, 255, 150), 1.2, inner=((20, 0, 40, 110), 4))
    cv.text("GOALS", 66, 128, 20, fill=(255, 230, 255))


for _k in (5, 6, 7):
    art(f"p6-0{_k}.png")(lambda cv, row: icon_star(cv, 20, 20, 17))


@art("p6-08.png")
def tick(cv, row):
    cv.shape(lambda c: c.circle(22, 22, 18), cv.vgrad(4, 40, [(0, (150, 240, 100)), (1, (40, 160, 40))]), INK, 2, gloss=0.5)
    icon_check(cv, 22, 23, 11, (255, 255, 255))


@art("p6-01.png")
def goals_board(cv, row):
    panel(cv, "GOALS", "pink", y=44, title_size=40)
    cv.shape(lambda c: c.rrect(60, 128, 460, 160, 30), (255, 255, 255, 120), (214, 150, 90, 150), 1.2)


@art("p6-02.png")
def pause_button(cv, row):
    def icon(c, x, y, s):
        for dx in (-0.38, 0.38):
            c.shape(lambda cc, d=dx: cc.rrect(x + d * s - s * 0.2, y - s * 0.62, s * 0.4, s * 1.24, s * 0.14),
                    (255, 255, 255), INK, 2)
    round_button(cv, "orange", icon)


@art("p21-11.png")
def bonus_banner(cv, row):
    c = cv.ctx
    for i in range(16):     # burst behind the words
        a = i * math.pi / 8
        c.move_to(310, 110)
        c.arc(310, 110, 200, a, a + math.pi / 16)
        c.close_path()
    cv.fill(cv.rgrad(310, 110, 20, 200, [(0, (255, 250, 180, 230)), (1, (255, 200, 60, 0))]))
    ribbon(cv, None, 310, 118, 500, 110, "purple")
    cv.text("BONUS TIME!", 310, 116, 70, grad=((255, 255, 200), (255, 190, 30)), max_w=470)
    for x, y, s in ((70, 40, 18), (550, 46, 16), (100, 190, 12), (530, 186, 14)):
        icon_star(cv, x, y, s)


# ---- props ----------------------------------------------------------------------------------------
def draw_hammer(cv, cx, cy, s, angle=-0.6):
    c = cv.ctx
    c.save()
    c.translate(cx, cy)
    c.rotate(angle)
    cv.shape(lambda cc: cc.rrect(-s * 0.12, -s * 0.2, s * 0.24, s * 1.15, s * 0.1),
             cv.vgrad(-s * 0.2, s, [(0, (230, 170, 100)), (1, (160, 96, 40))]), INK, max(1.2, s * 0.05))
    cv.shape(lambda cc: cc.rrect(-s * 0.62, -s * 0.72, s * 1.24, s * 0.56, s * 0.14),
             cv.vgrad(-s * 0.72, -s * 0.16, [(0, (236, 240, 250)), (0.5, (170, 176, 196)), (1, (110, 116, 140))]),
             INK, max(1.2, s * 0.05), gloss=0.5)
    cv.shape(lambda cc: cc.rrect(-s * 0.66, -s * 0.76, s * 0.2, s * 0.64, s * 0.06), (255, 90, 80), INK, max(1, s * 0.04))
    c.restore()


def draw_rocket(cv, cx, cy, s, angle=0.0):
    c = cv.ctx
    c.save()
    c.translate(cx, cy)
    c.rotate(angle)
    cv.shape(lambda cc: cc.poly([(-s * 0.9, -s * 0.3), (-s * 1.15, -s * 0.55), (-s * 0.55, -s * 0.3), (-s * 0.55, s * 0.3),
                                 (-s * 1.15, s * 0.55), (-s * 0.9, s * 0.3)], 2), (255, 90, 80), INK, max(1.2, s * 0.05))
    for i, col in enumerate(((255, 210, 60), (255, 140, 30))):   # exhaust flame
        cv.shape(lambda cc, k=i: cc.ellipse(-s * (1.05 + 0.12 * k), 0, s * (0.32 - 0.1 * k), s * (0.2 - 0.06 * k)), col)
    cv.shape(lambda cc: cc.poly([(-s * 0.75, -s * 0.32), (s * 0.45, -s * 0.32), (s * 1.0, 0), (s * 0.45, s * 0.32),
                                 (-s * 0.75, s * 0.32)], s * 0.12),
             cv.vgrad(-s * 0.32, s * 0.32, [(0, (255, 255, 255)), (0.5, (200, 214, 240)), (1, (130, 146, 190))]),
             INK, max(1.2, s * 0.05))
    cv.shape(lambda cc: cc.circle(s * 0.2, 0, s * 0.15), (90, 190, 255), INK, max(1, s * 0.04))
    c.restore()


def draw_drill(cv, cx, cy, s, angle=0.0):
    c = cv.ctx
    c.save()
    c.translate(cx, cy)
    c.rotate(angle)
    cv.shape(lambda cc: cc.poly([(-s * 0.42, s * 0.1), (s * 0.42, s * 0.1), (0, -s * 1.0)], s * 0.08),
             cv.vgrad(-s, s * 0.1, [(0, (240, 244, 255)), (1, (140, 150, 180))]), INK, max(1.2, s * 0.05))
    for k in range(3):
        y = -s * 0.2 - k * s * 0.25
        c.move_to(-s * 0.36 + k * s * 0.11, y + s * 0.1)
        c.line_to(s * 0.36 - k * s * 0.11, y - s * 0.06)
    cv.stroke((90, 96, 130), max(1, s * 0.06))
    cv.shape(lambda cc: cc.rrect(-s * 0.55, s * 0.1, s * 1.1, s * 0.7, s * 0.2),
             cv.vgrad(s * 0.1, s * 0.8, [(0, (255, 220, 80)), (1, (230, 140, 10))]), INK, max(1.2, s * 0.05), gloss=0.4)
    c.restore()


def draw_magnet(cv, cx, cy, s):
    c = cv.ctx
    c.new_sub_path()
    c.arc(cx, cy, s * 0.62, math.pi, 2 * math.pi)
    c.line_to(cx + s * 0.62, cy + s * 0.55)
    c.new_sub_path()
    c.arc_negative(cx, cy, s * 0.62, 2 * math.pi, math.pi)
    c.new_path()

    def body(cc):
        cc.ctx.new_sub_path()
        cc.ctx.arc(cx, cy, s * 0.9, math.pi, 2 * math.pi)
        cc.ctx.line_to(cx + s * 0.9, cy + s * 0.7)
        cc.ctx.line_to(cx + s * 0.36, cy + s * 0.7)
        cc.ctx.line_to(cx + s * 0.36, cy)
        cc.ctx.arc_negative(cx, cy, s * 0.36, 0, math.pi)
        cc.ctx.line_to(cx - s * 0.36, cy + s * 0.7)
        cc.ctx.line_to(cx - s * 0.9, cy + s * 0.7)
        cc.ctx.close_path()
    cv.shape(body, cv.vgrad(cy - s, cy + s, [(0, (255, 120, 110)), (1, (200, 30, 40))]), INK, max(1.5, s * 0.05), gloss=0.4)
    for sx in (-1, 1):
        cv.shape(lambda cc, d=sx: cc.rrect(cx + d * s * 0.63 - s * 0.27, cy + s * 0.42, s * 0.54, s * 0.3, 2),
                 (236, 240, 250), INK, max(1.2, s * 0.04))


def draw_brush(cv, cx, cy, s):
    c = cv.ctx
    c.save()
    c.translate(cx, cy)
    c.rotate(0.7)
    cv.shape(lambda cc: cc.rrect(-s * 0.14, -s * 0.1, s * 0.28, s * 1.1, s * 0.12),
             cv.vgrad(0, s, [(0, (120, 200, 255)), (1, (30, 100, 200))]), INK, max(1.2, s * 0.05))
    cv.shape(lambda cc: cc.rrect(-s * 0.22, -s * 0.36, s * 0.44, s * 0.3, 3), (220, 224, 236), INK, max(1.2, s * 0.05))
    cols = [(255, 70, 70), (255, 220, 40), (60, 200, 80)]
    cv.shape(lambda cc: cc.poly([(-s * 0.26, -s * 0.36), (s * 0.26, -s * 0.36), (s * 0.1, -s * 1.0), (-s * 0.1, -s * 1.0)], 4),
             cv.vgrad(-s, -s * 0.36, [(0, cols[0]), (0.5, cols[1]), (1, cols[2])]), INK, max(1.2, s * 0.05))
    c.restore()


PROP_ICONS = {1: lambda cv, x, y, s: draw_hammer(cv, x, y + s * 0.1, s * 0.9),
              2: lambda cv, x, y, s: draw_rocket(cv, x, y, s * 0.75),
              3: lambda cv, x, y, s: draw_drill(cv, x, y + s * 0.1, s * 0.8),
              4: lambda cv, x, y, s: draw_magnet(cv, x, y + s * 0.05, s * 0.85),
              5: lambda cv, x, y, s: draw_brush(cv, x, y + s * 0.1, s * 0.85)}
PROP_COLOUR = {1: "blue", 2: "teal", 3: "green", 4: "purple", 5: "pink"}


def _prop_button(cv, k, use):
    colour = PROP_COLOUR[k] if use else "grey"
    round_button(cv, colour, lambda c, x, y, s: PROP_ICONS[k](c, x, y, s * 1.2), r=44, cy=50)
    if use:
        badge(cv, 86, 86, 15, "red")     # the stock label (INI PageRun道具数量fnt = 34,-34) sits here
    else:
        badge(cv, 86, 86, 15, "green")
        icon_plus(cv, 86, 86, 10)


for _k in range(1, 6):
    art(f"p7-0{_k}.png")(lambda cv, row, k=_k: _prop_button(cv, k, False))
    art(f"p7-0{_k}-01.png")(lambda cv, row, k=_k: _prop_button(cv, k, True))

art("p7-01-02.png")(lambda cv, row: draw_hammer(cv, 60, 64, 52, -0.5))
art("p7-02-02.png")(lambda cv, row: draw_rocket(cv, 58, 55, 44, 0.0))
art("p7-03-02.png")(lambda cv, row: draw_drill(cv, 60, 72, 60, 0.0))
art("p7-04-02.png")(lambda cv, row: draw_magnet(cv, 85, 90, 78))


def launcher(cv, frame):
    """Seven frames of a launch pad: a ring of light climbs up the pad, one step per frame."""
    cx = 100
    cv.shape(lambda c: c.ellipse(cx, 204, 82, 26), cv.vgrad(178, 230, [(0, (150, 160, 190)), (1, (70, 76, 100))]), INK, 2)
    cv.shape(lambda c: c.ellipse(cx, 196, 66, 19), cv.vgrad(177, 215, [(0, (255, 220, 90)), (1, (230, 130, 20))]), INK, 1.5)
    t = (frame - 1) / 6.0
    for k in range(3):
        u = (t + k / 3.0) % 1.0
        y = 190 - u * 170
        rx, ry = 60 - u * 30, 17 - u * 8
        cv.ellipse(cx, y, rx, ry)
        cv.stroke((255, 240, 140, int(230 * (1 - u))), 6 - u * 3)
    for k in range(5):
        a = frame * 0.9 + k * 1.25
        x = cx + math.cos(a) * 56
        y = 196 + math.sin(a) * 16 - 10
        icon_star(cv, x, y, 7)


for _j in range(1, 8):
    art(f"p5-07-0{_j}.png")(lambda cv, row, j=_j: launcher(cv, j))


# ---- prop shop --------------------------------------------------------------------------------------
art("p8-02.png")(lambda cv, row: panel(cv, "BOOSTER", "blue"))
art("p8-01.png")(lambda cv, row: round_button(cv, "red", lambda c, x, y, s: icon_cross(c, x, y, s)))


def prop_picture(cv, k, name):
    cv.shape(lambda c: c.circle(150, 112, 96), cv.rgrad(150, 112, 10, 100, [(0, (255, 255, 255, 255)), (1, (255, 236, 190, 255))]),
             (214, 150, 90), 1.5)
    PROP_ICONS[k](cv, 150, 106, 80)
    cv.text(name, 150, 226, 34, max_w=220)
    badge(cv, 244, 60, 30, "orange")
    cv.text("x3", 244, 60, 30, width=3)


for _k, _n in enumerate(("HAMMER", "ROW SWEEP", "COLUMN SWEEP", "MAGNET", "PAINT"), 1):
    art(f"p8-0{_k + 3}.png")(lambda cv, row, k=_k, n=_n: prop_picture(cv, k, n))


def price_button(cv, colour, currency):
    button(cv, colour)
    currency(cv, 72, 46, 24)     # the price label lands 20 right of the centre
    window(cv, 104, 22, 112, 48)


art("p8-03.png")(lambda cv, row: price_button(cv, "green", icon_gem))
