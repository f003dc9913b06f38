#!/usr/bin/env python3
"""Renders one sound recipe (resources/sounds/**/NAME.json) into NAME (.wav or .mp3) and writes its
measurements (duration, peak, RMS, loudness, limiter reduction) to a one-line report.

    sounds.py RECIPE OUTPUT REPORT [INSTRUMENTS]
    sounds.py --summary SUMMARY REPORT...   (joins the one-line reports into a table)

Depends on numpy (media_synth, media_loudness) and, for .mp3, the lame encoder. The recipe keys are
described in resources/sounds/README.md; INSTRUMENTS is a JSON file of shared instruments for tunes (a
tune's own "instruments" override them by name). A broken recipe stops with a message naming the file
and the key, and writes nothing.
"""
import json
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

import media_loudness
import media_synth
from media_synth import RATE, RecipeError

EFFECT_LOUDNESS = -16.0  # LUFS, loudest 400 ms
TUNE_LOUDNESS = -20.0  # LUFS integrated, for looping music: it sits under the effects


RECIPE_KEYS = {"description", "layers", "tune", "tracks", "instruments", "reverb", "loop", "stereo", "bitrate",
               "loudness", "measure", "silent", "length"}


def render(recipe, name):
    """The recipe's samples (float, mono or stereo) and the loudness stats."""
    media_synth.check_keys(recipe, RECIPE_KEYS, "recipe")
    rng = media_synth.rng_for(name)
    if recipe.get("silent"):
        return np.zeros(int(float(recipe.get("length", 0.1)) * RATE)), {"loudness": -200.0, "reduction_db": 0.0}
    measure, target = "momentary", EFFECT_LOUDNESS
    if "tune" in recipe:
        x = media_synth.render_tune(recipe, rng)
        if recipe.get("loop"):
            measure, target = "integrated", TUNE_LOUDNESS
        else:
            x = _trim_tail(x)
    else:
        if not recipe.get("layers"):
            raise RecipeError("needs \"layers\", \"tune\" or \"silent\"")
        x = media_synth.render_layers(recipe["layers"], rng, bool(recipe.get("stereo")))
        if "reverb" in recipe:
            x = media_synth.reverb(x, recipe["reverb"], rng)
        x = _trim_tail(x)
    if "length" in recipe:
        x = _fit_length(x, float(recipe["length"]))
    target = float(recipe.get("loudness", target))
    return media_loudness.normalise(x, target, recipe.get("measure", measure))


def _trim_tail(x):
    """Drops the inaudible end (60 dB under the peak) and fades the last 10 ms."""
    level = np.abs(x).reshape(len(x), -1).max(axis=1)
    loud = np.nonzero(level > level.max() * 1e-3)[0]
    end = int(loud[-1]) + int(0.01 * RATE) if len(loud) else len(x)
    x = x[: min(end, len(x))].copy()
    fade = min(len(x), int(0.01 * RATE))
    ramp = np.linspace(1.0, 0.0, fade)
    x[-fade:] *= ramp if x.ndim == 1 else ramp[:, None]
    return x


def _fit_length(x, seconds):
    n = int(seconds * RATE)
    if len(x) >= n:
        return x[:n]
    return np.concatenate([x, np.zeros((n - len(x),) + x.shape[1:])])


def write_wav(path, x):
    pcm = np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(1 if x.ndim == 1 else x.shape[1])
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())


def write_mp3(path, x, bitrate):
    """Encodes with lame; its LAME header records the encoder delay, so gapless decoders loop cleanly."""
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "source.wav")
        write_wav(source, x)
        mode = "m" if x.ndim == 1 else "j"
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-q", "2", "-b", str(bitrate), "-m", mode,
                        source, path], check=True)


def stats_line(name, x, stats):
    duration = len(x) / RATE
    peak = float(np.max(np.abs(x))) if len(x) else 0.0
    rms = float(np.sqrt(np.mean(x * x))) if len(x) else 0.0
    db = lambda v: f"{20 * np.log10(v):7.1f}" if v > 0 else "   -inf"
    return (f"{name:24s} {duration:7.2f} s  peak {db(peak)} dBFS  rms {db(rms)} dBFS  "
            f"loudness {stats['loudness']:7.1f} LUFS  limited {stats['reduction_db']:4.1f} dB")


def main(argv):
    if len(argv) >= 2 and argv[0] == "--summary":
        lines = []
        for report in argv[2:]:
            with open(report, encoding="utf-8") as f:
                lines.append(f.read().rstrip("\n"))
        with open(argv[1], "w", encoding="utf-8") as f:
            f.write("sound                    duration  peak            rms             loudness\n")
            f.write("\n".join(sorted(lines)) + "\n")
        return 0
    if len(argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    recipe_path, output, report = argv[:3]
    name = os.path.basename(output)
    try:
        with open(recipe_path, encoding="utf-8") as f:
            recipe = json.load(f)
        if len(argv) == 4 and "tune" in recipe:
            with open(argv[3], encoding="utf-8") as f:
                shared = json.load(f)["instruments"]
            recipe["instruments"] = {**shared, **recipe.get("instruments", {})}
        x, stats = render(recipe, name)
    except (OSError, ValueError, KeyError, TypeError, IndexError) as err:
        print(f"sounds.py: {recipe_path}: {err}", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    if output.endswith(".mp3"):
        write_mp3(output, x, int(recipe.get("bitrate", 160)))
    else:
        write_wav(output, x)
    os.makedirs(os.path.dirname(os.path.abspath(report)), exist_ok=True)
    with open(report, "w", encoding="utf-8") as f:
        f.write(stats_line(name, x, stats) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
