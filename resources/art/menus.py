"""Main menu, tips, help and pause art."""
import math

from _common import (INK, PALETTE, PIECES, art, block, button, darken, draw_symbol, icon_cross, icon_star, panel, piece,
                     round_button)
from assetlib.draw import Canvas, FONT_TITLE


@art("p1-02.png")
def title(cv, row):
    letters = "TILE POP"
    cols = [3, 1, 5, 4, None, 2, 6, 1]
    size = 132
    widths = [cv.text_width(ch, size) * 0.92 if ch != " " else 30 for ch in letters]
    x = (cv.w - sum(widths)) / 2
    for i, (ch, wdt) in enumerate(zip(letters, widths)):
        if ch != " ":
            light, base, dark, _ = PIECES[cols[i]]
            cv.ctx.save()
            cx, cy = x + wdt / 2, 150 + (8 if i % 2 else -6)
            cv.ctx.translate(cx, cy)
            cv.ctx.rotate((-0.06, 0.05, -0.03, 0.06, 0, -0.05, 0.04, -0.06)[i])
            cv.text(ch, 0, 0, size, outline=INK, width=11, grad=(light, base))
            cv.ctx.restore()
        x += wdt
    # a ribbon under the title and pieces around it
    light, base, dark = PALETTE["purple"]
    cv.shape(lambda c: c.rrect(140, 236, 380, 62, 31), cv.vgrad(236, 298, [(0, light), (1, dark)]), INK, 2.5, gloss=0.4)
    cv.text("PUZZLE PARTY", 330, 267, 36, max_w=340)
    for k, (px, py, s, rot) in enumerate(((50, 70, 0.7, -0.3), (610, 60, 0.65, 0.25), (40, 250, 0.55, 0.2), (620, 250, 0.6, -0.2))):
        sub = Canvas(80, 80)
        piece(sub, (3, 4, 5, 1)[k])
        img = sub.image().rotate(math.degrees(rot), expand=True, resample=3)
        img = img.resize((int(img.size[0] * s), int(img.size[1] * s)))
        cv.paste(img, int(px - img.size[0] / 2), int(py - img.size[1] / 2))
    from board import bear, bunny, duck, penguin
    for i, fn in enumerate((bear, duck, penguin, bunny)):     # the toys cheer under the title
        sub = Canvas(80, 80)
        fn(sub, None)
        img = sub.image().resize((118, 118), 1).rotate((8, -6, 6, -8)[i], expand=True, resample=3)
        cv.paste(img, int(120 + i * 140 - img.size[0] / 2), int(372 - img.size[1] / 2 + (i % 2) * 12))


art("p1-03.png")(lambda cv, row: button(cv, "green", "PLAY", 64))
art("p1-04.png")(lambda cv, row: button(cv, "blue", "SHARE", 40))
art("p1-05.png")(lambda cv, row: button(cv, "orange", "MORE GAMES", 34))
art("p19-02.png")(lambda cv, row: button(cv, "orange", "BACK", 44))


def mini_board(cv, x0, y0, cell, grid, marks=()):
    """A small picture of the board: digits are piece colours, '.' an empty cell."""
    for r, line in enumerate(grid):
        for c, ch in enumerate(line):
            x, y = x0 + c * cell, y0 + r * cell
            cv.shape(lambda cc, a=x, b=y: cc.rrect(a + 1, b + 1, cell - 2, cell - 2, cell * 0.2), (120, 90, 170, 120))
            if ch.isdigit():
                sub = Canvas(80, 80)
                piece(sub, int(ch))
                img = sub.image().resize((int(cell), int(cell)), 1)
                cv.paste(img, int(x), int(y))
    for (r, c) in marks:
        cv.rrect(x0 + c * cell + 1, y0 + r * cell + 1, cell - 2, cell - 2, cell * 0.2)
        cv.stroke((255, 255, 255), 4)


def finger(cv, x, y, s=1.0):
    c = cv.ctx
    c.save()
    c.translate(x, y)
    c.scale(s, s)
    cv.shape(lambda cc: cc.poly([(0, 0), (14, 4), (10, 16), (40, 38), (48, 58), (30, 72), (8, 60), (-4, 40), (4, 14)], 5),
             (255, 220, 190), INK, 2)
    c.restore()


TIPS = {
    1: ("TIP", ["Tap a group of two or", "more same pieces!"], ["3311", "3312", "4422"], [(0, 0), (0, 1), (1, 0), (1, 1)]),
    2: ("TIP", ["Groups of 5 or more", "leave a bomb behind!"], ["55551", "56661", "22366"], [(0, 0), (0, 1), (0, 2), (0, 3), (1, 0)]),
    3: ("TIP", ["Tap two touching bombs", "for a super blast!"], None, ()),
}


def tip_card(cv, k):
    head, lines, grid, marks = TIPS[k]
    panel(cv, head, ("pink", "blue", "green")[k - 1])
    if grid:
        cell = 90 if len(grid[0]) == 4 else 80
        w = cell * len(grid[0])
        mini_board(cv, (cv.w - w) / 2, 150, cell, grid, marks)
        finger(cv, (cv.w - w) / 2 + cell * 1.2, 150 + cell * 1.1, 1.3)
    else:
        from board import line_bomb, sudoku_bomb
        for i, fn in enumerate((lambda c: line_bomb(c, False), lambda c: sudoku_bomb(c, None))):
            sub = Canvas(80, 80)
            fn(sub)
            cv.paste(sub.image().resize((150, 150), 1), 140 + i * 170, 180)
        icon_star(cv, 300, 260, 30)
    cv.lines(lines, cv.w / 2, cv.h - 170, 42, max_w=cv.w - 80)


