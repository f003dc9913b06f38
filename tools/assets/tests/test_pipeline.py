"""Self-test of the asset pipeline: gate arithmetic, sheet round trip with rotation, and that the manifest
checker catches a missing frame, a misplaced frame and a stale vvfiles.dat on a small real build.
Run: python3 -m unittest discover -s tools/assets/tests
"""
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
sys.path.insert(0, TOOLS)

from PIL import Image  # noqa: E402

from assetlib import gate, sheet  # noqa: E402

MANIFEST = "\n".join([
    "\t".join(["bg.png", "frame", "s", "screen", "360", "640", "720", "1280", "png1", "background", "-"]),
    "\t".join(["panel.png", "frame", "s", "screen", "360", "600", "300", "200", "png1", "panel", "-"]),
    "\t".join(["close.png", "frame", "s", "rel:panel.png", "490", "520", "40", "40", "png1", "close", "-"]),
    "\t".join(["piece.png", "frame", "s", "free", "", "", "80", "80", "png1+plain", "piece", "-"]),
    "\t".join(["tall.png", "frame", "s", "screen", "100", "900", "30", "300", "png1", "tall", "-"]),
]) + "\n"
ART = '''
from assetlib.registry import art

@art("bg.png")
def bg(cv, row):
    cv.ctx.rectangle(0, 0, cv.w, cv.h); cv.fill((20, 40, 60))

@art("panel.png")
def panel(cv, row):
    cv.rrect(10, 30, 280, 150, 20); cv.fill((200, 100, 50))   # margins differ on each side: trimmed unevenly

@art("close.png")
def close(cv, row):
    cv.circle(20, 20, 18); cv.fill((255, 0, 0))

@art("piece.png")
def piece(cv, row):
    cv.circle(40, 40, 30); cv.fill((0, 200, 0))

@art("tall.png")
def tall(cv, row):
    cv.rrect(2, 2, 26, 296, 6); cv.fill((0, 0, 200))
'''


def write(path, data):
    with open(path, "wb" if isinstance(data, bytes) else "w") as fh:
        fh.write(data)


def read_bytes(path):
    with open(path, "rb") as fh:
        return fh.read()


def run(*args):
    return subprocess.run([sys.executable] + list(args), capture_output=True, text=True)


class GateTest(unittest.TestCase):
    def test_design_mode_0_cases(self):
        # the gate's own examples: canvas (370, 620) shows at (370, 613) on a 720 x 1280 screen (y up)
        x, y_down = gate.canvas_to_screen(370, 620)
        self.assertEqual((x, 1280 - y_down), (370, 613))
        x, y_down = gate.canvas_to_screen(370, 620, visible=(720, 1080), origin=(0, 100))
        self.assertEqual((x, 1080 - y_down), (370, 617))

    def test_screen_round_trip_on_whole_and_half_pixels(self):
        for p in ((0, 0), (360, 640), (17, 1279), (123.5, 456.5), (719, 3)):
            c = gate.screen_to_canvas(*p)
            back = gate.canvas_to_screen(*c)
            self.assertEqual(back, (float(int(p[0])), 1280 - float(int(1280 - p[1]))), p)


class SheetTest(unittest.TestCase):
    def test_rotated_frames_come_back_upright(self):
        imgs = {f"f{i}.png": Image.new("RGBA", (w, h), (i * 40, 255 - i * 40, 0, 255)) for i, (w, h) in
                enumerate(((300, 20), (20, 300), (64, 64), (500, 40)))}
        for im in imgs.values():
            im.putpixel((0, 0), (255, 255, 255, 255))       # marks the top-left corner
        frames = [{"name": n, "image": im, "offset": (0, 0), "source_size": im.size, "color_rect": (0, 0) + im.size}
                  for n, im in imgs.items()]
        tex, data = sheet.build(frames, "t.png")
        with tempfile.TemporaryDirectory() as d:
            write(os.path.join(d, "t.plist"), data)
            read, texname, fmt = sheet.read(os.path.join(d, "t.plist"))
        self.assertEqual((texname, fmt), ("t.png", 2))
        for n, im in imgs.items():
            back = sheet.frame_image(tex, read[n])
            self.assertEqual(back.size, im.size, n)
            self.assertEqual(back.getpixel((0, 0)), (255, 255, 255, 255), n)
            self.assertEqual(back.getpixel((im.size[0] - 1, im.size[1] - 1)), im.getpixel((im.size[0] - 1, im.size[1] - 1)), n)

    def test_too_big_for_one_sheet_is_refused(self):
        big = [{"name": f"b{i}.png", "image": Image.new("RGBA", (1500, 1500)), "offset": (0, 0),
                "source_size": (1500, 1500), "color_rect": (0, 0, 1500, 1500)} for i in range(2)]
        with self.assertRaises(sheet.SheetError):
            sheet.build(big, "t.png")


class BuildAndCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.man = os.path.join(cls.tmp, "manifest")
        cls.art = os.path.join(cls.tmp, "art")
        os.makedirs(cls.man)
        os.makedirs(cls.art)
        write(os.path.join(cls.man, "m.tsv"), MANIFEST)
        write(os.path.join(cls.art, "a.py"), ART)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def build(self):
        out = tempfile.mkdtemp(dir=self.tmp)
        r = run(os.path.join(TOOLS, "build_art.py"), "--manifest", self.man, "--art", self.art, "--out", out, "--jobs", "1")
        self.assertEqual(r.returncode, 0, r.stderr)
        r = run(os.path.join(TOOLS, "make_vvfiles.py"), out)
        self.assertEqual(r.returncode, 0, r.stderr)
        return out

    def check(self, out):
        return run(os.path.join(TOOLS, "check_manifest.py"), "--manifest", self.man, "--resources", out,
                   "--require", "frame,data")

    def test_clean_build_passes_and_lists_every_file(self):
        out = self.build()
        r = self.check(out)
        self.assertEqual(r.returncode, 0, r.stdout)
        listed = zlib.decompress(read_bytes(os.path.join(out, "vvfiles.dat"))).decode().split("\n")
        self.assertEqual(listed, ["sheets/s.plist", "sheets/s.png", ""])

    def test_png1_positions_follow_the_design(self):
        out = self.build()
        frames, _, _ = sheet.read(os.path.join(out, "sheets", "s.plist"))
        rec = {n: (f["src_w"] / 2 + f["ox"], f["src_h"] / 2 + f["oy"]) for n, f in frames.items()}
        # the trimmed panel (280 x 150 from x 10, y 30 of its box) must show where it was drawn
        x, y = gate.canvas_to_screen(*rec["panel.png"])
        self.assertEqual((x, y), (360 - 150 + 10 + 140, 600 - 100 + 30 + 75))
        self.assertEqual((frames["panel.png"]["w"], frames["panel.png"]["h"]), (280, 150))
        # the close button keeps its design distance to the panel in canvas units
        self.assertEqual((rec["close.png"][0] - rec["panel.png"][0], rec["close.png"][1] - rec["panel.png"][1]),
                         (490 - 360, -(520 - 605)))
        # a free image keeps its own 80 x 80 canvas, centred
        self.assertEqual((frames["piece.png"]["src_w"], frames["piece.png"]["ox"], frames["piece.png"]["oy"]), (80, 0, 0))

    def test_checker_catches_a_misplaced_frame(self):
        out = self.build()
        path = os.path.join(out, "sheets", "s.plist")
        data = plistlib.loads(read_bytes(path))
        data["frames"]["tall.png"]["offset"] = "{-260,-100}"
        write(path, plistlib.dumps(data))
        r = self.check(out)
        self.assertEqual(r.returncode, 1)
        self.assertIn("tall.png: shown at", r.stdout)

    def test_checker_catches_a_missing_frame_and_a_stale_list(self):
        out = self.build()
        path = os.path.join(out, "sheets", "s.plist")
        data = plistlib.loads(read_bytes(path))
        del data["frames"]["close.png"]
        write(path, plistlib.dumps(data))
        write(os.path.join(out, "extra.png"), b"x")
        r = self.check(out)
        self.assertEqual(r.returncode, 1)
        self.assertIn("frame close.png missing", r.stdout)
        self.assertIn("vvfiles.dat does not match", r.stdout)

    def test_names_in_code_must_be_listed(self):
        src = os.path.join(self.tmp, "code")
        os.makedirs(src, exist_ok=True)
        write(os.path.join(src, "ok.cpp"), 'create("panel.png1"); sprintf(b, "pie%s.png1", "ce"); create("piece.png");\n')
        r = run(os.path.join(TOOLS, "check_manifest.py"), "--manifest", self.man, "--code", src)
        self.assertEqual(r.returncode, 0, r.stdout)
        write(os.path.join(src, "bad.cpp"), 'create("panel2.png1"); sprintf(b, "p%d-x.png1", 3);\n')
        r = run(os.path.join(TOOLS, "check_manifest.py"), "--manifest", self.man, "--code", src)
        self.assertEqual(r.returncode, 1)
        self.assertIn("'panel2.png1' is not in the manifest", r.stdout)
        self.assertIn("'p%d-x.png1' is not in the manifest", r.stdout)

    def test_broken_manifest_is_reported_not_crashed(self):
        bad = os.path.join(self.tmp, "bad")
        os.makedirs(bad, exist_ok=True)
        write(os.path.join(bad, "m.tsv"), "x.png\tframe\ts\trel:nothing.png\t1\t1\t4\t4\n")
        r = run(os.path.join(TOOLS, "build_art.py"), "--manifest", bad, "--list-outputs")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("parent 'nothing.png' is not a listed frame", r.stderr)


if __name__ == "__main__":
    unittest.main()
