#!/usr/bin/env python3
"""Shows that media_check.py catches the faults a broken build or a careless edit would leave: missing or
undecodable sounds, a noisy "silent" file, a font with a lost glyph, a wrong page or page size, and
particle plists with missing keys, bad ranges, bad blend enums, broken embedded data or no texture,
and sources with misspelt keys, which the generators refuse.
Each case starts from a file made by the real generators and breaks one thing.
Depends on sox, python3-pil and numpy (the generators). Run directly or through ctest.
"""
import json
import os
import plistlib
import shutil
import sys
import tempfile
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bmfont  # noqa: E402
import media_check  # noqa: E402
import particles  # noqa: E402
import sounds  # noqa: E402

BEEP = {"layers": [{"kind": "tone", "wave": "sine", "freq": 880, "attack": 0.002, "decay": 0.2}]}
STYLE = {"font": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "size": 16, "outline": 1,
         "shadow": {"offset": [0, 1]}, "characters": media_check.REQUIRED_GLYPHS}
EFFECT = {"texture": "dot.png", "blend": "additive", "duration": 0.1, "emit_count": 10,
          "particleLifespan": 0.5, "speed": 100, "angleVariance": 180}


class MediaCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="media_check_")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, *parts):
        full = os.path.join(self.dir, *parts)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def write_json(self, data, *parts):
        with open(self.path(*parts), "w", encoding="utf-8") as f:
            json.dump(data, f)
        return self.path(*parts)

    def assertProblem(self, problems, fragment):
        self.assertTrue(any(fragment in p for p in problems), f"{fragment!r} not in {problems}")


class SoundChecks(MediaCheckTest):
    def make_beep(self):
        recipe = self.write_json(BEEP, "src", "beep.wav.json")
        out = self.path("res", "beep.wav")
        self.assertEqual(sounds.main([recipe, out, self.path("rep.txt")]), 0)
        return out

    def test_a_generated_effect_passes(self):
        self.assertEqual(media_check.check_sound(self.make_beep(), BEEP), [])

    def test_faults_are_reported(self):
        cases = [("garbage", b"RIFF\x00\x00\x00\x00WAVEjunk", BEEP, "does not decode"),
                 ("noise", None, {"silent": True}, "must be silent")]
        for name, data, recipe, fragment in cases:
            with self.subTest(name):
                out = self.make_beep()
                if data is not None:
                    with open(out, "wb") as f:
                        f.write(data)
                self.assertProblem(media_check.check_sound(out, recipe), fragment)

    def test_a_loop_of_the_wrong_length_is_reported(self):
        self.assertProblem(media_check.check_sound(self.make_beep(), {"loop": True}), "loop lasts")

    def test_silence_passes_only_when_asked_for(self):
        out = self.path("res", "quiet.wav")
        with wave.open(out, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(44100)
            w.writeframes(b"\x00\x00" * 4410)
        self.assertEqual(media_check.check_sound(out, {"silent": True}), [])
        self.assertProblem(media_check.check_sound(out, BEEP), "nearly silent")

    def test_a_recipe_with_a_misspelt_key_is_refused(self):
        layer = dict(BEEP["layers"][0], decai=0.5)
        recipe = self.write_json({"layers": [layer]}, "src", "typo.wav.json")
        self.assertEqual(sounds.main([recipe, self.path("res", "typo.wav"), self.path("rep.txt")]), 1)
        self.assertFalse(os.path.exists(self.path("res", "typo.wav")))

    def test_a_recipe_without_its_file_is_missing(self):
        self.write_json(BEEP, "src", "sounds", "music", "beep.wav.json")
        results = dict(media_check.run(self.path("res"), self.path("src")))
        self.assertEqual(results["music/beep.wav"], ["missing"])


class FontChecks(MediaCheckTest):
    def setUp(self):
        super().setUp()
        self.fnt = self.path("fonts", "f.fnt")
        bmfont.build(STYLE, self.fnt)
        with open(self.fnt, encoding="utf-8") as f:
            self.text = f.read()

    def rewrite(self, old, new, count=1):
        self.assertIn(old, self.text)
        with open(self.fnt, "w", encoding="utf-8") as f:
            f.write(self.text.replace(old, new, count))

    def test_a_generated_font_passes(self):
        self.assertEqual(media_check.check_font(self.fnt, STYLE), [])

    def test_faults_are_reported(self):
        char_7 = next(line for line in self.text.splitlines() if line.startswith("char id=55 "))
        cases = [
            ("lost glyph", char_7 + "\n", "", "missing glyphs 7"),
            ("wrong page name", 'file="f.png"', 'file="other.png"', "cannot read"),
            ("wrong page size", "scaleW=", "scaleW=1", "page 0 is"),
            ("bad line", "chars count=", "chars count=x", "line 4"),
            ("glyph off the page", char_7, char_7.replace(" x=", " x=9999"), "char 55 lies outside"),
        ]
        for name, old, new, fragment in cases:
            with self.subTest(name):
                self.rewrite(old, new)
                self.assertProblem(media_check.check_font(self.fnt, STYLE), fragment)


class ParticleChecks(MediaCheckTest):
    def setUp(self):
        super().setUp()
        texture = self.write_json({"shape": "glow", "size": 16}, "src", "dot.png.json")
        particles.build_texture(texture, self.path("parts", "dot.png"))
        source = self.write_json(EFFECT, "src", "fx.json")
        self.plist = self.path("parts", "fx.plist")
        particles.build_effect(source, self.plist, self.path("parts"))
        with open(self.plist, "rb") as f:
            self.good = plistlib.load(f)

    def check_with(self, **changes):
        data = dict(self.good, **changes)
        for key in [k for k, v in changes.items() if v is None]:
            del data[key]
        with open(self.plist, "wb") as f:
            plistlib.dump(data, f)
        return media_check.check_particle(self.plist)

    def test_a_generated_effect_passes(self):
        self.assertEqual(media_check.check_particle(self.plist), [])

    def test_faults_are_reported(self):
        cases = [
            ("missing key", {"speedVariance": None}, "missing key speedVariance"),
            ("no particles", {"maxParticles": 0}, "maxParticles"),
            ("bad blend", {"blendFuncDestination": 12345}, "GL blend enums"),
            ("colour out of range", {"startColorRed": 2.0}, "startColorRed"),
            ("radius emitter without radius", {"emitterType": 1}, "maxRadius"),
            ("broken embedded texture", {"textureImageData": "not base64!"}, "textureImageData"),
            ("texture not beside the plist", {"textureFileName": "gone.png"}, "texture gone.png"),
            ("string where a number belongs", {"angle": "up"}, "angle is not a number"),
        ]
        for name, changes, fragment in cases:
            with self.subTest(name):
                self.assertProblem(self.check_with(**changes), fragment)

    def test_a_source_with_an_unknown_key_is_refused(self):
        source = self.write_json(dict(EFFECT, particleLifeSpan=1.0), "src", "typo.json")
        with self.assertRaisesRegex(ValueError, "unknown keys: particleLifeSpan"):
            particles.build_effect(source, self.path("parts", "typo.plist"), self.path("parts"))


if __name__ == "__main__":
    unittest.main(verbosity=1)
