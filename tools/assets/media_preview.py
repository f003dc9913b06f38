#!/usr/bin/env python3
"""Review sheets of the built particle effects and bitmap fonts, for a person to look at.

    media_preview.py RESOURCES OUTPUT_FOLDER

Writes particles.png (each effect simulated as the particle-designer format describes it, on a busy
9 x 9 board of 80-unit cells or on a 720 x 1280 screen, placed and tinted the way the game uses it,
at four moments) and fonts.png (every .fnt laid out from its metrics and kernings, tinted the way the
game tints labels, on a busy background). Depends on numpy and python3-pil. Limits: an approximation of
an engine's particle system (free position type, no texture flipping), good enough to judge an effect.
"""
import math
import os
import plistlib
import random
import sys

import numpy as np
from PIL import Image, ImageDraw

import media_check

BOARD = 720  # a full 9 x 9 board of 80-unit cells
SCREEN = (720, 1280)


class Emitter:
    """One particle system stepped at 60 frames a second; path(t) gives the source position."""

    def __init__(self, plist, path, overrides=None):
        self.p = dict(plist, **(overrides or {}))
        self.path = path
        self.rng = random.Random(7)
        self.particles = []
        self.elapsed = 0.0
        self.carry = 0.0

    def _var(self, key):
        return self.p[key] + self.p[key + "Variance"] * self.rng.uniform(-1, 1)

    def _spawn(self, source):
        p, r = self.p, self.rng
        life = max(self._var("particleLifespan"), 1e-3)
        colour = lambda part: [min(max(p[f"{part}Color{c}"] + p[f"{part}ColorVariance{c}"] * r.uniform(-1, 1), 0), 1)
                               for c in ("Red", "Green", "Blue", "Alpha")]
        start_size = max(self._var("startParticleSize"), 0)
        end_size = start_size if p["finishParticleSize"] == -1 else max(self._var("finishParticleSize"), 0)
        angle = math.radians(self._var("angle"))
        part = {
            "pos": [source[0] + p["sourcePositionVariancex"] * r.uniform(-1, 1),
                    source[1] + p["sourcePositionVariancey"] * r.uniform(-1, 1)],
            "origin": list(source), "age": 0.0, "life": life,
            "c0": colour("start"), "c1": colour("finish"), "s0": start_size, "s1": end_size,
            "r0": self._var("rotationStart"), "r1": self._var("rotationEnd"),
        }
        if p["emitterType"] == 0:
            speed = self._var("speed")
            part.update(dir=[math.cos(angle) * speed, math.sin(angle) * speed],
                        radial=p["radialAcceleration"] + p["radialAccelVariance"] * r.uniform(-1, 1),
                        tangential=p["tangentialAcceleration"] + p["tangentialAccelVariance"] * r.uniform(-1, 1))
        else:
            r0 = self._var("maxRadius")
            r1 = p["minRadius"] + p["minRadiusVariance"] * r.uniform(-1, 1)
            part.update(angle=angle, radius=r0, dr=(r1 - r0) / life,
                        dps=math.radians(self._var("rotatePerSecond")))
        self.particles.append(part)

    def step(self, dt):
        p = self.p
        source = self.path(self.elapsed)
        if p["duration"] == -1 or self.elapsed < p["duration"]:
            self.carry += dt * p["maxParticles"] / p["particleLifespan"]
            while self.carry >= 1 and len(self.particles) < p["maxParticles"]:
                self._spawn(source)
                self.carry -= 1
        alive = []
        for q in self.particles:
            q["age"] += dt
            if q["age"] >= q["life"]:
                continue
            if p["emitterType"] == 0:
                dx, dy = q["pos"][0] - q["origin"][0], q["pos"][1] - q["origin"][1]
                n = math.hypot(dx, dy) or 1.0
                rx, ry = dx / n, dy / n
                ax = rx * q["radial"] - ry * q["tangential"] + p["gravityx"]
                ay = ry * q["radial"] + rx * q["tangential"] + p["gravityy"]
                q["dir"][0] += ax * dt
                q["dir"][1] += ay * dt
                q["pos"][0] += q["dir"][0] * dt
                q["pos"][1] += q["dir"][1] * dt
            else:
                q["angle"] += q["dps"] * dt
                q["radius"] += q["dr"] * dt
                q["pos"] = [q["origin"][0] - math.cos(q["angle"]) * q["radius"],
                            q["origin"][1] - math.sin(q["angle"]) * q["radius"]]
            alive.append(q)
        self.particles = alive
        self.elapsed += dt


