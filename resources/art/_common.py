"""Shared look of the game's art: piece colours and symbols, buttons, panels, badges and icons.

Used by every art module of this folder; import with `from _common import *`.
"""
import math

from assetlib.draw import CREAM, FONT_TEXT, FONT_TITLE, INK, PALETTE, Canvas, darken, lighten, mix, prng  # noqa: F401
from assetlib.registry import art  # noqa: F401

# piece colours 1-6: (light, base, dark) and the symbol that tells them apart without colour
PIECES = {
    1: ((255, 244, 130), (255, 200, 10), (196, 120, 0), "star"),
    2: ((255, 160, 234), (230, 60, 188), (146, 16, 118), "heart"),
    3: ((255, 128, 112), (218, 32, 44), (136, 8, 22), "circle"),
    4: ((150, 222, 255), (36, 158, 242), (10, 86, 168), "drop"),
    5: ((190, 248, 120), (96, 200, 40), (30, 124, 18), "leaf"),
    6: ((136, 146, 240), (56, 62, 176), (24, 24, 98), "diamond"),
}
SYMBOL_OF = {k: v[3] for k, v in PIECES.items()}


def symbol(cv, kind, cx, cy, s):
    """Adds the path of a piece symbol of size s (about its half height) centred on (cx, cy)."""
    if kind == "star":
        cv.star(cx, cy + s * 0.06, s * 1.05, s * 0.5, smooth=s * 0.12)
    elif kind == "heart":
        cv.heart(cx, cy + s * 0.05, s * 0.95)
    elif kind == "circle":
        cv.circle(cx, cy, s * 0.78)
    elif kind == "drop":
        cv.drop(cx, cy + s * 0.05, s * 0.92)
    elif kind == "leaf":
        cv.leaf(cx, cy, s * 0.92)
    elif kind == "diamond":
        cv.diamond(cx, cy + s * 0.02, s * 1.02)


def draw_symbol(cv, kind, cx, cy, s, fill=(255, 255, 255), shade=None, outline=None, width=0.0):
    """A piece symbol, embossed: dark outline, a fill that takes on the piece's tint towards the bottom."""
    def p(c):
        symbol(c, kind, cx, cy, s)
    if shade is not None:
        cv.soft_shadow(p, 0, 2, 1.2, 110, darken(shade, 0.3))
        fill = cv.vgrad(cy - s, cy + s, [(0, (255, 255, 255)), (0.55, fill), (1, mix(fill, lighten(shade, 0.35), 0.55))])
    cv.shape(p, fill, outline, width)
    if kind == "leaf":
        c = cv.ctx
        c.move_to(cx - 0.55 * s, cy + 0.55 * s)
        c.curve_to(cx - 0.1 * s, cy + 0.0 * s, cx + 0.2 * s, cy - 0.3 * s, cx + 0.6 * s, cy - 0.6 * s)
        cv.stroke(shade or (60, 140, 40), max(2.0, s * 0.09))


def block(cv, colour, inset=5, radius=19, outline=3.0):
    """The jelly block every ordinary piece is made of, filling the 80 x 80 cell."""
    light, base, dark = PIECES[colour][:3]
    x = y = inset
    w = cv.w - 2 * inset
    h = cv.h - 2 * inset

    def p(c):
        c.rrect(x, y, w, h, radius)
    cv.shape(p, cv.vgrad(y, y + h, [(0, light), (0.45, base), (1, dark)]), darken(dark, 0.35), outline / 2,
             inner=(lighten(base, 0.55) + (150,), 3))
    # soft top gloss band
    c = cv.ctx
    c.save()
    p(cv)
    c.clip()
    cv.rrect(x + 7, y + 4, w - 14, h * 0.38, radius * 0.7)
    cv.fill(cv.vgrad(y + 4, y + 4 + h * 0.38, [(0, (255, 255, 255, 150)), (1, (255, 255, 255, 10))]))
    c.restore()


