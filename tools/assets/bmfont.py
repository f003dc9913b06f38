#!/usr/bin/env python3
"""Generates an AngelCode bitmap font (text .fnt + one PNG page) from a TrueType font and a style file.

    bmfont.py STYLE.json OUTPUT.fnt      (writes OUTPUT.fnt and OUTPUT.png beside it)

Each glyph is drawn with a soft drop shadow, a dark outline and a vertical fill gradient, so that a label
reads on busy backgrounds; the fill is near white, because the engine tints labels by multiplying their
colour. Glyphs are packed into the smallest power-of-two page that holds them. Kerning pairs come from
the font through the layout engine (the difference between a pair's advance and its two glyphs' own).
Depends on python3-pil. Limits: one page, one style per run, no Unicode beyond what the style lists.
"""
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

MAX_PAGE = 2048


def load_style(path):
    with open(path, encoding="utf-8") as f:
        style = json.load(f)
    for key in ("font", "size", "characters"):
        if key not in style:
            raise ValueError(f"missing key {key!r}")
    return style


def render_glyph(font, ch, style, line_top_to_base):
    """RGBA image of one glyph and its (xoffset, yoffset) from the pen position at the line's top."""
    outline = int(style.get("outline", 0))
    shadow = style.get("shadow", {})
    sdx, sdy = shadow.get("offset", [0, 0])
    blur = float(shadow.get("blur", 0))
    grow = int(blur * 2 + 1) if shadow else 0
    left, top, right, bottom = font.getbbox(ch, anchor="ls", stroke_width=outline)
    if ch.isspace() or right <= left or bottom <= top:
        return None, (0, 0)
    pad_l, pad_t = grow + max(-sdx, 0), grow + max(-sdy, 0)
    w = right - left + pad_l + grow + max(sdx, 0)
    h = bottom - top + pad_t + grow + max(sdy, 0)
    origin = (pad_l - left, pad_t - top)  # where the baseline pen sits inside the glyph image

    def mask(stroke):
        m = Image.new("L", (w, h), 0)
        ImageDraw.Draw(m).text(origin, ch, font=font, fill=255, anchor="ls", stroke_width=stroke, stroke_fill=255)
        return m

    outer, inner = mask(outline), mask(0)
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if shadow:
        shade = outer.transform(outer.size, Image.AFFINE, (1, 0, -sdx, 0, 1, -sdy))
        if blur > 0:
            shade = shade.filter(ImageFilter.GaussianBlur(blur))
        colour = tuple(shadow.get("colour", [0, 0, 0, 110]))
        layer = Image.new("RGBA", (w, h), colour[:3] + (0,))
        layer.putalpha(shade.point(lambda v: v * colour[3] // 255))
        image = Image.alpha_composite(image, layer)
    if outline:
        layer = Image.new("RGBA", (w, h), tuple(style.get("outline_colour", [40, 24, 60])) + (255,))
        layer.putalpha(outer)
        image = Image.alpha_composite(image, layer)
    # The gradient runs over the whole line (cap top to baseline), so all glyphs share it.
    top_colour = style.get("fill_top", [255, 255, 255])
    bottom_colour = style.get("fill_bottom", [255, 255, 255])
    base_y = origin[1]
    span = max(line_top_to_base, 1)
    pixels = []
    for y in range(h):
        t = min(max((y - (base_y - span)) / span, 0.0), 1.0)
        pixels.append(tuple(round(a + (b - a) * t) for a, b in zip(top_colour, bottom_colour)) + (255,))
    column = Image.new("RGBA", (1, h))
    column.putdata(pixels)
    fill = column.resize((w, h))
    fill.putalpha(inner)
    image = Image.alpha_composite(image, fill)
    ink = image.getbbox()  # the layout box starts at the pen; keep only the drawn pixels
    if ink is None:
        return None, (0, 0)
    return image.crop(ink), (left - pad_l + ink[0], top - pad_t + ink[1])


def pack(sizes, spacing):
    """Shelf packing, tallest first: positions {key: (x, y)} and the page size, or None if too big."""
    order = sorted(sizes, key=lambda k: (-sizes[k][1], k))
    area = sum((w + spacing) * (h + spacing) for w, h in sizes.values())
    width = 64
    while width * width < area and width < MAX_PAGE:
        width *= 2
    while width <= MAX_PAGE:
        x, y, shelf = spacing, spacing, 0
        places = {}
        for key in order:
            w, h = sizes[key]
            if w + 2 * spacing > width:
                break
            if x + w + spacing > width:
                x, y, shelf = spacing, y + shelf + spacing, 0
            places[key] = (x, y)
            x += w + spacing
            shelf = max(shelf, h)
        height = 64
        while height < y + shelf + spacing:
            height *= 2
        if len(places) == len(sizes) and height <= MAX_PAGE:
            return places, (width, height)
        width *= 2
    return None, None


def kernings(font, chars, amount_scale=1.0):
    pairs = []
    advance = {c: font.getlength(c) for c in chars}
    for a in chars:
        for b in chars:
            k = round((font.getlength(a + b) - advance[a] - advance[b]) * amount_scale)
            if k:
                pairs.append((ord(a), ord(b), k))
    return pairs


def build(style, fnt_path):
    font = ImageFont.truetype(style["font"], int(style["size"]))
    outline = int(style.get("outline", 0))
    shadow_dy = max(style.get("shadow", {}).get("offset", [0, 0])[1], 0)
    chars = sorted(set(style["characters"]))
    ascent, descent = font.getmetrics()
    base = ascent + outline
    line_height = ascent + descent + 2 * outline + shadow_dy
    cap_top = -font.getbbox("H", anchor="ls")[1]

    glyphs, sizes = {}, {}
    for ch in chars:
        image, offset = render_glyph(font, ch, style, cap_top)
        glyphs[ch] = (image, offset)
        if image is not None:
            sizes[ch] = image.size
    spacing = int(style.get("spacing", 2))
    places, page_size = pack(sizes, spacing)
    if places is None:
        raise ValueError(f"glyphs do not fit a {MAX_PAGE} x {MAX_PAGE} page")
    page = Image.new("RGBA", page_size, (0, 0, 0, 0))
    for ch, xy in places.items():
        page.paste(glyphs[ch][0], xy)

    stem = os.path.splitext(os.path.basename(fnt_path))[0]
    png_name = stem + ".png"
    page.save(os.path.join(os.path.dirname(os.path.abspath(fnt_path)), png_name), optimize=True)

    extra_advance = int(style.get("extra_advance", outline))
    family, weight = font.getname()
    lines = [
        f'info face="{family} {weight}" size={style["size"]} bold={int("Bold" in weight)} italic=0 charset="" '
        f'unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing={spacing},{spacing} outline={outline}',
        f"common lineHeight={line_height} base={base} scaleW={page_size[0]} scaleH={page_size[1]} pages=1 "
        f"packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0",
        f'page id=0 file="{png_name}"',
        f"chars count={len(chars)}",
    ]
    for ch in chars:
        image, (ox, oy) = glyphs[ch]
        x, y = places.get(ch, (0, 0))
        w, h = image.size if image is not None else (0, 0)
        xadvance = round(font.getlength(ch)) + extra_advance
        yoffset = oy + base if image is not None else 0
        lines.append(f"char id={ord(ch)} x={x} y={y} width={w} height={h} xoffset={ox} "
                     f"yoffset={yoffset} xadvance={xadvance} page=0 chnl=15")
    pairs = kernings(font, chars) if style.get("kerning", True) else []
    lines.append(f"kernings count={len(pairs)}")
    lines += [f"kerning first={a} second={b} amount={k}" for a, b, k in pairs]
    with open(fnt_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        style = load_style(argv[0])
        os.makedirs(os.path.dirname(os.path.abspath(argv[1])), exist_ok=True)
        build(style, argv[1])
    except (OSError, ValueError, KeyError, TypeError) as err:
        print(f"bmfont.py: {argv[0]}: {err}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
