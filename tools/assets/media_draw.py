"""Draws the particle textures from their small recipes (resources/particles/textures/*.png.json).

Every shape is drawn four times larger and scaled down, which gives clean anti-aliased edges. Sparks,
stars and streaks are white, because the particle system colours them; the obstacle chips (wood, bubble,
ice, lock, nut, wall bricks) carry their own colours, because the game swaps them in as they are.
Depends on python3-pil. Limits: square textures only (particle quads are square).
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SUPERSAMPLE = 4


def _radial(size, stops):
    """A greyscale radial gradient: stops are (radius fraction 0..1, value 0..255), linear between."""
    img = Image.new("L", (size, size))
    c = (size - 1) / 2.0
    pixels = []
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - c, y - c) / (size / 2.0)
            value = 0
            for (r0, v0), (r1, v1) in zip(stops, stops[1:]):
                if r0 <= r <= r1:
                    value = v0 + (v1 - v0) * (r - r0) / max(r1 - r0, 1e-9)
                    break
            pixels.append(int(value))
    img.putdata(pixels)
    return img


def _coloured(mask, colour):
    layer = Image.new("RGBA", mask.size, tuple(colour[:3]) + (0,))
    layer.putalpha(mask)
    return layer


def _star_points(cx, cy, outer, inner, points, rotation=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def glow(size, recipe):
    """A soft white dot with a bright core."""
    core = float(recipe.get("core", 0.25))
    return _coloured(_radial(size, [(0, 255), (core, 230), (0.6, 70), (1.0, 0)]), (255, 255, 255))


def star(big, recipe):
    """A rounded five-point star with a faint halo."""
    c = big / 2
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).polygon(_star_points(c, c * 1.04, c * 0.86, c * 0.38, 5), fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(big * 0.012))
    halo = mask.filter(ImageFilter.GaussianBlur(big * 0.06)).point(lambda v: v * 0.5)
    body = _coloured(ImageChops.lighter(mask, halo), (255, 255, 255))
    shade = _radial(big, [(0, 255), (0.7, 215), (1.0, 190)])
    body = Image.merge("RGBA", (shade, shade, shade, body.getchannel("A")))
    return body


def twinkle(size, recipe):
    """A four-point flare: two thin crossed rays over a small glow."""
    c = (size - 1) / 2.0
    mask = Image.new("L", (size, size))
    pixels = []
    for y in range(size):
        for x in range(size):
            dx, dy = abs(x - c) / c, abs(y - c) / c
            ray = max(max(0.0, 1 - dx) ** 2 * max(0.0, 1 - dy * 9), max(0.0, 1 - dy) ** 2 * max(0.0, 1 - dx * 9))
            dot = max(0.0, 1 - math.hypot(dx, dy) * 2.4) ** 1.5
            pixels.append(int(255 * min(1.0, ray + dot)))
    mask.putdata(pixels)
    return _coloured(mask, (255, 255, 255))


def streak(size, recipe):
    """A horizontal glowing streak (turn it with the particle's rotation for columns)."""
    c = (size - 1) / 2.0
    mask = Image.new("L", (size, size))
    pixels = []
    for y in range(size):
        for x in range(size):
            dx, dy = abs(x - c) / c, abs(y - c) / c
            along = max(0.0, 1 - dx ** 2)
            across = math.exp(-(dy / 0.16) ** 2) + 0.35 * math.exp(-(dy / 0.45) ** 2)
            pixels.append(int(255 * min(1.0, along * across)))
    mask.putdata(pixels)
    return _coloured(mask, (255, 255, 255))


def confetti(big, recipe):
    """A small paper strip with a fold shade, white so the emitter colours it."""
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    w, h = big * 0.34, big * 0.62
    box = [big / 2 - w / 2, big / 2 - h / 2, big / 2 + w / 2, big / 2 + h / 2]
    d.rounded_rectangle(box, radius=big * 0.05, fill=(255, 255, 255, 255))
    d.rectangle([box[0], big / 2, box[2], box[3]], fill=(222, 222, 222, 255))
    return img


def shard(big, recipe):
    """A rounded chip of a piece: light-to-mid grey so the burst colour shows with shading."""
    rng = random.Random(recipe.get("seed", 3))
    c = big / 2
    pts = []
    for i in range(6):
        a = math.radians(i * 60 + rng.uniform(-18, 18))
        r = c * rng.uniform(0.62, 0.9)
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).polygon(pts, fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(big * 0.008))
    light = Image.linear_gradient("L").resize((big, big)).rotate(45).point(lambda v: 255 - v * 0.4)
    body = Image.merge("RGBA", (light, light, light, mask))
    highlight = Image.new("L", (big, big), 0)
    ImageDraw.Draw(highlight).ellipse([c * 0.55, c * 0.45, c * 1.05, c * 0.8], fill=150)
    highlight = ImageChops.multiply(highlight.filter(ImageFilter.GaussianBlur(big * 0.04)), mask)
    return Image.alpha_composite(body, _coloured(highlight, (255, 255, 255)))


def bubble(big, recipe):
    """A translucent soap bubble: pale rim, clear middle, a white glint."""
    rim = _radial(big, [(0, 40), (0.7, 70), (0.9, 200), (0.97, 230), (1.0, 0)])
    img = _coloured(rim, recipe.get("colour", [190, 230, 255]))
    glint = Image.new("L", (big, big), 0)
    ImageDraw.Draw(glint).ellipse([big * 0.25, big * 0.2, big * 0.45, big * 0.36], fill=255)
    return Image.alpha_composite(img, _coloured(glint.filter(ImageFilter.GaussianBlur(big * 0.02)), (255, 255, 255)))