def piece(cv, colour, sym=True):
    block(cv, colour)
    if sym:
        light, base, dark, kind = PIECES[colour]
        draw_symbol(cv, kind, cv.w / 2, cv.h / 2 + 1, 23, fill=(255, 255, 255), shade=dark,
                    outline=darken(dark, 0.25) + (230,), width=1.4)


# ---- buttons, panels, badges -----------------------------------------------------------------------

def button(cv, colour="green", text=None, size=None, x=None, y=None, w=None, h=None, radius=None,
           text_fill=(255, 255, 255), shadow=True, outline=4.0):
    light, base, dark = PALETTE[colour]
    pad = 6
    x = pad if x is None else x
    y = pad if y is None else y
    w = cv.w - 2 * pad if w is None else w
    h = cv.h - 2 * pad - 4 if h is None else h
    r = min(h / 2.0, 34) if radius is None else radius

    def p(c):
        c.rrect(x, y, w, h, r)
    # the darker base under the button gives it thickness
    cv.soft_shadow(p, 0, 5, 3, 90) if shadow else None
    cv.ctx.save()
    cv.ctx.translate(0, 4)
    cv.shape(p, darken(dark, 0.1), INK, outline / 2)
    cv.ctx.restore()
    cv.shape(p, cv.vgrad(y, y + h, [(0, light), (0.5, base), (1, darken(base, 0.08))]), INK, outline / 2,
             inner=(lighten(light, 0.4) + (160,), 3), gloss=0.55)
    if text:
        cv.text(text, x + w / 2, y + h / 2 - 1, size or h * 0.46, fill=text_fill, max_w=w - 24)


def round_button(cv, colour="blue", icon=None, r=None, cx=None, cy=None):
    light, base, dark = PALETTE[colour]
    cx = cv.w / 2 if cx is None else cx
    cy = cv.h / 2 - 2 if cy is None else cy
    r = min(cv.w, cv.h) / 2 - 6 if r is None else r

    def p(c):
        c.circle(cx, cy, r)
    cv.soft_shadow(p, 0, 5, 3, 90)
    cv.ctx.save()
    cv.ctx.translate(0, 3)
    cv.shape(p, darken(dark, 0.1), INK, 2)
    cv.ctx.restore()
    cv.shape(p, cv.rgrad(cx, cy - r * 0.4, 0, r * 1.3, [(0, light), (0.6, base), (1, darken(base, 0.1))]),
             INK, 2, inner=(lighten(light, 0.4) + (150,), 3), gloss=0.5)
    if icon:
        icon(cv, cx, cy, r * 0.62)


def panel(cv, title=None, colour="purple", x=None, y=None, w=None, h=None, title_size=46):
    """Cream card with a thick outline, a wooden-warm rim and an optional title ribbon on its top edge."""
    pad = 10
    x = pad if x is None else x
    y = (pad + (34 if title else 0)) if y is None else y
    w = cv.w - 2 * pad if w is None else w
    h = cv.h - y - pad - 6 if h is None else h

    def outer(c):
        c.rrect(x, y, w, h, 40)

    def inner(c):
        c.rrect(x + 16, y + 16, w - 32, h - 32, 28)
    cv.shape(outer, cv.vgrad(y, y + h, [(0, (255, 190, 110)), (1, (226, 128, 60))]), INK, 2.5,
             shadow=(0, 8, 6, 100), inner=((255, 226, 170, 200), 4))
    cv.shape(inner, cv.vgrad(y, y + h, [(0, CREAM[0]), (1, CREAM[1])]), (196, 110, 52), 1.5,
             inner=((255, 255, 255, 160), 4))
    if title:
        ribbon(cv, title, cv.w / 2, y + 4, min(w - 60, 460), 78, colour, title_size)


