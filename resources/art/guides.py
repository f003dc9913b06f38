"""Tutorial art: guide finger and OK button, and the explaining cards that say in a few words and a picture
what a level teaches."""
import os

from _common import INK, PIECES, art, button, icon_star, piece
from assetlib import manifest as mf
from assetlib.draw import Canvas

ROWS = mf.load(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "manifest"))


@art("p25-08.png")
def finger(cv, row):
    c = cv.ctx
    c.save()
    c.translate(4, 4)
    cv.shape(lambda cc: cc.poly([(0, 0), (22, 10), (16, 26), (58, 52), (74, 70), (96, 84), (74, 118), (44, 104), (22, 84),
                                 (8, 56), (10, 26)], 7),
             cv.vgrad(0, 120, [(0, (255, 236, 214)), (1, (246, 196, 160))]), INK, 2.5, shadow=(0, 4, 3, 90))
    cv.shape(lambda cc: cc.poly([(2, 2), (16, 8), (12, 18), (4, 12)], 2), (255, 255, 255, 200))
    c.restore()


art("p25-09.png")(lambda cv, row: button(cv, "green", "OK", 48))


def _small(cv, draw, x, y, size):
    sub = Canvas(80, 80)
    draw(sub)
    cv.paste(sub.image().resize((size, size), 1), int(x - size / 2), int(y - size / 2))


def _pictos(name):
    from board import (bubble, colour_bomb, colour_wall, countdown_piece, ice, line_bomb, lock, nut_wall, sudoku_bomb,
                       wood)
    from board import bear
    P = lambda k: (lambda c: piece(c, k))    # noqa: E731
    return {
        "p25-01.png": [P(3), P(3), P(3)], "p25-02.png": [P(5), P(5), lambda c: line_bomb(c, False)],
        "p25-03.png": [P(4), P(4), lambda c: sudoku_bomb(c, None)], "p25-04.png": [P(2), P(2), lambda c: colour_bomb(c, 2)],
        "p25-01-01.png": [P(1), P(3), P(5)], "p25-02-01.png": [lambda c: line_bomb(c, True)],
        "p25-03-01.png": [lambda c: sudoku_bomb(c, None)], "p25-04-01.png": [lambda c: colour_bomb(c, 4)],
        "p25-05-01.png": [lambda c: line_bomb(c, False), lambda c: sudoku_bomb(c, None)],
        "p25-05-02.png": [lambda c: bear(c, None)], "p25-05-03.png": [lambda c: wood(c, None)],
        "p25-05-04.png": [], "p25-05-05.png": [lambda c: (piece(c, 4), lock(c, None))],
        "p25-05-06.png": [lambda c: nut_wall(c, None)], "p25-05-07.png": [lambda c: (piece(c, 5), bubble(c, None))],
        "p25-05-08.png": [lambda c: ice(c, None)], "p25-05-09.png": [lambda c: colour_wall(c, 3)],
        "p25-05-10.png": [lambda c: countdown_piece(c, 1)],
        "p26-01.png": [], "p26-02.png": [lambda c: sudoku_bomb(c, None)], "p26-03.png": [lambda c: colour_bomb(c, 1)],
    }[name]


def card(cv, row):
    lines = row.purpose.split(":", 1)[1].strip().split(" / ")
    cv.shape(lambda c: c.rrect(8, 8, cv.w - 16, cv.h - 22, 34), cv.vgrad(8, cv.h, [(0, (255, 252, 238)), (1, (255, 228, 178))]),
             INK, 2.5, shadow=(0, 6, 5, 110), inner=((255, 255, 255, 200), 4))
    pics = _pictos(row.name)
    if row.name.startswith("p26"):
        from hud import PROP_ICONS
        PROP_ICONS[1](cv, 112, 104, 56)
    n = len(pics)
    for i, fn in enumerate(pics):      # the picture side: up to three small pictures in a 200-wide column
        _small(cv, fn, 112 + (i - (n - 1) / 2) * 62, cv.h / 2 - 8, 108 if n == 1 else (76 if n == 2 else 58))
    if not pics and not row.name.startswith("p26"):
        icon_star(cv, 112, cv.h / 2 - 8, 48)
    cv.lines(lines, 400, cv.h / 2 - 8, 36, fill=(255, 255, 255), max_w=370)


for _r in ROWS.values():
    if _r.name.startswith(("p25-0", "p26-")) and _r.name not in ("p25-08.png", "p25-09.png"):
        art(_r.name)(card)
