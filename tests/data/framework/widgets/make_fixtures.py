#!/usr/bin/env python3
"""Writes the widget tests' fixtures of this folder.

sheets/widgets_gbk.plist + widgets_gbk.png: a format 2 sheet with one frame of a Chinese name,
"按钮.png" (GBK in the game's code, UTF-8 in the sheet), a 20 x 10 image of one colour (0, 200, 255)
drawn on a 720 x 1280 canvas with its centre at (460, 440) y up (offset (100, -200)).

vvfont.ini: font styles and corrections in GBK, not enciphered:
  fnt32       the built 32-point bitmap font with position offset (3, -2) and scale factors (1.5, 0.5)
  ttf24       a TrueType file that is not there, 24 points, fields split by the full-width comma
  notafont    a style naming neither kind of font
  测试fnt      correction: shift (10, -20), scale (2, 3), colour (255, 0, 0)

Run from anywhere: python3 make_fixtures.py (needs python3-pil).
"""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>按钮.png</key>
        <dict>
            <key>frame</key>
            <string>{{2,2},{20,10}}</string>
            <key>offset</key>
            <string>{100,-200}</string>
            <key>rotated</key>
            <false/>
            <key>sourceColorRect</key>
            <string>{{450,835},{20,10}}</string>
            <key>sourceSize</key>
            <string>{720,1280}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key>
        <integer>2</integer>
        <key>size</key>
        <string>{24,14}</string>
        <key>textureFileName</key>
        <string>widgets_gbk.png</string>
    </dict>
</dict>
</plist>
"""

INI = """; Widget test styles (GBK).
fnt32 = fonts/fnt%d.fnt,32,3,-2,1.5,0.5
ttf24 = missing.ttf，24
notafont = fonts/fnt32.png,1
测试fnt = 10,-20,2,3,255,0,0
"""


def main():
    texture = Image.new("RGBA", (24, 14), (255, 0, 255, 255))
    texture.paste((0, 200, 255, 255), (2, 2, 22, 12))
    texture.save(os.path.join(HERE, "sheets", "widgets_gbk.png"))
    with open(os.path.join(HERE, "sheets", "widgets_gbk.plist"), "w", encoding="utf-8") as out:
        out.write(PLIST)
    with open(os.path.join(HERE, "vvfont.ini"), "wb") as out:
        out.write(INI.encode("gbk"))


if __name__ == "__main__":
    main()
