"""Drawing kit of the game's look, on cairo: shapes, gradients, outlines, gloss, soft shadows, outlined text.

Every element is drawn by a function (canvas) -> None on a Canvas of its design box. Colours are
(r, g, b) or (r, g, b, a) with components 0..255. Fonts come from fontconfig by family name (the set-up
script installs them); a missing family silently falls back to another font, which the contact sheet shows.
"""
import math

import cairo
from PIL import Image, ImageFilter

FONT_TITLE = "League Spartan Black"
FONT_TEXT = "League Spartan Bold"
FONT_ROUND = "Comfortaa"

INK = (74, 44, 36)          # the shared dark outline colour of panels, buttons and text
CREAM = ((255, 249, 232), (255, 226, 170))
PALETTE = {
    "green": ((142, 232, 84), (52, 170, 40), (28, 110, 28)),
    "blue": ((120, 206, 255), (34, 128, 230), (20, 72, 160)),
    "orange": ((255, 214, 92), (246, 140, 28), (176, 82, 10)),
    "red": ((255, 130, 120), (226, 52, 52), (150, 24, 30)),
    "purple": ((206, 156, 255), (128, 72, 222), (78, 36, 150)),
    "pink": ((255, 160, 214), (236, 70, 160), (160, 30, 104)),
    "grey": ((226, 226, 232), (150, 150, 162), (96, 96, 108)),
    "teal": ((130, 240, 220), (24, 180, 170), (10, 110, 110)),
    "gold": ((255, 240, 140), (250, 190, 30), (176, 110, 10)),
}


def rgba(c, a=None):
    if len(c) == 4:
        r, g, b, al = c
    else:
        r, g, b = c
        al = 255
    if a is not None:
        al = a
    return (r / 255.0, g / 255.0, b / 255.0, al / 255.0)


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def lighten(c, t):
    return mix(c[:3], (255, 255, 255), t)


