#!/usr/bin/env python3
"""Writes the sprite-sheet and resource-list fixtures of this folder.

canvas.png is a designer's 160 x 120 canvas with five images on it; each image has four quadrants of
different colours, so a frame drawn turned or mirrored shows. The images are cut from the canvas,
trimmed and packed into three sheets, one per frame format of the usual sprite-sheet property lists:
  sheets/format0.plist  no metadata (format 0), texture given by the caller: format0_texture.png
  sheets/format1.plist  format 1, texture named after the sheet: format1.png
  sheets/format2.plist  format 2, two of its three frames stored turned 90 degrees clockwise,
                        texture from metadata textureFileName: format2.png
Texture texels outside the frames are magenta, so a frame that picks a texel too far shows it.
Every frame's untrimmed size is the canvas; its offset is the trimmed centre minus the canvas centre,
y up. Then small sheets for single tests (each sheet is read by one test only, since the gate's
records last for the process), broken sheets, and vvfiles.dat resource lists in list_*/: zlib, gzip,
uncompressed, cut short.

Run from anywhere: python3 make_fixtures.py
"""
import gzip
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SHEETS = os.path.join(HERE, "sheets")

CANVAS_W, CANVAS_H = 160, 120
CLEAR = (0, 0, 0, 0)
MAGENTA = (255, 0, 255, 255)

# name, canvas rectangle (x, y from the top-left, width, height), quadrant colours TL TR BL BR.
IMAGES = {
    "a0.png": ((10, 10, 24, 16), [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]),
    "b1.png": ((50, 20, 20, 30), [(0, 255, 255), (255, 128, 0), (128, 0, 255), (255, 255, 255)]),
    "c2.png": ((90, 60, 36, 18), [(200, 40, 40), (40, 200, 40), (40, 40, 200), (200, 200, 40)]),
    "d2.png": ((20, 70, 16, 40), [(120, 60, 0), (0, 120, 60), (60, 0, 120), (180, 180, 180)]),
    "e2.png": ((130, 10, 10, 30), [(255, 80, 160), (80, 255, 160), (160, 80, 255), (90, 90, 90)]),
}