def _sprite(texture, size, rotation, cache):
    key = (id(texture), max(int(size), 1), int(rotation) % 360 // 10)
    if key not in cache:
        img = texture.resize((key[1], key[1]), Image.BILINEAR).rotate(-key[2] * 10, Image.BILINEAR, expand=False)
        cache[key] = np.asarray(img, dtype=np.float32) / 255.0
    return cache[key]


def draw_particles(canvas, emitter, texture, scale, height, cache):
    """Composites the live particles onto a float RGB canvas (y up in world, down in the image)."""
    additive = emitter.p["blendFuncDestination"] == 1
    h, w = canvas.shape[:2]
    for q in emitter.particles:
        t = q["age"] / q["life"]
        colour = [a + (b - a) * t for a, b in zip(q["c0"], q["c1"])]
        size = (q["s0"] + (q["s1"] - q["s0"]) * t) * scale
        if size < 1:
            continue
        spr = _sprite(texture, size, q["r0"] + (q["r1"] - q["r0"]) * t, cache)
        n = spr.shape[0]
        x0 = int(q["pos"][0] * scale - n / 2)
        y0 = int((height - q["pos"][1]) * scale - n / 2)
        xa, ya, xb, yb = max(x0, 0), max(y0, 0), min(x0 + n, w), min(y0 + n, h)
        if xa >= xb or ya >= yb:
            continue
        part = spr[ya - y0 : yb - y0, xa - x0 : xb - x0]
        rgb = part[..., :3] * np.array(colour[:3], dtype=np.float32)
        alpha = part[..., 3:4] * colour[3]
        region = canvas[ya:yb, xa:xb]
        canvas[ya:yb, xa:xb] = region + rgb * alpha if additive else region * (1 - alpha) + rgb * alpha


def board_background(scale):
    """A busy board: cells in two tones with scattered coloured pieces, as the effects will see it."""
    size = int(BOARD * scale)
    img = Image.new("RGB", (size, size), (58, 44, 92))
    d = ImageDraw.Draw(img)
    rng = random.Random(3)
    colours = [(255, 210, 40), (226, 74, 204), (232, 58, 58), (58, 132, 240), (52, 176, 80), (48, 58, 150)]
    cell = 80 * scale
    for r in range(9):
        for c in range(9):
            x, y = c * cell, r * cell
            d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(86, 70, 130) if (r + c) % 2 else (72, 58, 112))
            if rng.random() < 0.8:
                inset, outset = cell * 0.14, cell * 0.86
                d.ellipse([x + inset, y + inset, x + outset, y + outset], fill=rng.choice(colours))
    return img


def screen_background(scale):
    w, h = int(SCREEN[0] * scale), int(SCREEN[1] * scale)
    img = Image.new("RGB", (w, h), (110, 170, 220))
    img.paste(board_background(scale), (0, int((SCREEN[1] - BOARD) / 2 * scale)))
    return img


def cell_centre(row, col):
    return (col * 80 + 40, BOARD - (row * 80 + 40))


def mover(start, end, seconds):
    return lambda t: tuple(a + (b - a) * min(t / seconds, 1.0) for a, b in zip(start, end))


def tint(rgb):
    c = [v / 255.0 for v in rgb]
    return {"startColorRed": c[0], "startColorGreen": c[1], "startColorBlue": c[2], "startColorAlpha": 1.0,
            "finishColorRed": c[0], "finishColorGreen": c[1], "finishColorBlue": c[2], "finishColorAlpha": 1.0,
            **{f"{p}ColorVariance{ch}": 0.0 for p in ("start", "finish") for ch in ("Red", "Green", "Blue", "Alpha")}}


