#!/usr/bin/env python3
"""Checks the built sounds, bitmap fonts and particle effects against their sources.

    media_check.py RESOURCES SOURCES

RESOURCES is the built resource folder, SOURCES the repository's resources/ folder. For every sound
recipe the file must exist, decode completely with sox and fit its kind (silent, a 30-60 s loop, or a
short effect under the peak ceiling); for every font style the .fnt must parse, name existing pages of
the stated size and hold every glyph the screens need with pixels inside the page; for every particle
source the plist must parse and pass particles.validate, and its texture must be a readable PNG beside
it. Prints one line per problem and "N passed, N failed"; exits 1 when anything failed.
Depends on sox (with MP3 support), python3-pil.
"""
import json
import os
import plistlib
import re
import subprocess
import sys

from PIL import Image

import particles

# Glyphs that the screens show whatever a style lists: counters, times, prices, "+5", "1/5", "x3", "??".
REQUIRED_GLYPHS = "0123456789:/+-x%.!?, " + "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
PEAK_CEILING = 0.97  # decoded sample peak; the build aims at -1 dBFS (0.89), MP3 decoding overshoots a little
EFFECT_MAX_SECONDS = 5.0
LOOP_SECONDS = (30.0, 60.0)

_PAIR_RE = re.compile(r'(\w+)=("[^"]*"|\S+)')


def read_fnt(path):
    """The AngelCode text format as dicts; raises ValueError with the line number on a bad line."""
    font = {"chars": {}, "kernings": {}, "pages": {}, "common": None, "chars_count": None}
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        if not line.strip():
            continue
        tag, _, rest = line.partition(" ")
        fields = {}
        for key, value in _PAIR_RE.findall(rest):
            if value.startswith('"'):
                fields[key] = value[1:-1]
            else:
                try:
                    fields[key] = int(value)
                except ValueError:
                    fields[key] = value
        try:
            if tag == "info":
                font["info"] = fields
            elif tag == "common":
                font["common"] = {k: int(fields[k]) for k in ("lineHeight", "base", "scaleW", "scaleH", "pages")}
            elif tag == "page":
                font["pages"][int(fields["id"])] = str(fields["file"])
            elif tag == "chars":
                font["chars_count"] = int(fields["count"])
            elif tag == "char":
                keys = ("id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page")
                font["chars"][int(fields["id"])] = {k: int(fields[k]) for k in keys}
            elif tag == "kernings":
                font["kernings_count"] = int(fields["count"])
            elif tag == "kerning":
                font["kernings"][(int(fields["first"]), int(fields["second"]))] = int(fields["amount"])
            else:
                raise ValueError(f"unknown tag {tag!r}")
        except (KeyError, TypeError, ValueError) as err:
            raise ValueError(f"line {number}: {err}") from err
    if font["common"] is None:
        raise ValueError("no common line")
    folder = os.path.dirname(path)
    font["page_images"] = {}
    for page_id, name in font["pages"].items():
        with Image.open(os.path.join(folder, name)) as img:
            font["page_images"][page_id] = img.convert("RGBA")
    return font


