"""Popup art: the shared popup panel with its ribbon, stars and close button; the victory board and
buttons; the failure panel; the booster selection and the booster buy popup."""
import math

from _common import (INK, PALETTE, art, badge, button, icon_check, icon_coin, icon_cross, icon_gem, icon_heart, icon_lock,
                     icon_plus, icon_star, panel, ribbon, round_button, window)
from assetlib.draw import Canvas

art("p2-02.png")(lambda cv, row: panel(cv, None))
art("p2-01.png")(lambda cv, row: round_button(cv, "red", lambda c, x, y, s: icon_cross(c, x, y, s)))


@art("p2-03.png")
def level_ribbon(cv, row):
    ribbon(cv, None, 210, 58, 330, 84, "purple")
    cv.text("LEVEL", 150, 56, 40)          # the number lands 62 right of the centre
    window(cv, 226, 30, 96, 56, 22)


@art("p2-09.png")
def star_tray(cv, row):
    cv.shape(lambda c: c.rrect(14, 40, 392, 96, 48), (120, 70, 40, 70), (255, 255, 255, 140), 1.5)
    for dx, dy, r in ((-120, 12, 46), (0, -12, 52), (120, 12, 46)):
        cv.shape(lambda c, a=210 + dx, b=75 + dy, rr=r: c.star(a, b, rr, rr * 0.48, smooth=4), (110, 60, 30, 110),
                 (255, 255, 255, 150), 1.5)


for _k in (10, 11, 12):
    art(f"p2-{_k}.png")(lambda cv, row: icon_star(cv, 59, 61, 54))


@art("p14-01.png")
def well_done(cv, row):
    cv.text("WELL DONE!", 260, 42, 66, grad=((255, 250, 170), (255, 170, 20)), max_w=500)


@art("p14-02.png")
def score_board(cv, row):
    cv.shape(lambda c: c.rrect(8, 8, 444, 114, 30), (255, 255, 255, 150), (214, 150, 90), 1.5)
    cv.text("SCORE", 120, 34, 30, fill=(255, 255, 255))
    window(cv, 210, 14, 160, 40)       # score label at (290, 97) in its own space (y up)
    icon_gem(cv, 120, 95, 22)
    cv.text("+", 170, 95, 34)
    window(cv, 210, 76, 160, 40)       # diamond label at (290, 35)


art("p14-03.png")(lambda cv, row: button(cv, "blue", "SHARE", 36))
art("p14-04.png")(lambda cv, row: button(cv, "purple", "MORE", 36))
art("p14-05.png")(lambda cv, row: button(cv, "orange", "REPLAY", 38))
art("p14-06.png")(lambda cv, row: button(cv, "green", "NEXT", 42))
art("p16-01.png")(lambda cv, row: cv.text("LEVEL FAILED", 260, 46, 62, grad=((200, 230, 255), (120, 150, 255)), max_w=500))


@art("p16-02.png")
def broken_heart(cv, row):
    c = cv.ctx
    for sgn, ang in ((-1, -0.18), (1, 0.18)):
        c.save()
        c.translate(150 + sgn * 10, 120)
        c.rotate(ang)
        c.save()
        c.rectangle(-200 if sgn < 0 else 0, -200, 200, 400)
        c.clip()
        icon_heart(cv, 0, 0, 86)
        c.restore()
        c.restore()
    c.move_to(150, 40)
    for x, y in ((136, 90), (160, 120), (140, 160), (152, 200)):
        c.line_to(x, y)
    cv.stroke((255, 255, 255), 5)
    badge(cv, 246, 200, 34, "grey")
    cv.text("-1", 246, 200, 36, width=3)


art("p16-03.png")(lambda cv, row: cv.text("Try again?", 260, 34, 46, fill=(255, 255, 255)))
art("p16-04.png")(lambda cv, row: button(cv, "green", "RETRY", 48))
art("p2-04.png")(lambda cv, row: cv.text("Choose boosters", 260, 34, 40, fill=(255, 255, 255)))
art("p2-08.png")(lambda cv, row: button(cv, "green", "START", 56))


def booster_icon(cv, k, x, y, s):
    from board import colour_bomb, line_bomb, sudoku_bomb
    sub = Canvas(80, 80)
    (lambda c: line_bomb(c, True), lambda c: sudoku_bomb(c, None), lambda c: colour_bomb(c, 2))[k](sub)
    img = sub.image().resize((int(s * 2), int(s * 2)), 1)
    cv.paste(img, int(x - s), int(y - s))


def booster_button(cv, k, state):
    colour = "grey" if state == "locked" else ("green" if state == "chosen" else "blue")
    light, base, dark = PALETTE[colour]
    cv.shape(lambda c: c.rrect(10, 10, 120, 124, 30), cv.vgrad(10, 134, [(0, light), (1, dark)]), INK, 2.5,
             shadow=(0, 5, 4, 100), gloss=0.4, inner=((255, 255, 255, 150), 3))
    booster_icon(cv, k, 70, 70, 42)
    if state == "locked":
        cv.shape(lambda c: c.rrect(10, 10, 120, 124, 30), (80, 80, 96, 150))
        icon_lock(cv, 70, 72, 30)
    elif state == "chosen":
        badge(cv, 116, 120, 22, "green")
        icon_check(cv, 116, 121, 13, (255, 255, 255))
    elif state == "none":
        badge(cv, 116, 120, 22, "orange")
        icon_plus(cv, 116, 120, 14)
    else:
        badge(cv, 116, 125, 22, "red")    # the count label (INI 46,-50) sits here


for _k in range(3):
    _n = _k + 5
    art(f"p2-0{_n}.png")(lambda cv, row, k=_k: booster_button(cv, k, "none"))
    art(f"p2-0{_n}-01.png")(lambda cv, row, k=_k: booster_button(cv, k, "count"))
    art(f"p2-0{_n}-02.png")(lambda cv, row, k=_k: booster_button(cv, k, "chosen"))
    art(f"p2-0{_n}-03.png")(lambda cv, row, k=_k: booster_button(cv, k, "locked"))

art("p5-02.png")(lambda cv, row: panel(cv, "BOOSTER", "orange"))
art("p5-01.png")(lambda cv, row: round_button(cv, "red", lambda c, x, y, s: icon_cross(c, x, y, s)))


def booster_picture(cv, k, name):
    cv.shape(lambda c: c.circle(150, 112, 96), cv.rgrad(150, 112, 10, 100, [(0, (255, 255, 255)), (1, (255, 236, 190))]),
             (214, 150, 90), 1.5)
    booster_icon(cv, k, 150, 108, 74)
    cv.text(name, 150, 226, 34, max_w=240)
    badge(cv, 244, 60, 30, "orange")
    cv.text("x3", 244, 60, 30, width=3)


for _k, _nm in enumerate(("LINE BOMB", "BIG BOMB", "COLOUR BOMB")):
    art(f"p5-0{_k + 4}.png")(lambda cv, row, k=_k, n=_nm: booster_picture(cv, k, n))


@art("p5-03.png")
def booster_buy(cv, row):
    button(cv, "green")
    icon_coin(cv, 72, 46, 24)
    window(cv, 104, 22, 112, 48)
