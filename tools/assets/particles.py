#!/usr/bin/env python3
"""Builds particle effects (XML property lists in the particle-designer key set) and their textures.

    particles.py texture RECIPE.png.json OUTPUT.png
    particles.py effect SOURCE.json OUTPUT.plist TEXTURE_FOLDER

An effect source (resources/particles/*.json) holds the plist keys by their usual names plus a few
shorthands (colours as [r, g, b, a] lists, "gravity" and "sourcePositionVariance" as [x, y] pairs,
"blend": "additive" | "alpha", "emit_count" for bursts); every key of the set is written out, with
defaults for those left out. The texture is named by file (relative to the plist's folder) and embedded
as textureImageData (base64 of the gzip of the PNG) for loaders that prefer it. validate() holds the
rules every written plist must meet; media_check.py applies them to the built files too.
Depends on python3-pil (media_draw). Unknown keys and out-of-range values stop the build with a message.
"""
import base64
import gzip
import json
import math
import os
import plistlib
import sys

import media_draw

GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 0, 1, 770, 771
BLEND_ENUMS = {0, 1, 768, 769, 770, 771, 772, 773, 774, 775, 776}
BLENDS = {"additive": (GL_SRC_ALPHA, GL_ONE), "alpha": (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)}

COLOUR_KEYS = [f"{part}{c}" for part in ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
               for c in ("Red", "Green", "Blue", "Alpha")]
