"""Offline synthesiser for the sound recipes in resources/sounds/.

Renders voices (band-limited oscillators, additive partials, FM, filtered noise) with envelopes, lays
them out in time, and reads the score of a tune. Everything is float64 numpy arrays at RATE Hz, shape
(n,) for mono and (n, 2) for stereo. Depends on numpy only.

Limits: filters are applied in the frequency domain (zero phase, magnitude of a 2nd-order analog
response), so they are exact for offline use but not causal; a swept filter is done frame by frame.
"""
import re
import zlib

import numpy as np

RATE = 44100
_MINUS_60_DB = 6.907755  # ln(1000): an exponential decay of this many time constants falls by 60 dB

_NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
_SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class RecipeError(ValueError):
    """A recipe value that cannot be rendered; the message names the key."""


VOICE_KEYS = {"kind", "wave", "partials", "freq", "glide", "detune", "vibrato", "mod_ratio", "carrier_ratio",
              "index", "colour", "filter", "attack", "decay", "sustain", "release", "points", "length", "drive",
              "gain", "gain_db", "pan", "description"}
LAYER_KEYS = VOICE_KEYS | {"start", "notes", "step", "note_gain_db", "note_length", "repeat", "every", "repeat_gain_db"}
TRACK_KEYS = {"instrument", "pan", "gate", "gain", "gain_db", "score", "repeat", "description"}


def check_keys(params, allowed, where):
    """Refuses unknown keys, so that a misspelt key fails loudly instead of falling back to a default."""
    unknown = set(params) - allowed
    if unknown:
        raise RecipeError(f"{where}: unknown keys {', '.join(sorted(unknown))}")


def note_freq(value):
    """A frequency in Hz from a number or a note name such as "A4" (440 Hz), "C#5" or "Bb3"."""
    if isinstance(value, (int, float)):
        if value <= 0:
            raise RecipeError(f"frequency must be positive, got {value}")
        return float(value)
    m = _NOTE_RE.match(str(value))
    if not m:
        raise RecipeError(f"not a note name: {value!r}")
    semis = _SEMITONES[m.group(1).upper()] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def rng_for(name):
    """A random generator seeded from a name, so every build renders the same samples."""
    return np.random.default_rng(zlib.crc32(name.encode("utf-8")))


def _curve(params, n, kind="exp", convert=float):
    """Per-sample values: a constant, or a list of points spread evenly over n samples."""
    if not isinstance(params, list):
        return np.full(n, convert(params))
    points = np.array([convert(v) for v in params], dtype=float)
    if len(points) == 1 or n < 2:
        return np.full(n, points[0])
    x = np.linspace(0.0, len(points) - 1, n)
    if kind == "exp" and np.all(points > 0):
        return np.exp(np.interp(x, np.arange(len(points)), np.log(points)))
    return np.interp(x, np.arange(len(points)), points)


def _polyblep(t, dt):
    """Correction that removes the aliasing step of a naive saw at phase t (0..1) with increment dt."""
    out = np.zeros_like(t)
    lo = t < dt
    x = t[lo] / dt[lo]
    out[lo] = x + x - x * x - 1.0
    hi = t > 1.0 - dt
    x = (t[hi] - 1.0) / dt[hi]
    out[hi] = x * x + x + x + 1.0
    return out