for _k in (1, 2, 3):
    art(f"p20-0{_k}.png")(lambda cv, row, k=_k: tip_card(cv, k))


@art("p19-01.png")
def help_picture(cv, row):
    panel(cv, "HOW TO PLAY", "green")
    y = 150
    items = [
        ("Tap 2+ touching pieces of one colour.", lambda c, x, yy: [mini_row(c, x, yy, [2, 2, 2])]),
        ("5-6 make a line bomb, 7-8 a big bomb, 9+ a colour bomb.", lambda c, x, yy: specials(c, x, yy)),
        ("Reach every goal before the moves or time run out.", lambda c, x, yy: goals(c, x, yy)),
        ("Boosters help when you are stuck!", lambda c, x, yy: boosters(c, x, yy)),
    ]
    for text, pic in items:
        cv.shape(lambda c, yy=y: c.rrect(50, yy, cv.w - 100, 190, 28), (255, 255, 255, 150), (214, 150, 90, 160), 1.2)
        pic(cv, cv.w / 2, y + 70)
        words = text.split(" ")
        half = len(words) // 2 + (1 if len(text) > 36 else len(words))
        cv.lines([" ".join(words[:half]), " ".join(words[half:])] if len(text) > 36 else [text], cv.w / 2, y + 150, 28,
                 fill=(255, 255, 255), max_w=cv.w - 140)
        y += 205


def _small(cv, fn, x, y, size=64):
    sub = Canvas(80, 80)
    fn(sub)
    cv.paste(sub.image().resize((size, size), 1), int(x - size / 2), int(y - size / 2))


def mini_row(cv, x, y, cols):
    for i, k in enumerate(cols):
        _small(cv, lambda c, kk=k: piece(c, kk), x + (i - (len(cols) - 1) / 2) * 66, y)


def specials(cv, x, y):
    from board import colour_bomb, line_bomb, sudoku_bomb
    for i, fn in enumerate((lambda c: line_bomb(c, True), lambda c: sudoku_bomb(c, None), lambda c: colour_bomb(c, 4))):
        _small(cv, fn, x + (i - 1) * 90, y)


def goals(cv, x, y):
    from board import ice, wood
    for i, fn in enumerate((lambda c: piece(c, 3), wood, ice)):
        _small(cv, (lambda c, f=fn: f(c, None)) if i else fn, x + (i - 1) * 90, y)


def boosters(cv, x, y):
    from hud import PROP_ICONS
    for i in range(5):
        PROP_ICONS[i + 1](cv, x + (i - 2) * 86, y, 30)


# ---- pause ------------------------------------------------------------------------------------------
art("p12-02.png")(lambda cv, row: panel(cv, "PAUSED", "blue"))
art("p12-01.png")(lambda cv, row: round_button(cv, "red", lambda c, x, y, s: icon_cross(c, x, y, s)))
art("p12-03.png")(lambda cv, row: button(cv, "green", "CONTINUE", 44))
art("p12-04.png")(lambda cv, row: button(cv, "orange", "RESTART", 44))
art("p12-05.png")(lambda cv, row: button(cv, "red", "QUIT", 44))


def speaker(cv, x, y, s, on=True):
    cv.shape(lambda c: c.poly([(x - s * 0.9, y - s * 0.3), (x - s * 0.45, y - s * 0.3), (x + s * 0.1, y - s * 0.8),
                               (x + s * 0.1, y + s * 0.8), (x - s * 0.45, y + s * 0.3), (x - s * 0.9, y + s * 0.3)], 3),
             (255, 255, 255), INK, 2)
    c = cv.ctx
    if on:
        for r in (0.45, 0.8):
            c.new_sub_path()
            c.arc(x + s * 0.15, y, s * r, -0.8, 0.8)
            cv.stroke(INK, 7)
            c.new_sub_path()
            c.arc(x + s * 0.15, y, s * r, -0.8, 0.8)
            cv.stroke((255, 255, 255), 3.5)
    else:
        icon_cross(cv, x + s * 0.6, y, s * 0.55, (255, 110, 110))


art("p12-06.png")(lambda cv, row: round_button(cv, "teal", lambda c, x, y, s: speaker(c, x, y, s, True)))
art("p12-06-01.png")(lambda cv, row: round_button(cv, "grey", lambda c, x, y, s: speaker(c, x, y, s, False)))


def _share(cv, x, y, s):
    from levelmap import MENU_ICONS
    MENU_ICONS["share"](cv, x, y, s)


def _more(cv, x, y, s):
    from levelmap import MENU_ICONS
    MENU_ICONS["more"](cv, x, y, s)


art("p12-07.png")(lambda cv, row: round_button(cv, "blue", _share))
art("p12-08.png")(lambda cv, row: round_button(cv, "purple", _more))


@art("vvprivacy.png")
def privacy_button(cv, row):
    """The main menu's privacy-policy link: a quiet dark pill with the words, under the buttons."""
    cv.shape(lambda c: c.rrect(2, 2, cv.w - 4, cv.h - 4, (cv.h - 4) / 2), (40, 20, 70, 150), (255, 255, 255, 120), 1.5)
    cv.text("Privacy Policy", cv.w / 2, cv.h / 2 + 1, 24, fill=(255, 255, 255), width=4, max_w=cv.w - 30)