def darken(c, t):
    return mix(c[:3], (0, 0, 0), t)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    # ---- conversion -------------------------------------------------------------------------------
    def image(self):
        self.surface.flush()
        return Image.frombuffer("RGBA", (self.w, self.h), bytes(self.surface.get_data()), "raw", "BGRa", 0, 1).copy()

    def paste(self, img, x=0, y=0):
        """Composite a PIL RGBA image onto the canvas at (x, y)."""
        data = bytearray(img.convert("RGBA").tobytes("raw", "BGRa"))
        src = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, img.size[0], img.size[1])
        self.ctx.save()
        self.ctx.set_source_surface(src, x, y)
        self.ctx.paint()
        self.ctx.restore()

    def sub(self, w=None, h=None):
        return Canvas(w or self.w, h or self.h)

    # ---- paths ------------------------------------------------------------------------------------
    def rrect(self, x, y, w, h, r):
        c = self.ctx
        r = max(0.0, min(r, w / 2.0, h / 2.0))
        c.new_sub_path()
        c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
        c.close_path()

    def circle(self, cx, cy, r):
        self.ctx.new_sub_path()
        self.ctx.arc(cx, cy, r, 0, 2 * math.pi)
        self.ctx.close_path()

    def ellipse(self, cx, cy, rx, ry):
        c = self.ctx
        c.save()
        c.translate(cx, cy)
        c.scale(rx, ry)
        c.new_sub_path()
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.close_path()

    def poly(self, pts, smooth=0.0):
        """Closed polygon; smooth > 0 rounds each corner with that radius."""
        c = self.ctx
        if smooth <= 0:
            c.move_to(*pts[0])
            for p in pts[1:]:
                c.line_to(*p)
            c.close_path()
            return
        n = len(pts)
        for i in range(n):
            p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
            v1 = (p0[0] - p1[0], p0[1] - p1[1])
            v2 = (p2[0] - p1[0], p2[1] - p1[1])
            l1, l2 = math.hypot(*v1), math.hypot(*v2)
            r = min(smooth, l1 / 2, l2 / 2)
            a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
            b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
            if i == 0:
                c.move_to(*a)
            else:
                c.line_to(*a)
            c.curve_to(p1[0], p1[1], p1[0], p1[1], b[0], b[1])
        c.close_path()

    def star(self, cx, cy, ro, ri=None, n=5, rot=-math.pi / 2, smooth=0.0):
        ri = ro * 0.5 if ri is None else ri
        pts = []
        for i in range(2 * n):
            r = ro if i % 2 == 0 else ri
            a = rot + i * math.pi / n
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.poly(pts, smooth)

    def heart(self, cx, cy, s):
        c = self.ctx
        c.move_to(cx, cy + 0.85 * s)
        c.curve_to(cx - 1.25 * s, cy + 0.05 * s, cx - 0.95 * s, cy - 0.95 * s, cx, cy - 0.45 * s)
        c.curve_to(cx + 0.95 * s, cy - 0.95 * s, cx + 1.25 * s, cy + 0.05 * s, cx, cy + 0.85 * s)
        c.close_path()

    def drop(self, cx, cy, s):
        c = self.ctx
        c.move_to(cx, cy - 1.0 * s)
        c.curve_to(cx + 0.35 * s, cy - 0.45 * s, cx + 0.78 * s, cy - 0.05 * s, cx + 0.78 * s, cy + 0.32 * s)
        c.curve_to(cx + 0.78 * s, cy + 0.78 * s, cx + 0.42 * s, cy + 1.0 * s, cx, cy + 1.0 * s)
        c.curve_to(cx - 0.42 * s, cy + 1.0 * s, cx - 0.78 * s, cy + 0.78 * s, cx - 0.78 * s, cy + 0.32 * s)
        c.curve_to(cx - 0.78 * s, cy - 0.05 * s, cx - 0.35 * s, cy - 0.45 * s, cx, cy - 1.0 * s)
        c.close_path()

    def leaf(self, cx, cy, s):
        c = self.ctx
        c.move_to(cx - 0.8 * s, cy + 0.8 * s)
        c.curve_to(cx - 0.95 * s, cy - 0.35 * s, cx - 0.1 * s, cy - 0.95 * s, cx + 0.85 * s, cy - 0.85 * s)
        c.curve_to(cx + 0.95 * s, cy + 0.1 * s, cx + 0.35 * s, cy + 0.95 * s, cx - 0.8 * s, cy + 0.8 * s)
        c.close_path()

    def diamond(self, cx, cy, s):
        self.poly([(cx - 0.62 * s, cy - 0.45 * s), (cx - 0.3 * s, cy - 0.82 * s), (cx + 0.3 * s, cy - 0.82 * s),
                   (cx + 0.62 * s, cy - 0.45 * s), (cx, cy + 0.9 * s)], smooth=0.08 * s)

    # ---- paint ------------------------------------------------------------------------------------
    def vgrad(self, y0, y1, stops):
        g = cairo.LinearGradient(0, y0, 0, y1)
        for t, col in stops:
            g.add_color_stop_rgba(t, *rgba(col))
        return g

    def rgrad(self, cx, cy, r0, r1, stops, fx=None, fy=None):
        g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
        for t, col in stops:
            g.add_color_stop_rgba(t, *rgba(col))
        return g

    def fill(self, src, keep=False):
        c = self.ctx
        if isinstance(src, tuple):
            c.set_source_rgba(*rgba(src))
        else:
            c.set_source(src)
        c.fill_preserve() if keep else c.fill()

    def stroke(self, col, width, keep=False):
        c = self.ctx
        c.set_source_rgba(*rgba(col)) if isinstance(col, tuple) else c.set_source(col)
        c.set_line_width(width)
        c.stroke_preserve() if keep else c.stroke()

    def shape(self, path_fn, fill, outline=None, width=0.0, gloss=0.0, inner=None, shadow=None):
        """Fills a shape with a soft shadow under it, an outline around it (drawn outside the fill),
        an inner rim light and a top gloss. path_fn(canvas) adds the path."""
        if shadow:
            self.soft_shadow(path_fn, *shadow)
        c = self.ctx
        if outline is not None and width > 0:
            path_fn(self)
            self.stroke(outline, width * 2)
        path_fn(self)
        self.fill(fill)
        if inner is not None:
            c.save()
            path_fn(self)
            c.clip()
            path_fn(self)
            self.stroke(inner[0], inner[1])
            c.restore()
        if gloss > 0:
            x1, y1, x2, y2 = self._extents(path_fn)
            c.save()
            path_fn(self)
            c.clip()
            self.ellipse((x1 + x2) / 2, y1 + (y2 - y1) * 0.22, (x2 - x1) * 0.42, (y2 - y1) * 0.2)
            self.fill(self.vgrad(y1, y1 + (y2 - y1) * 0.45, [(0, (255, 255, 255, int(255 * gloss))),
                                                            (1, (255, 255, 255, 0))]))
            c.restore()

    def _extents(self, path_fn):
        c = self.ctx
        c.new_path()
        path_fn(self)
        e = c.fill_extents()
        c.new_path()
        return e

    def soft_shadow(self, path_fn, dx=0, dy=4, blur=4, alpha=90, col=(40, 20, 30)):
        sh = Canvas(self.w, self.h)
        sh.ctx.translate(dx, dy)
        path_fn(sh)
        sh.fill(col + (alpha,))
        img = sh.image().filter(ImageFilter.GaussianBlur(blur)) if blur > 0 else sh.image()
        self.paste(img)

    def glow(self, path_fn, col, blur=6, alpha=200, grow=0):
        g = Canvas(self.w, self.h)
        path_fn(g)
        g.fill(col[:3] + (alpha,), keep=grow > 0)
        if grow > 0:
            g.stroke(col[:3] + (alpha,), grow)
        self.paste(g.image().filter(ImageFilter.GaussianBlur(blur)))

    # ---- text -------------------------------------------------------------------------------------
    def _font(self, size, family):
        c = self.ctx
        c.select_font_face(family, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        c.set_font_size(size)

    def text_width(self, text, size, family=FONT_TITLE):
        self._font(size, family)
        return self.ctx.text_extents(text).x_advance

    def fit_size(self, text, size, max_w, family=FONT_TITLE):
        while size > 8 and self.text_width(text, size, family) > max_w:
            size -= 1
        return size

    def text(self, text, cx, cy, size, fill=(255, 255, 255), outline=INK, width=None, family=FONT_TITLE,
             max_w=None, shadow=True, align="center", grad=None):
        """Outlined text centred on (cx, cy) (its cap height centred vertically)."""
        if max_w:
            size = self.fit_size(text, size, max_w, family)
        c = self.ctx
        self._font(size, family)
        ext = c.text_extents(text)
        cap = c.text_extents("H")
        tx = cx - ext.x_advance / 2 if align == "center" else (cx if align == "left" else cx - ext.x_advance)
        ty = cy + cap.height / 2
        width = size * 0.16 if width is None else width

        def path(cv):
            cv.ctx.move_to(tx, ty)
            cv._font(size, family)
            cv.ctx.text_path(text)
        if shadow:
            self.soft_shadow(path, 0, max(2, size * 0.07), 1.5, 110, INK)
        if outline is not None and width > 0:
            path(self)
            self.stroke(outline, width * 2)
        path(self)
        if grad:
            self.fill(self.vgrad(ty - cap.height, ty, [(0, grad[0]), (1, grad[1])]))
        else:
            self.fill(fill)
        return size

    def lines(self, lines, cx, cy, size, gap=1.2, **kw):
        """Lines one under another, centred on (cx, cy), all in one size: with max_w, the largest size (up
        to size) at which every line fits, so that a long line does not shrink alone."""
        max_w = kw.pop("max_w", None)
        if max_w:
            size = min(self.fit_size(ln, size, max_w, kw.get("family", FONT_TITLE)) for ln in lines)
        n = len(lines)
        for i, ln in enumerate(lines):
            self.text(ln, cx, cy + (i - (n - 1) / 2) * size * gap, size, **kw)


def prng(seed):
    """Small deterministic generator (xorshift) so that scattered details never change between builds."""
    state = [seed * 2654435761 % 2**32 or 1]

    def nxt():
        x = state[0]
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        state[0] = x
        return x / 2**32
    return nxt