def _wave(shape, phase_cycles, freq):
    """One oscillator from its phase in cycles; saw and square are band-limited with polyBLEP."""
    dt = np.clip(freq / RATE, 1e-9, 0.5)
    t = np.mod(phase_cycles, 1.0)
    if shape == "sine":
        return np.sin(2 * np.pi * phase_cycles)
    if shape == "saw":
        return 2.0 * t - 1.0 - _polyblep(t, dt)
    if shape == "square":
        t2 = np.mod(t + 0.5, 1.0)
        return (2.0 * t - 1.0 - _polyblep(t, dt)) - (2.0 * t2 - 1.0 - _polyblep(t2, dt))
    if shape == "triangle":
        out = np.zeros_like(t)
        for k in range(1, 16, 2):  # a triangle's harmonics fall as 1/k^2: eight are plenty
            harmonic = ((-1) ** ((k - 1) // 2)) * np.sin(2 * np.pi * k * phase_cycles) / (k * k)
            out += np.where(freq * k < 0.45 * RATE, harmonic, 0.0)
        return out * 8 / np.pi ** 2
    raise RecipeError(f"unknown wave {shape!r} (sine, triangle, square, saw)")


def envelope(voice, n, note_off):
    """Attack (linear), then exponential decay to the sustain level; release after note_off samples.

    "decay" is the time in seconds to fall 60 dB (or to the sustain level's neighbourhood);
    "points" [[t, level], ...] replaces all of that with straight segments."""
    t = np.arange(n) / RATE
    if "points" in voice:
        pts = np.array(voice["points"], dtype=float)
        return np.interp(t, pts[:, 0], pts[:, 1], right=pts[-1, 1])
    attack = float(voice.get("attack", 0.002))
    decay = float(voice.get("decay", 0.3))
    sustain = float(voice.get("sustain", 0.0))
    release = float(voice.get("release", 0.02))
    env = np.ones(n)
    if attack > 0:
        env = np.minimum(t / attack, 1.0)
    after = np.maximum(t - attack, 0.0)
    falling = sustain + (1.0 - sustain) * np.exp(-_MINUS_60_DB * after / max(decay, 1e-4))
    env = np.where(t < attack, env, falling)
    if note_off < n:
        held = env[note_off] if note_off >= 0 else 0.0
        tail = np.arange(n - note_off) / RATE
        env[note_off:] = held * np.exp(-_MINUS_60_DB * tail / max(release, 1e-4))
    return env


def fft_size(n):
    """The next power of two: FFTs of awkward (prime) lengths are many times slower."""
    return 1 << max(int(np.ceil(np.log2(max(n, 2)))), 1)


def _analog_response(kind, f, fc, q):
    """Magnitude of a 2nd-order analog low-, high- or band-pass at frequencies f."""
    s = 1j * f / np.maximum(fc, 1.0)
    den = s * s + s / q + 1.0
    if kind == "lowpass":
        h = 1.0 / den
    elif kind == "highpass":
        h = s * s / den
    elif kind == "bandpass":
        h = (s / q) / den
    else:
        raise RecipeError(f"unknown filter type {kind!r} (lowpass, highpass, bandpass)")
    return np.abs(h)


def apply_filter(x, params):
    """Filter x by {"type", "freq" (Hz or a list of points swept over the sound), "q", "order" (passes
    of the 2nd-order response; a band-pass takes 2 by default, since one pass falls only 6 dB/octave)}."""
    kind = params.get("type", "lowpass")
    q = float(params.get("q", 0.707))
    passes = int(params.get("order", 2 if kind == "bandpass" else 1))
    freq = params.get("freq", 1000)
    if not isinstance(freq, list) or len(x) < 4096:
        fc = float(np.mean(freq)) if isinstance(freq, list) else float(freq)
        pad = fft_size(len(x) + RATE // 10)
        spectrum = np.fft.rfft(x, pad)
        f = np.fft.rfftfreq(pad, 1.0 / RATE)
        spectrum *= _analog_response(kind, f, fc, q) ** passes
        return np.fft.irfft(spectrum, pad)[: len(x)]
    # Swept filter: Hann frames with 75 % overlap, each frame filtered at its own centre frequency.
    frame, hop = 2048, 512
    fc_curve = _curve(freq, len(x))
    padded = np.concatenate([np.zeros(frame), x, np.zeros(frame)])
    out = np.zeros_like(padded)
    window = np.hanning(frame)
    f = np.fft.rfftfreq(frame, 1.0 / RATE)
    for start in range(0, len(padded) - frame, hop):
        centre = min(max(start + frame // 2 - frame, 0), len(x) - 1)
        frame_bins = np.fft.rfft(padded[start : start + frame] * window)
        frame_bins *= _analog_response(kind, f, fc_curve[centre], q) ** passes
        out[start : start + frame] += np.fft.irfft(frame_bins, frame) * window
    return out[frame : frame + len(x)] / 1.5  # a Hann window squared at 75 % overlap sums to 1.5


def render_voice(voice, rng, length=None):
    """One voice as a mono array. length (seconds) overrides the voice's own length (notes of a score)."""
    kind = voice.get("kind", "tone")
    note_len = float(length if length is not None else voice.get("length", 0.0))
    attack = float(voice.get("attack", 0.002))
    if "points" in voice:
        total = float(voice["points"][-1][0])
        off = None
    elif note_len > 0:
        total = note_len + float(voice.get("release", 0.02))
        off = int(note_len * RATE)
        if "sustain" not in voice:  # a plucked note: it rings for its decay, cut at the note's end
            total = min(attack + float(voice.get("decay", 0.3)), note_len + float(voice.get("release", 0.02)))
    else:
        total = attack + float(voice.get("decay", 0.3))
        off = None
    n = max(int(total * RATE), 16)
    env = envelope(voice, n, off if off is not None else n)
    glide = voice.get("glide", "exp")
    freq = _curve(voice.get("freq", 440), n, glide, note_freq)
    if "vibrato" in voice:
        rate_hz, depth = voice["vibrato"]
        freq = freq * 2.0 ** (depth / 12.0 * np.sin(2 * np.pi * rate_hz * np.arange(n) / RATE))

    if kind == "tone":
        out = np.zeros(n)
        detunes = voice.get("detune", [0])
        partials = voice.get("partials", [[1, 1]])
        for cents in detunes:
            f = freq * 2.0 ** (cents / 1200.0)
            phase = np.cumsum(f) / RATE + rng.random()
            for partial in partials:
                ratio, amp = float(partial[0]), float(partial[1])
                fade = max(float(partial[2]), 1.0) if len(partial) > 2 else 1.0
                if ratio * float(np.max(f)) > 0.45 * RATE:
                    continue
                tone = _wave(voice.get("wave", "sine"), phase * ratio, f * ratio) * amp
                out += tone * (env ** (fade - 1.0) if fade != 1.0 else 1.0)
        out /= len(detunes)
    elif kind == "fm":
        index = _curve(voice.get("index", 2.0), n, "lin")
        mod_phase = np.cumsum(freq * float(voice.get("mod_ratio", 2.0))) / RATE
        car_phase = np.cumsum(freq * float(voice.get("carrier_ratio", 1.0))) / RATE
        out = np.sin(2 * np.pi * car_phase + index * env * np.sin(2 * np.pi * mod_phase))
    elif kind == "noise":
        out = rng.standard_normal(n) * 0.5
        if voice.get("colour") == "pink":
            spectrum = np.fft.rfft(out)
            f = np.fft.rfftfreq(n, 1.0 / RATE)
            spectrum /= np.sqrt(np.maximum(f, 20.0) / 20.0)
            out = np.fft.irfft(spectrum, n)
            out /= max(np.std(out) * 2.0, 1e-9)
    else:
        raise RecipeError(f"unknown voice kind {kind!r} (tone, fm, noise)")

    if "filter" in voice:
        out = apply_filter(out, voice["filter"])
    out = out * env
    if "drive" in voice:
        drive = float(voice["drive"])
        out = np.tanh(out * drive) / np.tanh(drive)
    out *= gain_of(voice)
    fade = min(n, int(0.003 * RATE))
    out[-fade:] *= np.linspace(1.0, 0.0, fade)
    return out


def gain_of(params):
    """Linear gain from "gain" (linear) or "gain_db"."""
    if "gain_db" in params:
        return 10.0 ** (float(params["gain_db"]) / 20.0)
    return float(params.get("gain", 1.0))


def mix_into(buffer, signal, start_sample, pan=None):
    """Add a mono signal into a mono or stereo buffer (growing it when needed); returns the buffer."""
    start_sample = max(int(start_sample), 0)
    end = start_sample + len(signal)
    if end > len(buffer):
        grow = np.zeros((end - len(buffer),) + buffer.shape[1:])
        buffer = np.concatenate([buffer, grow])
    if buffer.ndim == 1:
        buffer[start_sample:end] += signal
    else:
        p = 0.0 if pan is None else float(pan)
        angle = (p + 1.0) * np.pi / 4.0  # constant-power pan
        buffer[start_sample:end, 0] += signal * np.cos(angle)
        buffer[start_sample:end, 1] += signal * np.sin(angle)
    return buffer


def render_layers(layers, rng, stereo=False):
    """Mix the layers of an effect recipe. A layer is a voice with "start" (s) and optionally
    "notes" + "step" (a run of the voice, one note every step seconds; a note "A4+C5" is a chord,
    "r" a rest) and "repeat" + "every" + "repeat_gain_db" (echo-like copies)."""
    buffer = np.zeros((0, 2)) if stereo else np.zeros(0)
    for number, layer in enumerate(layers, 1):
        check_keys(layer, LAYER_KEYS, f"layer {number}")
        start = float(layer.get("start", 0.0))
        notes = layer.get("notes")
        events = []
        if notes is None:
            events.append((start, None, 1.0))
        else:
            step = float(layer.get("step", 0.1))
            accent = float(layer.get("note_gain_db", 0.0))
            for i, note in enumerate(notes):
                if note != "r":
                    events.append((start + i * step, note, 10.0 ** (accent * i / 20.0)))
        copies = int(layer.get("repeat", 1))
        every = float(layer.get("every", 0.1))
        copy_gain = 10.0 ** (float(layer.get("repeat_gain_db", 0.0)) / 20.0)
        for c in range(copies):
            for at, note, g in events:
                for single in ([None] if note is None else str(note).split("+")):
                    voice = dict(layer) if single is None else dict(layer, freq=single)
                    sig = render_voice(voice, rng, layer.get("note_length")) * g * copy_gain ** c
                    buffer = mix_into(buffer, sig, (at + c * every) * RATE, layer.get("pan"))
    return buffer


def reverb(x, params, rng):
    """Convolution with a decaying, darkening noise tail: {"mix", "time" (s to -60 dB), "damp" (Hz)}."""
    mix = float(params.get("mix", 0.2))
    time = float(params.get("time", 1.0))
    n = int(time * RATE)
    t = np.arange(n) / RATE
    channels = 1 if x.ndim == 1 else x.shape[1]
    wet = np.zeros((len(x) + n,) + x.shape[1:])
    for ch in range(channels):
        ir = rng.standard_normal(n) * np.exp(-_MINUS_60_DB * t / time)
        ir = apply_filter(ir, {"type": "lowpass", "freq": float(params.get("damp", 5000))})
        ir[: int(0.008 * RATE)] *= np.linspace(0, 1, int(0.008 * RATE))  # a short pre-delay ramp
        ir /= np.sqrt(np.sum(ir * ir)) + 1e-12
        dry = x if x.ndim == 1 else x[:, ch]
        size = fft_size(len(dry) + n)
        conv = np.fft.irfft(np.fft.rfft(dry, size) * np.fft.rfft(ir, size), size)[: len(dry) + n]
        if x.ndim == 1:
            wet = conv
        else:
            wet[:, ch] = conv
    out = np.zeros_like(wet)
    out[: len(x)] += x * (1.0 - mix)
    return out + wet * mix


# ---------------------------------------------------------------------------------------------
# Tunes: "score" text of tokens NOTE:BEATS (NOTE a name, a chord "C4+E4+G4", "r" a rest, or the
# name of an instrument of the recipe, which then plays at its own pitch); "|" separates bars and is
# checked against beats_per_bar.

_TOKEN_RE = re.compile(r"^([^:@]+):([0-9.]+)(?:@([0-9.]+))?$")


def parse_score(text, beats_per_bar, where):
    """[(beat, length_beats, names, velocity)] from a score text; bar lengths are checked."""
    events, beat, bar_start, bar_no = [], 0.0, 0.0, 1
    for token in text.split():
        if token == "|":
            if abs(beat - bar_start - beats_per_bar) > 1e-6:
                raise RecipeError(f"{where}: bar {bar_no} has {beat - bar_start:g} beats, not {beats_per_bar}")
            bar_start, bar_no = beat, bar_no + 1
            continue
        m = _TOKEN_RE.match(token)
        if not m:
            raise RecipeError(f"{where}: bad score token {token!r} (want NOTE:BEATS or NOTE:BEATS@VELOCITY)")
        length = float(m.group(2))
        if m.group(1) != "r":
            events.append((beat, length, m.group(1).split("+"), float(m.group(3) or 1.0)))
        beat += length
    rest = beat - bar_start
    if bar_no > 1 and abs(rest) > 1e-6 and abs(rest - beats_per_bar) > 1e-6:
        raise RecipeError(f"{where}: bar {bar_no} has {rest:g} beats, not {beats_per_bar}")
    return events, beat


def render_tune(recipe, rng):
    """A stereo tune; with "loop" the tail past the last bar is folded onto the start, so the file
    repeats without a seam."""
    tune = recipe["tune"]
    bpm, bpb, bars = float(tune["tempo"]), int(tune.get("beats_per_bar", 4)), int(tune["bars"])
    beat_s = 60.0 / bpm
    total_beats = bars * bpb
    instruments = recipe.get("instruments", {})
    humanize = float(tune.get("humanize", 0.0))
    buffer = np.zeros((int(total_beats * beat_s * RATE), 2))
    for name, voice in instruments.items():
        check_keys(voice, VOICE_KEYS, f"instrument {name}")
    for i, track in enumerate(recipe["tracks"]):
        where = f"track {i + 1}"
        check_keys(track, TRACK_KEYS, where)
        score = " ".join(track["score"]) if isinstance(track["score"], list) else track["score"]
        events, beats = parse_score(score, bpb, where)
        repeat = int(track.get("repeat", 1))
        if abs(beats * repeat - total_beats) > 1e-6:
            raise RecipeError(f"{where}: {beats * repeat:g} beats, the tune has {total_beats}")
        default = track.get("instrument")
        gate = float(track.get("gate", 0.9))
        for r in range(repeat):
            for beat, length, names, velocity in events:
                for name in names:
                    if name in instruments:
                        voice = dict(instruments[name])
                    elif default in instruments:
                        voice = dict(instruments[default], freq=name)
                    else:
                        raise RecipeError(f"{where}: no instrument for {name!r}")
                    sig = render_voice(voice, rng, length * beat_s * gate) * velocity * gain_of(track)
                    at = (beat + r * beats) * beat_s
                    if humanize:
                        at = max(at + rng.normal(0.0, humanize), 0.0)
                    buffer = mix_into(buffer, sig, at * RATE, track.get("pan", voice.get("pan")))
    if "reverb" in recipe:
        buffer = reverb(buffer, recipe["reverb"], rng)
    if recipe.get("loop", False):
        loop_len = int(total_beats * beat_s * RATE)
        tail = buffer[loop_len:]
        buffer = buffer[:loop_len].copy()
        while len(tail):
            chunk = tail[:loop_len]
            buffer[: len(chunk)] += chunk
            tail = tail[loop_len:]
    return buffer