def wood(big, recipe):
    """A splinter of a wooden crate: a tapered plank piece with grain."""
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pts = [(big * 0.08, big * 0.38), (big * 0.84, big * 0.24), (big * 0.94, big * 0.44),
           (big * 0.72, big * 0.68), (big * 0.14, big * 0.74)]
    d.polygon(pts, fill=tuple(recipe.get("colour", [196, 128, 64])) + (255,))
    dark = tuple(recipe.get("grain", [140, 84, 38])) + (255,)
    for t in (0.44, 0.54, 0.64):
        d.line([(big * 0.14, big * t), (big * 0.82, big * (t - 0.1))], fill=dark, width=max(big // 48, 1))
    d.line(pts + [pts[0]], fill=(110, 64, 28, 255), width=max(big // 32, 1))
    return img


def crystal(big, recipe):
    """A shard of ice: a pale blue splinter with a light facet."""
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    outline = [(big * 0.5, big * 0.06), (big * 0.78, big * 0.42), (big * 0.58, big * 0.94), (big * 0.24, big * 0.5)]
    d.polygon(outline, fill=tuple(recipe.get("colour", [170, 225, 255])) + (225,))
    d.polygon([outline[0], outline[1], (big * 0.52, big * 0.5)], fill=(235, 250, 255, 240))
    d.line(outline + [outline[0]], fill=(110, 180, 235, 255), width=max(big // 28, 1))
    return img


def metal(big, recipe):
    """A chip of a golden padlock: a curved shackle piece with a shine."""
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    colour = tuple(recipe.get("colour", [242, 190, 60]))
    dark = tuple(int(v * 0.62) for v in colour)
    d.rounded_rectangle([big * 0.18, big * 0.4, big * 0.82, big * 0.86], radius=big * 0.1, fill=colour + (255,),
                        outline=dark + (255,), width=max(big // 24, 1))
    d.arc([big * 0.28, big * 0.1, big * 0.72, big * 0.62], 180, 360, fill=(200, 200, 210, 255), width=max(big // 9, 1))
    d.ellipse([big * 0.45, big * 0.56, big * 0.55, big * 0.68], fill=dark + (255,))
    d.line([(big * 0.26, big * 0.5), (big * 0.4, big * 0.48)], fill=(255, 245, 200, 255), width=max(big // 20, 1))
    return img


def nut(big, recipe):
    """A steel hex nut with a round hole."""
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = big / 2
    hexagon = [(c + c * 0.86 * math.cos(math.radians(a)), c + c * 0.86 * math.sin(math.radians(a)))
               for a in range(0, 360, 60)]
    d.polygon(hexagon, fill=tuple(recipe.get("colour", [176, 184, 196])) + (255,))
    d.polygon(hexagon[3:] + [hexagon[0]], fill=(206, 212, 222, 255))
    d.line(hexagon + [hexagon[0]], fill=(90, 96, 110, 255), width=max(big // 24, 1))
    d.ellipse([c * 0.55, c * 0.55, c * 1.45, c * 1.45], fill=(0, 0, 0, 0), outline=(90, 96, 110, 255),
              width=max(big // 24, 1))
    return img


def brick(big, recipe):
    """A chip of a coloured wall: a bevelled brick piece in the wall's colour."""
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    colour = tuple(recipe["colour"])
    light = tuple(min(255, int(v + (255 - v) * 0.45)) for v in colour)
    dark = tuple(int(v * 0.6) for v in colour)
    body = [(big * 0.14, big * 0.3), (big * 0.86, big * 0.22), (big * 0.9, big * 0.72), (big * 0.2, big * 0.8)]
    d.polygon(body, fill=colour + (255,))
    d.polygon([body[0], body[1], (big * 0.84, big * 0.34), (big * 0.2, big * 0.42)], fill=light + (255,))
    d.line(body + [body[0]], fill=dark + (255,), width=max(big // 24, 1))
    return img


# Shapes drawn at the final size (pixel loops) and shapes drawn large and scaled down.
_DIRECT = {"glow": glow, "twinkle": twinkle, "streak": streak}
_SUPERSAMPLED = {"star": star, "confetti": confetti, "shard": shard, "bubble": bubble, "wood": wood,
                 "crystal": crystal, "metal": metal, "nut": nut, "brick": brick}
SHAPES = sorted(list(_DIRECT) + list(_SUPERSAMPLED))


def draw(recipe):
    """The texture that a recipe {"shape", "size", ...} describes, as an RGBA image."""
    shape, size = recipe.get("shape"), int(recipe.get("size", 64))
    if not 8 <= size <= 512:
        raise ValueError(f"size {size} is outside 8..512")
    if shape in _DIRECT:
        return _DIRECT[shape](size, recipe)
    if shape in _SUPERSAMPLED:
        big = _SUPERSAMPLED[shape](size * SUPERSAMPLE, recipe)
        # Scaling with premultiplied alpha keeps transparent black from darkening the edges.
        return big.convert("RGBa").resize((size, size), Image.LANCZOS).convert("RGBA")
    raise ValueError(f"unknown shape {shape!r} (one of {', '.join(SHAPES)})")