def check_font(fnt_path, style):
    try:
        font = read_fnt(fnt_path)
    except (OSError, ValueError) as err:
        return [f"cannot read: {err}"]
    problems = []
    common = font["common"]
    if common["pages"] != len(font["pages"]) or not font["pages"]:
        problems.append(f"common says {common['pages']} pages, {len(font['pages'])} page lines")
    for page_id, img in font["page_images"].items():
        if img.size != (common["scaleW"], common["scaleH"]):
            problems.append(f"page {page_id} is {img.size}, common says {common['scaleW']} x {common['scaleH']}")
    if not 0 < common["base"] <= common["lineHeight"]:
        problems.append(f"base {common['base']} outside 1..lineHeight {common['lineHeight']}")
    if font["chars_count"] != len(font["chars"]):
        problems.append(f"chars count={font['chars_count']} but {len(font['chars'])} char lines")
    if font.get("kernings_count", 0) != len(font["kernings"]):
        problems.append(f"kernings count={font.get('kernings_count')} but {len(font['kernings'])} kerning lines")
    wanted = set(REQUIRED_GLYPHS) | set(style.get("characters", ""))
    missing = sorted(c for c in wanted if ord(c) not in font["chars"])
    if missing:
        problems.append("missing glyphs " + "".join(missing))
    for code, g in sorted(font["chars"].items()):
        page = font["page_images"].get(g["page"])
        if page is None:
            problems.append(f"char {code} names page {g['page']}, which does not exist")
            continue
        if g["x"] < 0 or g["y"] < 0 or g["x"] + g["width"] > page.width or g["y"] + g["height"] > page.height:
            problems.append(f"char {code} lies outside its page")
        elif not chr(code).isspace() and (g["width"] == 0 or page.crop(
                (g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"])).getchannel("A").getbbox() is None):
            problems.append(f"char {code} ({chr(code)!r}) has no pixels")
        if g["xadvance"] <= 0:
            problems.append(f"char {code} does not advance")
    for first, second in font["kernings"]:
        if first not in font["chars"] or second not in font["chars"]:
            problems.append(f"kerning {first},{second} names a missing char")
    return problems


def sox_stats(path):
    """(seconds, peak) of a fully decoded sound file, or raises ValueError with sox's message."""
    info = subprocess.run(["sox", "--i", "-D", path], capture_output=True, text=True)
    if info.returncode != 0:
        raise ValueError(info.stderr.strip() or "sox cannot read it")
    stat = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    if stat.returncode != 0:
        raise ValueError(stat.stderr.strip() or "sox cannot decode it")
    fields = dict(line.split(":", 1) for line in stat.stderr.splitlines() if ":" in line)
    peak = max(abs(float(fields["Maximum amplitude"])), abs(float(fields["Minimum amplitude"])))
    return float(info.stdout.strip()), peak


def check_sound(path, recipe):
    try:
        seconds, peak = sox_stats(path)
    except (OSError, ValueError, KeyError) as err:
        return [f"does not decode: {err}"]
    if recipe.get("silent"):
        return [] if peak == 0 else [f"must be silent, peak {peak:.4f}"]
    problems = []
    if recipe.get("loop"):
        if not LOOP_SECONDS[0] <= seconds <= LOOP_SECONDS[1]:
            problems.append(f"loop lasts {seconds:.1f} s, not {LOOP_SECONDS[0]:g}-{LOOP_SECONDS[1]:g} s")
    elif not 0.03 <= seconds <= EFFECT_MAX_SECONDS:
        problems.append(f"effect lasts {seconds:.2f} s, not 0.03-{EFFECT_MAX_SECONDS:g} s")
    if peak > PEAK_CEILING:
        problems.append(f"peak {peak:.3f} above {PEAK_CEILING}")
    if peak < 0.05:
        problems.append(f"nearly silent (peak {peak:.4f})")
    return problems


def check_particle(plist_path):
    try:
        with open(plist_path, "rb") as f:
            plist = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as err:
        return [f"cannot read: {err}"]
    if not isinstance(plist, dict):
        return ["is not a dictionary"]
    problems = particles.validate(plist)
    texture = plist.get("textureFileName")
    if isinstance(texture, str) and texture:
        texture_path = os.path.join(os.path.dirname(plist_path), texture)
        problems += [f"texture {texture}: {p}" for p in check_texture(texture_path)]
    return problems


def check_texture(png_path):
    try:
        with Image.open(png_path) as img:
            if img.format != "PNG":
                return [f"is {img.format}, not PNG"]
            if img.convert("RGBA").getchannel("A").getbbox() is None:
                return ["is fully transparent"]
    except OSError as err:
        return [f"cannot read: {err}"]
    return []


def _recipes(folder, suffix):
    """(relative output path, recipe path) for every recipe file below folder."""
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(suffix):
                rel = os.path.relpath(os.path.join(root, name[: -len(".json")]), folder)
                yield rel, os.path.join(root, name)


def run(resources, sources):
    """[(item, problems)] for every built file that a source asks for."""
    results = []
    for suffix in (".wav.json", ".mp3.json"):
        for rel, recipe_path in _recipes(os.path.join(sources, "sounds"), suffix):
            with open(recipe_path, encoding="utf-8") as f:
                recipe = json.load(f)
            path = os.path.join(resources, rel)
            results.append((rel, check_sound(path, recipe) if os.path.isfile(path) else ["missing"]))
    for rel, style_path in _recipes(os.path.join(sources, "fonts"), ".json"):
        with open(style_path, encoding="utf-8") as f:
            style = json.load(f)
        path = os.path.join(resources, "fonts", rel + ".fnt")
        results.append((f"fonts/{rel}.fnt", check_font(path, style) if os.path.isfile(path) else ["missing"]))
    particle_dir = os.path.join(sources, "particles")
    for name in sorted(os.listdir(particle_dir)) if os.path.isdir(particle_dir) else []:
        if name.endswith(".json"):
            path = os.path.join(resources, "parts", name[: -len(".json")] + ".plist")
            problems = check_particle(path) if os.path.isfile(path) else ["missing"]
            results.append((f"parts/{os.path.basename(path)}", problems))
    for rel, _ in _recipes(os.path.join(particle_dir, "textures"), ".png.json"):
        path = os.path.join(resources, "parts", rel)
        results.append((f"parts/{rel}", check_texture(path) if os.path.isfile(path) else ["missing"]))
    return results


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    results = run(argv[0], argv[1])
    failed = 0
    for item, problems in results:
        for problem in problems:
            print(f"FAIL {item}: {problem}")
        failed += bool(problems)
    print(f"media: {len(results) - failed} passed, {failed} failed")
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
