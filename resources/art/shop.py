"""Shop art: the top bar items, the continue offer and lives shop, the gold shop and the daily sign-in."""
from _common import (INK, PALETTE, art, badge, button, icon_check, icon_coin, icon_cross, icon_gem, icon_heart, icon_lock, icon_plus,
                     icon_star, panel, round_button, window)
from assetlib.draw import Canvas


def top_item(cv, icon, size=27):
    light, base, dark = PALETTE["purple"]
    cv.shape(lambda c: c.rrect(30, 14, 182, 50, 25), (60, 30, 80, 235), (255, 255, 255, 220), 1.5,
             inner=((20, 0, 30, 120), 4), shadow=(0, 3, 3, 90))
    icon(cv, 38, 38, size)
    badge(cv, 196, 38, 16, "green")
    icon_plus(cv, 196, 38, 11)


art("p3-01.png")(lambda cv, row: top_item(cv, icon_coin))
art("p3-02.png")(lambda cv, row: top_item(cv, icon_heart, 33))   # the lives count sits on the heart
art("p3-03.png")(lambda cv, row: top_item(cv, icon_gem))

art("p15-02.png")(lambda cv, row: panel(cv, None))
art("p15-01.png")(lambda cv, row: round_button(cv, "red", lambda c, x, y, s: icon_cross(c, x, y, s)))


def reason(cv, text, pic):
    cv.text("OH NO!", 260, 44, 60, grad=((255, 210, 200), (255, 110, 100)))
    pic(cv, 260, 160)
    cv.text(text, 260, 266, 40, fill=(255, 255, 255), max_w=500)


def _moves_pic(cv, x, y):
    badge(cv, x, y, 62, "pink")
    cv.text("0", x, y + 4, 70, width=5)


def _time_pic(cv, x, y):
    cv.shape(lambda c: c.circle(x, y, 62), (255, 255, 255), INK, 4)
    cv.shape(lambda c: c.circle(x, y, 50), (230, 250, 255), (70, 150, 220), 2)
    c = cv.ctx
    c.move_to(x, y)
    c.line_to(x, y - 38)
    c.move_to(x, y)
    c.line_to(x + 26, y + 10)
    cv.stroke(INK, 7)


def _bomb_pic(cv, x, y):
    from board import countdown_piece
    sub = Canvas(80, 80)
    countdown_piece(sub, 3)
    cv.paste(sub.image().resize((130, 130), 1), int(x - 65), int(y - 65))
    cv.text("0", x, y + 8, 44)


art("p15-05.png")(lambda cv, row: reason(cv, "Out of moves!", _moves_pic))
art("p15-06.png")(lambda cv, row: reason(cv, "Out of time!", _time_pic))
art("p15-07.png")(lambda cv, row: reason(cv, "A countdown went off!", _bomb_pic))
art("p15-03.png")(lambda cv, row: button(cv, "grey", "GIVE UP", 40))


def continue_button(cv, enabled):
    button(cv, "green" if enabled else "grey")
    cv.text("+ CONTINUE", 112, 52, 38, max_w=180)
    window(cv, 248, 30, 96, 44)        # centred where the price lands, 96 right of the button's centre
    icon_gem(cv, 240, 52, 20)          # the gem on the window's left edge, clear of the words


art("p15-04.png")(lambda cv, row: continue_button(cv, True))
art("p15-04-01.png")(lambda cv, row: continue_button(cv, False))


@art("p18-01.png")
def more_lives(cv, row):
    cv.text("MORE LIVES", 210, 44, 58, grad=((255, 220, 230), (255, 110, 140)), max_w=400)
    icon_heart(cv, 210, 166, 80)
    cv.text("5", 210, 160, 64, width=5)


@art("p18-02.png")
def refill(cv, row):
    button(cv, "pink")
    cv.text("REFILL", 110, 52, 40)       # the price lands 100 right of the centre
    icon_gem(cv, 232, 52, 20)
    window(cv, 240, 30, 110, 46)


@art("p18-03.png")
def next_life(cv, row):
    cv.shape(lambda c: c.rrect(10, 6, 400, 126, 34), (255, 255, 255, 160), (214, 150, 90), 1.5)
    cv.text("Next life in", 210, 36, 30, fill=(255, 255, 255))
    window(cv, 120, 58, 180, 64, 24)     # the countdown lands 18 below the centre


art("p17-01.png")(lambda cv, row: panel(cv, None))


@art("p17-02.png")
def gold_head(cv, row):
    for i, (x, y) in enumerate(((70, 90), (104, 60), (450, 92), (416, 62))):
        icon_coin(cv, x, y, 30)
    cv.text("GOLD SHOP", 260, 74, 70, grad=((255, 246, 160), (250, 180, 20)), max_w=320)


def gold_tile(cv, n):
    light, base, dark = PALETTE["gold"]
    cv.shape(lambda c: c.rrect(10, 10, 240, 240, 36), cv.vgrad(10, 250, [(0, (255, 252, 230)), (1, (255, 226, 150))]), INK, 2.5,
             shadow=(0, 6, 5, 100), inner=((255, 255, 255, 200), 4))
    coins = [(130, 80)] + [(100, 88), (160, 88)] * (n > 1) + [(130, 62), (80, 70), (180, 70)] * (n > 2) + \
            [(110, 44), (150, 44), (60, 86), (200, 86)] * (n > 3)
    for x, y in coins:
        icon_coin(cv, 175 + (x - 130) * 0.6, 40 + (y - 44) * 0.8, 20)   # the amount label lands top left
    button(cv, "green", None, x=18, y=94, w=224, h=74)   # the price text (fnt64) lands at the centre
    cv.text(("SMALL", "BAG", "CHEST", "HOARD")[n - 1], 130, 206, 30, fill=(255, 255, 255))


for _n in range(1, 5):
    art(f"p17-0{_n + 2}.png")(lambda cv, row, n=_n: gold_tile(cv, n))

art("p4-01.png")(lambda cv, row: panel(cv, "DAILY BONUS", "pink"))


def day_tile(cv, day, open_):
    colour = "blue" if open_ else "grey"
    light, base, dark = PALETTE[colour]
    w = cv.w
    cv.shape(lambda c: c.rrect(8, 8, w - 16, 180, 30), cv.vgrad(8, 188, [(0, light), (1, dark)]), INK, 2.5,
             shadow=(0, 5, 4, 100), gloss=0.35, inner=((255, 255, 255, 150), 3))
    cv.text(f"DAY {day}" if day < 7 else "DAY 7 - BIG PRIZE!", w / 2, 36, 30)
    gems = min(day, 3) if day < 7 else 7
    if open_:
        for i in range(gems):
            icon_gem(cv, w / 2 + (i - (gems - 1) / 2) * (30 if day < 7 else 40), 86, 22 if day < 7 else 24)
    else:
        icon_lock(cv, w / 2, 86, 24)
    window(cv, w / 2 - 16 - 62, 118, 124, 62, 26)   # the reward label lands 16 left of and 50 below the centre


for _n in range(2, 9):
    art(f"p4-0{_n}.png")(lambda cv, row, d=_n - 1: day_tile(cv, d, True))
    art(f"p4-0{_n}-01.png")(lambda cv, row, d=_n - 1: day_tile(cv, d, False))


@art("p4-09.png")
def day_check(cv, row):
    cv.shape(lambda c: c.circle(32, 32, 27), cv.vgrad(4, 60, [(0, (150, 240, 100)), (1, (40, 160, 40))]), INK, 2.5, gloss=0.5)
    icon_check(cv, 32, 33, 17, (255, 255, 255))