def spread(x, y):
    """The position variance that the game sets on a line blast."""
    return {"sourcePositionVariancex": float(x), "sourcePositionVariancey": float(y)}


def scenes():
    """(effect, label, world, [(path, overrides, texture override)], times) as the game uses them."""
    still = lambda point: (lambda t: point)
    return [
        ("face", "piece bursts, tinted red / yellow / blue", "board",
         [(still(cell_centre(4, 4)), tint((255, 0, 0)), None), (still(cell_centre(2, 1)), tint((255, 255, 0)), None),
          (still(cell_centre(6, 7)), tint((0, 0, 255)), None)], [0.05, 0.15, 0.3, 0.5]),
        ("ice", "obstacles: ice / wood / nut", "board",
         [(still(cell_centre(4, 4)), None, None), (still(cell_centre(2, 1)), None, "p9-03.png"),
          (still(cell_centre(6, 7)), None, "p9-09.png")], [0.05, 0.2, 0.4, 0.7]),
        ("bomb_w", "row blast, row 4", "board",
         [(still((360, cell_centre(4, 0)[1])), spread(360, 10), None)],
         [0.08, 0.2, 0.35, 0.55]),
        ("bomb_h", "column blast, column 2", "board",
         [(still((cell_centre(0, 2)[0], 360)), spread(10, 360), None)],
         [0.08, 0.2, 0.35, 0.55]),
        ("sudoku", "3 x 3 blast at (4, 4)", "board", [(still(cell_centre(4, 4)), None, None)], [0.05, 0.15, 0.3, 0.5]),
        ("same_color_bomb", "comet (0.8 s flight)", "board",
         [(mover(cell_centre(8, 0), cell_centre(1, 7), 0.8), None, None)], [0.1, 0.3, 0.55, 0.8]),
        ("step", "countdown piece fizz", "board", [(still(cell_centre(4, 4)), None, None)], [0.2, 0.5, 0.8, 1.1]),
        ("prop_two", "broom crossing row 4", "board",
         [(mover(cell_centre(4, 0), cell_centre(4, 8), 1.35), None, None)], [0.3, 0.6, 1.0, 1.35]),
        ("prop_four", "magnet", "board", [(still((360, 520)), None, None)], [0.2, 0.5, 0.9, 1.4]),
        ("bomb_connect", "glow of touching specials", "board",
         [(still(cell_centre(4, 3)), None, None), (still(cell_centre(4, 4)), None, None)], [0.3, 0.8, 1.5, 3.0]),
        ("goal", "piece reaches its goal icon", "board", [(still((360, 600)), None, None)], [0.05, 0.15, 0.3, 0.5]),
        ("rtaget", "star on the score bar", "board", [(still((360, 600)), None, None)], [0.05, 0.2, 0.4, 0.7]),
        ("g_start", "star lands in the popup", "board", [(still((360, 420)), None, None)], [0.1, 0.3, 0.6, 1.0]),
        ("prop_move_action", "bonus comets + signgets", "screen",
         [(mover((360, 0), (216, 768), 0.4), None, None), (mover((360, 0), (576, 768), 0.4), None, None)],
         [0.1, 0.25, 0.4, 0.5]),
        ("signgets", "firework where a comet stops", "screen", [(still((216, 768)), None, None)], [0.1, 0.3, 0.6, 0.9]),
        ("bonustime", "confetti from the top-right corner", "screen", [(still(SCREEN), None, None)],
         [0.4, 1.0, 1.8, 2.6]),
    ]