def ribbon(cv, text, cx, cy, w, h, colour="purple", size=44):
    light, base, dark = PALETTE[colour]
    c = cv.ctx
    # tails
    for sgn in (-1, 1):
        tail = [(cx + sgn * (w / 2 - 10), cy - h * 0.2), (cx + sgn * (w / 2 + 34), cy - h * 0.12),
                (cx + sgn * (w / 2 + 18), cy + h * 0.2), (cx + sgn * (w / 2 + 34), cy + h * 0.52),
                (cx + sgn * (w / 2 - 10), cy + h * 0.45)]
        cv.shape(lambda cv_, t=tail: cv_.poly(t, 3), darken(base, 0.25), INK, 2)

    def p(cv_):
        cv_.rrect(cx - w / 2, cy - h / 2, w, h, 18)
    cv.shape(p, cv.vgrad(cy - h / 2, cy + h / 2, [(0, light), (0.55, base), (1, dark)]), INK, 2.5,
             shadow=(0, 4, 3, 90), gloss=0.45, inner=(lighten(light, 0.3) + (150,), 3))
    if text:
        cv.text(text, cx, cy - 1, size, max_w=w - 30)
    del c


def badge(cv, cx, cy, r, colour="red", text=None, size=None):
    light, base, dark = PALETTE[colour]
    cv.shape(lambda c: c.circle(cx, cy, r), cv.vgrad(cy - r, cy + r, [(0, light), (1, dark)]), INK, 2,
             gloss=0.4)
    if text:
        cv.text(text, cx, cy, size or r * 1.1, width=2)


def window(cv, x, y, w, h, r=None):
    """Dark inset window where a label (counter, price) is shown."""
    r = h / 2 if r is None else r
    cv.shape(lambda c: c.rrect(x, y, w, h, r), cv.vgrad(y, y + h, [(0, (70, 40, 96)), (1, (110, 74, 140))]),
             (255, 255, 255, 200), 1.5, inner=((30, 10, 40, 140), 4))


# ---- small icons (cx, cy, s = half size) --------------------------------------------------------

def icon_star(cv, cx, cy, s, fill=None):
    fill = fill or cv.vgrad(cy - s, cy + s, [(0, (255, 246, 140)), (0.6, (255, 196, 20)), (1, (230, 130, 0))])
    cv.shape(lambda c: c.star(cx, cy + s * 0.08, s, s * 0.48, smooth=s * 0.1), fill, INK, max(1.5, s * 0.09),
             gloss=0.5)


def icon_coin(cv, cx, cy, s):
    cv.shape(lambda c: c.circle(cx, cy, s), cv.rgrad(cx - s * 0.3, cy - s * 0.3, 0, s * 1.4,
             [(0, (255, 246, 160)), (0.6, (250, 196, 30)), (1, (200, 120, 0))]), INK, max(1.5, s * 0.1))
    cv.shape(lambda c: c.circle(cx, cy, s * 0.68), None or (0, 0, 0, 0), (190, 120, 10), max(1, s * 0.06))
    cv.text("$", cx, cy, s * 1.0, fill=(255, 236, 120), outline=(176, 100, 0), width=max(1, s * 0.06), shadow=False)


def icon_gem(cv, cx, cy, s):
    pts = [(cx - s, cy - s * 0.3), (cx - s * 0.5, cy - s * 0.85), (cx + s * 0.5, cy - s * 0.85), (cx + s, cy - s * 0.3),
           (cx, cy + s)]
    cv.shape(lambda c: c.poly(pts, s * 0.08), cv.vgrad(cy - s, cy + s, [(0, (170, 250, 255)), (0.5, (40, 190, 250)),
             (1, (20, 90, 210))]), INK, max(1.5, s * 0.09))
    c = cv.ctx
    c.move_to(cx - s, cy - s * 0.3)
    c.line_to(cx + s, cy - s * 0.3)
    c.move_to(cx - s * 0.5, cy - s * 0.85)
    c.line_to(cx - s * 0.25, cy - s * 0.3)
    c.line_to(cx, cy + s)
    c.line_to(cx + s * 0.25, cy - s * 0.3)
    c.line_to(cx + s * 0.5, cy - s * 0.85)
    cv.stroke((255, 255, 255, 170), max(1, s * 0.07))