def png(path, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a)."""
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def image_pixels(name):
    (_, _, w, h), quadrants = IMAGES[name]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            q = (0 if y < h // 2 else 2) + (0 if x < w // 2 else 1)
            row.append(quadrants[q] + (255,))
        rows.append(row)
    return rows


def rotated_clockwise(pixels):
    """The image turned 90 degrees clockwise: its top row becomes the right column."""
    h, w = len(pixels), len(pixels[0])
    return [[pixels[h - 1 - x][y] for x in range(h)] for y in range(w)]


def blank(width, height, colour):
    return [[colour] * width for _ in range(height)]


def paste(target, pixels, x0, y0):
    for y, row in enumerate(pixels):
        target[y0 + y][x0:x0 + len(row)] = row


def offset_of(name):
    (x, y, w, h), _ = IMAGES[name]
    return (x + w / 2 - CANVAS_W / 2, CANVAS_H / 2 - (y + h / 2))


def num(v):
    return str(int(v)) if float(v).is_integer() else repr(float(v))


def plist(path, frames_xml, metadata_xml=""):
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
                '<plist version="1.0">\n<dict>\n    <key>frames</key>\n    <dict>\n')
        f.write(frames_xml)
        f.write("    </dict>\n")
        f.write(metadata_xml)
        f.write("</dict>\n</plist>\n")


def frame_strings(name, rect, offset, source, rotated=None):
    """A format 1 or 2 frame: rect is (x, y, w, h) in the texture, w and h unrotated."""
    x, y, w, h = rect
    text = (f"        <key>{name}</key>\n        <dict>\n"
            f"            <key>frame</key>\n            <string>{{{{{num(x)},{num(y)}}},{{{num(w)},{num(h)}}}}}</string>\n"
            f"            <key>offset</key>\n            <string>{{{num(offset[0])},{num(offset[1])}}}</string>\n")
    if rotated is not None:
        text += f"            <key>rotated</key>\n            <{'true' if rotated else 'false'}/>\n"
        sx = (source[0] - w) / 2 + offset[0]
        sy = (source[1] - h) / 2 - offset[1]
        text += (f"            <key>sourceColorRect</key>\n"
                 f"            <string>{{{{{num(sx)},{num(sy)}}},{{{num(w)},{num(h)}}}}}</string>\n")
    text += f"            <key>sourceSize</key>\n            <string>{{{num(source[0])},{num(source[1])}}}</string>\n"
    return text + "        </dict>\n"


def metadata(format_, texture=None, size=None):
    text = "    <key>metadata</key>\n    <dict>\n"
    text += f"        <key>format</key>\n        <integer>{format_}</integer>\n"
    if size:
        text += f"        <key>size</key>\n        <string>{{{size[0]},{size[1]}}}</string>\n"
    if texture:
        text += (f"        <key>realTextureFileName</key>\n        <string>{texture}</string>\n"
                 f"        <key>textureFileName</key>\n        <string>{texture}</string>\n")
    return text + "    </dict>\n"


def write_canvas():
    canvas = blank(CANVAS_W, CANVAS_H, CLEAR)
    for name, ((x, y, _, _), _) in IMAGES.items():
        paste(canvas, image_pixels(name), x, y)
    png(os.path.join(HERE, "canvas.png"), CANVAS_W, CANVAS_H, canvas)


def write_format0():
    texture = blank(40, 24, MAGENTA)
    paste(texture, image_pixels("a0.png"), 2, 3)
    png(os.path.join(SHEETS, "format0_texture.png"), 40, 24, texture)
    (_, _, w, h), _ = IMAGES["a0.png"]
    ox, oy = offset_of("a0.png")
    # Format 0 sheets may carry negative original sizes; their absolute values count.
    frame = ("        <key>a0.png</key>\n        <dict>\n"
             "            <key>x</key>\n            <real>2</real>\n"
             "            <key>y</key>\n            <real>3</real>\n"
             f"            <key>width</key>\n            <real>{w}</real>\n"
             f"            <key>height</key>\n            <real>{h}</real>\n"
             f"            <key>offsetX</key>\n            <real>{num(ox)}</real>\n"
             f"            <key>offsetY</key>\n            <real>{num(oy)}</real>\n"
             f"            <key>originalWidth</key>\n            <integer>{CANVAS_W}</integer>\n"
             f"            <key>originalHeight</key>\n            <integer>-{CANVAS_H}</integer>\n"
             "        </dict>\n")
    plist(os.path.join(SHEETS, "format0.plist"), frame)


def write_format1():
    texture = blank(32, 40, MAGENTA)
    paste(texture, image_pixels("b1.png"), 3, 1)
    png(os.path.join(SHEETS, "format1.png"), 32, 40, texture)
    (_, _, w, h), _ = IMAGES["b1.png"]
    frames = frame_strings("b1.png", (3, 1, w, h), offset_of("b1.png"), (CANVAS_W, CANVAS_H))
    plist(os.path.join(SHEETS, "format1.plist"), frames, metadata(1))


def write_format2():
    texture = blank(64, 64, MAGENTA)
    placements = {"c2.png": (2, 2, True), "d2.png": (24, 2, False), "e2.png": (2, 44, True)}
    frames = ""
    for name, (x, y, rotated) in placements.items():
        pixels = image_pixels(name)
        paste(texture, rotated_clockwise(pixels) if rotated else pixels, x, y)
        (_, _, w, h), _ = IMAGES[name]
        frames += frame_strings(name, (x, y, w, h), offset_of(name), (CANVAS_W, CANVAS_H), rotated)
    png(os.path.join(SHEETS, "format2.png"), 64, 64, texture)
    plist(os.path.join(SHEETS, "format2.plist"), frames, metadata(2, "format2.png", (64, 64)))


def write_record_sheets():
    # The worked example, a name with Chinese characters, and bad frames.
    frames = frame_strings("a.png", (2, 2, 100, 50), (10, -20), (720, 1280), False)
    frames += frame_strings("按钮.png", (110, 2, 40, 20), (-5, 6), (100, 80), True)
    frames += ("        <key>short.png</key>\n        <dict>\n"
               "            <key>frame</key>\n            <string>{{2,2},{100}}</string>\n"
               "            <key>offset</key>\n            <string>{0,0}</string>\n"
               "            <key>sourceSize</key>\n            <string>{100,100}</string>\n"
               "        </dict>\n")
    frames += frame_strings("negative.png", (2, 2, -10, 5), (0, 0), (20, 20), False)
    frames += ("        <key>nan.png</key>\n        <dict>\n"
               "            <key>frame</key>\n            <string>{{nan,0},{4,4}}</string>\n"
               "            <key>offset</key>\n            <string>{0,0}</string>\n"
               "            <key>sourceSize</key>\n            <string>{4,4}</string>\n"
               "        </dict>\n")
    frames += "        <key>not-a-dict.png</key>\n        <string>{{0,0},{1,1}}</string>\n"
    plist(os.path.join(SHEETS, "records.plist"), frames, metadata(2, "records_missing.png"))

    # Frames the engine may already hold.
    frames = frame_strings("cached.png", (0, 0, 8, 8), (1, 1), (20, 20), False)
    frames += frame_strings("half-cached.png", (0, 0, 8, 8), (2, 2), (30, 30), False)
    plist(os.path.join(SHEETS, "cached.plist"), frames, metadata(2, "cached.png"))

    # The same frame name on two sheets: the first sheet read keeps it.
    plist(os.path.join(SHEETS, "first_a.plist"),
          frame_strings("twin.png", (0, 0, 10, 12), (1, 2), (40, 50), False), metadata(2, "first_a.png"))
    plist(os.path.join(SHEETS, "first_b.plist"),
          frame_strings("twin.png", (0, 0, 30, 32), (-3, -4), (60, 70), False), metadata(2, "first_b.png"))

    # One-frame sheets over format1.png (b1 at (3, 1)) for loading on demand, through the engine and purging.
    # The loader's sheet also has a frame whose name has Chinese characters.
    for use in ("loader", "ondemand", "purge"):
        frames = frame_strings(f"{use}.png", (3, 1, 20, 30), (0, 0), (20, 30), False)
        if use == "loader":
            frames += frame_strings("图标.png", (3, 1, 20, 30), (0, 0), (20, 30), False)
        plist(os.path.join(SHEETS, f"{use}.plist"), frames, metadata(2, "format1.png"))

    # A frame that does not fit its texture (format1.png is 32 x 40) beside one that does.
    frames = frame_strings("fits.png", (0, 0, 32, 40), (0, 0), (32, 40), False)
    frames += frame_strings("overhang.png", (20, 30, 16, 16), (0, 0), (16, 16), False)
    frames += frame_strings("overhang-turned.png", (0, 0, 30, 36), (0, 0), (30, 36), True)
    plist(os.path.join(SHEETS, "overhang.plist"), frames, metadata(2, "format1.png"))

    for kind in ("zlib", "gzip"):
        frames = frame_strings(f"{kind}-scan.png", (0, 0, 10, 10), (3, 4), (50, 60), False)
        plist(os.path.join(SHEETS, f"scan_{kind}.plist"), frames, metadata(2, f"scan_{kind}.png"))

    frames = frame_strings("future.png", (0, 0, 10, 10), (0, 0), (10, 10), False)
    plist(os.path.join(SHEETS, "format3.plist"), frames, metadata(3, "format3.png"))

    with open(os.path.join(SHEETS, "noframes.plist"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
                '    <key>maxParticles</key>\n    <integer>40</integer>\n</dict>\n</plist>\n')
    with open(os.path.join(SHEETS, "broken.plist"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
                '    <key>frames</key>\n    <dict>\n        <key>x.png</key>\n')


def write_resource_lists():
    def listing(kind):
        return "\n".join([
            f"sheets/scan_{kind}.plist",
            f"ui/{kind}_button.png\r",
            f"ui/._{kind}_hidden.png",
            "",
            f"parts/{kind}_fire.plist",
            f"music/{kind}.mp3",
            f"fonts/{kind.upper()}_TITLE.PNG",
            "sheets/noframes.plist",
            "",
        ]).encode("utf-8")

    def write(folder, data):
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
        with open(os.path.join(HERE, folder, "vvfiles.dat"), "wb") as f:
            f.write(data)

    write("list_zlib", zlib.compress(listing("zlib"), 9))
    write("list_gzip", gzip.compress(listing("gzip"), 9, mtime=0))
    write("list_plain", listing("plain"))
    write("list_cut", gzip.compress(listing("cut"), 9, mtime=0)[:-12])


def main():
    os.makedirs(SHEETS, exist_ok=True)
    write_canvas()
    write_format0()
    write_format1()
    write_format2()
    write_record_sheets()
    write_resource_lists()


if __name__ == "__main__":
    main()