FLOAT_DEFAULTS = {
    "duration": -1.0, "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "startParticleSize": 32.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": 32.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0, "emissionRate": 0.0,
    **{k: (1.0 if not k.startswith(("startColorVariance", "finishColorVariance")) else 0.0) for k in COLOUR_KEYS},
}
INT_DEFAULTS = {"emitterType": 0, "maxParticles": 50, "blendFuncSource": GL_SRC_ALPHA,
                "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA}
STRING_KEYS = ["configName", "textureFileName"]
REQUIRED_KEYS = sorted(list(FLOAT_DEFAULTS) + list(INT_DEFAULTS) + STRING_KEYS)
_SHORTHANDS = {"description", "texture", "embed_texture", "gravity", "sourcePositionVariance", "blend",
               "emit_count", "startColor", "startColorVariance", "finishColor", "finishColorVariance"}


def expand(source, name):
    """The full key set of a plist from an effect source; raises ValueError on unknown keys."""
    unknown = set(source) - _SHORTHANDS - set(FLOAT_DEFAULTS) - set(INT_DEFAULTS)
    if unknown:
        raise ValueError(f"unknown keys: {', '.join(sorted(unknown))}")
    out = dict(FLOAT_DEFAULTS)
    out.update(INT_DEFAULTS)
    for key in FLOAT_DEFAULTS:
        if key in source:
            out[key] = float(source[key])
    for key in INT_DEFAULTS:
        if key in source:
            out[key] = int(source[key])
    for pair, (kx, ky) in (("gravity", ("gravityx", "gravityy")),
                           ("sourcePositionVariance", ("sourcePositionVariancex", "sourcePositionVariancey"))):
        if pair in source:
            out[kx], out[ky] = (float(v) for v in source[pair])
    for part in ("startColor", "startColorVariance", "finishColor", "finishColorVariance"):
        if part in source:
            for channel, value in zip(("Red", "Green", "Blue", "Alpha"), source[part]):
                out[part + channel] = float(value)
    if "blend" in source:
        if source["blend"] not in BLENDS:
            raise ValueError(f"blend {source['blend']!r} is not one of {', '.join(BLENDS)}")
        out["blendFuncSource"], out["blendFuncDestination"] = BLENDS[source["blend"]]
    if "emit_count" in source:
        # The emitter releases maxParticles / lifespan particles a second for `duration` seconds.
        if out["duration"] <= 0:
            raise ValueError("emit_count needs a positive duration")
        out["maxParticles"] = max(1, math.ceil(float(source["emit_count"]) * out["particleLifespan"] / out["duration"]))
    out["emissionRate"] = out["maxParticles"] / out["particleLifespan"]
    out["configName"] = name
    out["textureFileName"] = source.get("texture", "")
    return out


def validate(plist):
    """Problems of a particle plist as readable strings; an empty list means it is sound."""
    problems = [f"missing key {k}" for k in REQUIRED_KEYS if k not in plist]
    if problems:
        return problems

    def check(ok, text):
        if not ok:
            problems.append(text)

    number = lambda k: isinstance(plist[k], (int, float)) and not isinstance(plist[k], bool)
    for key in list(FLOAT_DEFAULTS) + list(INT_DEFAULTS):
        check(number(key), f"{key} is not a number")
    if problems:
        return problems
    life, life_var = plist["particleLifespan"], plist["particleLifespanVariance"]
    check(plist["emitterType"] in (0, 1), "emitterType must be 0 (gravity) or 1 (radius)")
    check(1 <= plist["maxParticles"] <= 1000, "maxParticles must be 1..1000")
    check(plist["duration"] == -1 or 0 < plist["duration"] <= 10, "duration must be -1 or in (0, 10] s")
    check(0 < life <= 5, "particleLifespan must be in (0, 5] s")
    check(0 <= life_var < life, "particleLifespanVariance must be below particleLifespan")
    check(0 <= plist["angleVariance"] <= 360, "angleVariance must be 0..360")
    check(0 < plist["startParticleSize"] <= 512, "startParticleSize must be in (0, 512]")
    check(plist["finishParticleSize"] == -1 or 0 <= plist["finishParticleSize"] <= 512,
          "finishParticleSize must be -1 or 0..512")
    for key in ("startParticleSizeVariance", "finishParticleSizeVariance", "speedVariance",
                "sourcePositionVariancex", "sourcePositionVariancey", "rotationStartVariance",
                "rotationEndVariance", "radialAccelVariance", "tangentialAccelVariance",
                "maxRadiusVariance", "minRadiusVariance", "rotatePerSecondVariance"):
        check(plist[key] >= 0, f"{key} must not be negative")
    for key in COLOUR_KEYS:
        check(0 <= plist[key] <= 1, f"{key} must be 0..1")
    check(plist["blendFuncSource"] in BLEND_ENUMS and plist["blendFuncDestination"] in BLEND_ENUMS,
          "blendFuncSource/Destination must be GL blend enums (0, 1, 768-776)")
    if plist["emitterType"] == 0:
        check(plist["speed"] >= 0, "speed must not be negative")
        check(max(plist["speed"] + plist["speedVariance"], abs(plist["gravityx"]) + abs(plist["gravityy"])) > 0
              or plist["sourcePositionVariancex"] + plist["sourcePositionVariancey"] > 0,
              "a gravity emitter needs speed, gravity or a position spread")
    else:
        check(plist["maxRadius"] > 0, "a radius emitter needs maxRadius above 0")
        check(plist["minRadius"] >= 0, "minRadius must not be negative")
    rate = plist["maxParticles"] / life
    check(plist["duration"] == -1 or rate * plist["duration"] >= 1, "the emitter releases no particle")
    check(abs(plist["emissionRate"] - rate) < 1e-3 * max(rate, 1), "emissionRate must equal maxParticles / lifespan")
    texture = plist["textureFileName"]
    check(isinstance(texture, str) and texture.endswith(".png") and "/" not in texture,
          "textureFileName must name a .png beside the plist")
    data = plist.get("textureImageData")
    if data is not None:
        try:
            png = gzip.decompress(base64.b64decode(data))
            check(png.startswith(b"\x89PNG\r\n\x1a\n"), "textureImageData is not a gzipped PNG")
        except (ValueError, OSError, EOFError):
            problems.append("textureImageData is not base64 of gzip data")
    return problems


def build_effect(source_path, output, texture_folder):
    with open(source_path, encoding="utf-8") as f:
        source = json.load(f)
    name = os.path.splitext(os.path.basename(output))[0]
    plist = expand(source, name)
    texture_path = os.path.join(texture_folder, plist["textureFileName"])
    if not os.path.isfile(texture_path):
        raise ValueError(f"texture {plist['textureFileName']!r} is not in {texture_folder}")
    if source.get("embed_texture", True):
        with open(texture_path, "rb") as f:
            plist["textureImageData"] = base64.b64encode(gzip.compress(f.read(), mtime=0)).decode("ascii")
    problems = validate(plist)
    if problems:
        raise ValueError("; ".join(problems))
    with open(output, "wb") as f:
        plistlib.dump(plist, f, fmt=plistlib.FMT_XML, sort_keys=True)


def build_texture(recipe_path, output):
    with open(recipe_path, encoding="utf-8") as f:
        recipe = json.load(f)
    media_draw.draw(recipe).save(output, optimize=True)


def main(argv):
    try:
        if len(argv) == 3 and argv[0] == "texture":
            os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
            build_texture(argv[1], argv[2])
        elif len(argv) == 4 and argv[0] == "effect":
            os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
            build_effect(argv[1], argv[2], argv[3])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (OSError, ValueError, KeyError, TypeError) as err:
        print(f"particles.py: {argv[1]}: {err}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
