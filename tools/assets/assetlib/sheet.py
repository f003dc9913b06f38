"""Sprite sheets: MaxRects packing with optional 90-degree rotation, format-2 property lists, and reading back.

Format 2 as the layout gate reads it: per frame "frame" {{x,y},{w,h}} (w, h of the upright image), "offset"
{x,y} (centre of the trimmed image minus centre of the untrimmed source, y up), "rotated" (the image is
stored turned 90 degrees clockwise, taking h x w pixels in the texture), "sourceColorRect" (the trimmed
rectangle inside the source, y down) and "sourceSize"; metadata: format 2, size, textureFileName.
Limits: sheets are at most 2048 x 2048; a frame that does not fit raises SheetError.
"""
import plistlib

from PIL import Image

MAX_SIDE = 2048
SPACING = 2  # transparent gap between frames; each frame is also extruded by 1 pixel into it


class SheetError(Exception):
    pass


def _fmt(v):
    v = float(v)
    return str(int(v)) if v == int(v) else repr(round(v, 4))


def rect_str(x, y, w, h):
    return "{{%s,%s},{%s,%s}}" % (_fmt(x), _fmt(y), _fmt(w), _fmt(h))


def point_str(x, y):
    return "{%s,%s}" % (_fmt(x), _fmt(y))


class MaxRects:
    """Free-rectangle packer (best short side fit)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.free = [(0, 0, w, h)]

    def insert(self, w, h, allow_rotate):
        best = None
        for fx, fy, fw, fh in self.free:
            for rw, rh, rot in ((w, h, False), (h, w, True)) if allow_rotate and w != h else ((w, h, False),):
                if rw <= fw and rh <= fh:
                    score = (min(fw - rw, fh - rh), max(fw - rw, fh - rh))
                    if best is None or score < best[0]:
                        best = (score, fx, fy, rw, rh, rot)
        if best is None:
            return None
        _, x, y, rw, rh, rot = best
        self._split(x, y, rw, rh)
        return x, y, rot

    def _split(self, x, y, w, h):
        out = []
        for fx, fy, fw, fh in self.free:
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                out.append((fx, fy, fw, fh))
                continue
            if x > fx:
                out.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                out.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                out.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                out.append((fx, y + h, fw, fy + fh - y - h))
        # drop rectangles contained in others
        self.free = [a for i, a in enumerate(out)
                     if not any(j != i and a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2]
                                and a[1] + a[3] <= b[1] + b[3] and (a != b or j < i)
                                for j, b in enumerate(out))]


def _sizes():
    sides = [128, 256, 512, 1024, 2048]
    return sorted(((w, h) for w in sides for h in sides if w <= MAX_SIDE and h <= MAX_SIDE),
                  key=lambda s: (s[0] * s[1], max(s)))


def pack(items, allow_rotate=True):
    """items: list of (key, w, h). Returns (sheet_w, sheet_h, {key: (x, y, rotated)})."""
    order = sorted(items, key=lambda it: (-max(it[1], it[2]), -it[1] * it[2], it[0]))
    for sw, sh in _sizes():
        packer = MaxRects(sw, sh)
        placed = {}
        for key, w, h in order:
            got = packer.insert(w + SPACING, h + SPACING, allow_rotate)
            if got is None:
                break
            placed[key] = got
        else:
            return sw, sh, placed
    big = max(items, key=lambda it: it[1] * it[2])
    raise SheetError(f"frames do not fit into {MAX_SIDE} x {MAX_SIDE} (largest: {big[0]} {big[1]}x{big[2]});"
                     " move some frames to another sheet in the manifest")


def _extrude(tex, img, x, y):
    """Paste img at (x, y) and repeat its border pixels one pixel outwards, so filtering never
    samples the neighbour's pixels."""
    w, h = img.size
    tex.paste(img, (x, y))
    tw, th = tex.size
    if x > 0:
        tex.paste(img.crop((0, 0, 1, h)), (x - 1, y))
    if x + w < tw:
        tex.paste(img.crop((w - 1, 0, w, h)), (x + w, y))
    if y > 0:
        tex.paste(img.crop((0, 0, w, 1)), (x, y - 1))
    if y + h < th:
        tex.paste(img.crop((0, h - 1, w, h)), (x, y + h))


def _used_size(frames, placed, sw, sh):
    """The packed size cut down to the frames' extent (with their gap), in multiples of 4: the texture
    holds only pixels that are drawn, which the game decodes and keeps in memory."""
    right = bottom = 0
    for f in frames:
        x, y, rot = placed[f["name"]]
        w, h = f["image"].size
        if rot:
            w, h = h, w
        right, bottom = max(right, x + w + SPACING), max(bottom, y + h + SPACING)
    return min(sw, -(-right // 4) * 4), min(sh, -(-bottom // 4) * 4)


def build(frames, texture_name):
    """frames: list of dicts with name, image (PIL RGBA, trimmed), offset (ox, oy), source_size (W, H),
    color_rect (x, y, w, h). Returns (texture image, plist bytes)."""
    sw, sh, placed = pack([(f["name"], f["image"].size[0], f["image"].size[1]) for f in frames])
    sw, sh = _used_size(frames, placed, sw, sh)
    tex = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
    out = {}
    for f in sorted(frames, key=lambda f: f["name"]):
        x, y, rot = placed[f["name"]]
        x, y = x + SPACING // 2, y + SPACING // 2
        img = f["image"]
        w, h = img.size
        _extrude(tex, img.transpose(Image.Transpose.ROTATE_270) if rot else img, x, y)
        out[f["name"]] = {
            "frame": rect_str(x, y, w, h),
            "offset": point_str(*f["offset"]),
            "rotated": bool(rot),
            "sourceColorRect": rect_str(*f["color_rect"]),
            "sourceSize": "{%s,%s}" % (_fmt(f["source_size"][0]), _fmt(f["source_size"][1])),
        }
    meta = {"format": 2, "realTextureFileName": texture_name, "size": "{%d,%d}" % (sw, sh),
            "textureFileName": texture_name}
    return tex, plistlib.dumps({"frames": out, "metadata": meta}, sort_keys=True)


def _nums(text):
    return [float(t) for t in text.replace("{", " ").replace("}", " ").replace(",", " ").split()]


def read(path):
    """Reads a sheet back: {name: dict(x, y, w, h, ox, oy, rotated, src_w, src_h)} and the texture name."""
    with open(path, "rb") as fh:
        data = plistlib.load(fh)
    meta = data.get("metadata", {})
    out = {}
    for name, fr in data.get("frames", {}).items():
        x, y, w, h = _nums(fr["frame"])
        ox, oy = _nums(fr["offset"])
        sw, shh = _nums(fr["sourceSize"])
        out[name] = dict(x=x, y=y, w=w, h=h, ox=ox, oy=oy, rotated=bool(fr.get("rotated", False)),
                         src_w=sw, src_h=shh)
    return out, meta.get("textureFileName", ""), int(meta.get("format", 0))


def frame_image(texture, fr):
    """The upright trimmed image of a frame read by read()."""
    x, y, w, h = int(fr["x"]), int(fr["y"]), int(fr["w"]), int(fr["h"])
    if fr["rotated"]:
        return texture.crop((x, y, x + h, y + w)).transpose(Image.Transpose.ROTATE_90)
    return texture.crop((x, y, x + w, y + h))