def icon_heart(cv, cx, cy, s):
    cv.shape(lambda c: c.heart(cx, cy + s * 0.05, s), cv.vgrad(cy - s, cy + s, [(0, (255, 130, 140)),
             (0.6, (236, 40, 70)), (1, (170, 10, 40))]), INK, max(1.5, s * 0.1), gloss=0.5)


def icon_check(cv, cx, cy, s, colour=(90, 220, 60)):
    pts = [(cx - s, cy), (cx - s * 0.35, cy + s * 0.65), (cx + s, cy - s * 0.7)]
    c = cv.ctx
    for col, wdt in ((INK, s * 0.62), (colour, s * 0.36)):
        c.move_to(*pts[0])
        c.line_to(*pts[1])
        c.line_to(*pts[2])
        cv.stroke(col, wdt)


def icon_cross(cv, cx, cy, s, colour=(255, 255, 255)):
    c = cv.ctx
    for col, wdt in ((INK, s * 0.55), (colour, s * 0.3)):
        c.move_to(cx - s * 0.6, cy - s * 0.6)
        c.line_to(cx + s * 0.6, cy + s * 0.6)
        c.move_to(cx + s * 0.6, cy - s * 0.6)
        c.line_to(cx - s * 0.6, cy + s * 0.6)
        cv.stroke(col, wdt)


def icon_plus(cv, cx, cy, s, colour=(255, 255, 255)):
    c = cv.ctx
    for col, wdt in ((INK, s * 0.62), (colour, s * 0.36)):
        c.move_to(cx - s * 0.6, cy)
        c.line_to(cx + s * 0.6, cy)
        c.move_to(cx, cy - s * 0.6)
        c.line_to(cx, cy + s * 0.6)
        cv.stroke(col, wdt)


def icon_lock(cv, cx, cy, s):
    c = cv.ctx
    c.new_sub_path()
    c.arc(cx, cy - s * 0.15, s * 0.5, math.pi, 0)
    cv.stroke(INK, s * 0.42)
    c.new_sub_path()
    c.arc(cx, cy - s * 0.15, s * 0.5, math.pi, 0)
    cv.stroke((200, 200, 214), s * 0.22)
    cv.shape(lambda c_: c_.rrect(cx - s * 0.75, cy - s * 0.2, s * 1.5, s * 1.15, s * 0.25),
             cv.vgrad(cy - s * 0.2, cy + s, [(0, (255, 222, 90)), (1, (214, 140, 10))]), INK, max(1.5, s * 0.1), gloss=0.4)
    cv.shape(lambda c_: c_.circle(cx, cy + s * 0.3, s * 0.16), INK)


def arrow_path(cv, cx, cy, length, width, angle=0.0, head=None):
    """Double-free single arrow path pointing at `angle` (0 = right), centred on (cx, cy)."""
    head = width * 1.9 if head is None else head
    hl = length / 2
    pts = [(-hl, -width / 2), (hl - head, -width / 2), (hl - head, -head * 0.75), (hl, 0), (hl - head, head * 0.75),
           (hl - head, width / 2), (-hl, width / 2)]
    ca, sa = math.cos(angle), math.sin(angle)
    cv.poly([(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in pts], smooth=2)


def double_arrow_path(cv, cx, cy, length, width, angle=0.0):
    head = width * 1.7
    hl = length / 2
    pts = [(-hl, 0), (-hl + head, -head * 0.75), (-hl + head, -width / 2), (hl - head, -width / 2), (hl - head, -head * 0.75),
           (hl, 0), (hl - head, head * 0.75), (hl - head, width / 2), (-hl + head, width / 2), (-hl + head, head * 0.75)]
    ca, sa = math.cos(angle), math.sin(angle)
    cv.poly([(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in pts], smooth=2)