def particle_sheet(resources, out_path):
    parts = os.path.join(resources, "parts")
    textures, cache, rows = {}, {}, []
    for name, label, world, emitters, times in scenes():
        with open(os.path.join(parts, name + ".plist"), "rb") as f:
            plist = plistlib.load(f)
        scale = 0.4 if world == "board" else 0.25
        background = board_background(scale) if world == "board" else screen_background(scale)
        height = BOARD if world == "board" else SCREEN[1]
        sims = []
        for path, overrides, texture_name in emitters:
            texture_name = texture_name or plist["textureFileName"]
            if texture_name not in textures:
                textures[texture_name] = Image.open(os.path.join(parts, texture_name)).convert("RGBA")
            sims.append((Emitter(plist, path, overrides), textures[texture_name]))
        frames = []
        for moment in times:
            for emitter, _ in sims:
                while emitter.elapsed < moment - 1e-9:
                    emitter.step(1 / 60)
            canvas = np.asarray(background, dtype=np.float32) / 255.0
            for emitter, texture in sims:
                draw_particles(canvas, emitter, texture, scale, height, cache)
            frame = Image.fromarray((np.clip(canvas, 0, 1) * 255).astype(np.uint8))
            ImageDraw.Draw(frame).text((4, 4), f"{name}  t={moment:.2f}s", fill=(255, 255, 255))
            frames.append(frame)
        rows.append((label, frames))
    width = max(sum(f.width + 6 for f in frames) for _, frames in rows)
    sheet = Image.new("RGB", (width, sum(max(f.height for f in frames) + 20 for _, frames in rows)), (24, 24, 30))
    d, y = ImageDraw.Draw(sheet), 0
    for label, frames in rows:
        d.text((4, y + 4), label, fill=(255, 230, 120))
        x = 0
        for f in frames:
            sheet.paste(f, (x, y + 18))
            x += f.width + 6
        y += max(f.height for f in frames) + 20
    sheet.save(out_path)


def draw_text(canvas, font, text, x, y, colour, scale=1.0):
    """Lays a text out from the .fnt metrics (pen at the line's top-left), tinted by multiplication."""
    page = font["page_images"][0]
    previous = None
    for ch in text:
        code = ord(ch)
        glyph = font["chars"].get(code)
        if glyph is None:
            continue
        if previous is not None:
            x += font["kernings"].get((previous, code), 0) * scale
        if glyph["width"] and glyph["height"]:
            img = page.crop((glyph["x"], glyph["y"], glyph["x"] + glyph["width"], glyph["y"] + glyph["height"]))
            if scale != 1.0:
                img = img.resize((max(int(img.width * scale), 1), max(int(img.height * scale), 1)), Image.BILINEAR)
            r, g, b, a = img.split()
            bands = [band.point(lambda v, k=k: v * k // 255) for band, k in zip((r, g, b), colour)]
            tinted = Image.merge("RGBA", bands + [a])
            canvas.alpha_composite(tinted, (int(x + glyph["xoffset"] * scale), int(y + glyph["yoffset"] * scale)))
        x += glyph["xadvance"] * scale
        previous = code


def font_sheet(resources, out_path):
    fonts_dir = os.path.join(resources, "fonts")
    names = sorted(n for n in os.listdir(fonts_dir) if n.endswith(".fnt"))
    samples = [("0123456789", (255, 255, 255)), ("Level 128   +5   03:25", (255, 255, 255)),
               ("+5", (34, 139, 34)), ("3", (255, 0, 0)), ("98%  1/5  x3  full  ??", (255, 255, 0)),
               ("Score: 12,500!  Move?", (255, 0, 125)), ("AVATAR Wave Type", (255, 255, 255))]
    blocks = []
    for name in names:
        font = media_check.read_fnt(os.path.join(fonts_dir, name))
        line = font["common"]["lineHeight"]
        canvas = board_background(1.0).resize((1100, line * len(samples) + 20)).convert("RGBA")
        for i, (text, colour) in enumerate(samples):
            draw_text(canvas, font, text, 10, 10 + i * line, colour)
        ImageDraw.Draw(canvas).text((900, 4), name, fill=(255, 255, 255))
        blocks.append(canvas)
    sheet = Image.new("RGBA", (1100, sum(b.height for b in blocks)))
    y = 0
    for b in blocks:
        sheet.paste(b, (0, y))
        y += b.height
    sheet.save(out_path)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    particle_sheet(argv[0], os.path.join(argv[1], "particles.png"))
    font_sheet(argv[0], os.path.join(argv[1], "fonts.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
