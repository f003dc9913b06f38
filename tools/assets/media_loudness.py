"""Loudness measurement and normalisation for the synthesised sounds.

Loudness follows ITU-R BS.1770 (K-weighting, 400 ms blocks, -70 LUFS absolute and -10 LU relative
gates). Short effects are judged by their loudest 400 ms window (momentary loudness), which also mirrors
how the ear hears clicks and pops shorter than that. A look-ahead peak limiter keeps sample peaks under
the ceiling. Depends on numpy only.
"""
import numpy as np

from media_synth import RATE, fft_size

# The two K-weighting biquads of BS.1770, given for 48 kHz; evaluated at physical frequencies they
# describe the same curve at any rate below that.
_SHELF_B = (1.53512485958697, -2.69169618940638, 1.19839281085285)
_SHELF_A = (1.0, -1.69065929318241, 0.73248077421585)
_HPF_B = (1.0, -2.0, 1.0)
_HPF_A = (1.0, -1.99004745483398, 0.99007225036621)


def _biquad_magnitude(b, a, f, rate=48000.0):
    z = np.exp(-1j * 2 * np.pi * f / rate)
    return np.abs((b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z))


def _k_weighted(x):
    """x (mono or stereo) through the K-weighting curve, channel by channel."""
    channels = x.reshape(len(x), -1)
    size = fft_size(len(channels) + RATE // 10)
    f = np.fft.rfftfreq(size, 1.0 / RATE)
    curve = _biquad_magnitude(_SHELF_B, _SHELF_A, f) * _biquad_magnitude(_HPF_B, _HPF_A, f)
    return np.stack([np.fft.irfft(np.fft.rfft(c, size) * curve, size)[: len(c)] for c in channels.T], axis=1)


def _block_powers(x):
    """Mean-square power (summed over channels) of 400 ms blocks with 75 % overlap."""
    weighted = _k_weighted(x)
    block, hop = int(0.4 * RATE), int(0.1 * RATE)
    if len(weighted) < block:
        weighted = np.concatenate([weighted, np.zeros((block - len(weighted), weighted.shape[1]))])
    energy = np.concatenate([np.zeros((1, weighted.shape[1])), np.cumsum(weighted ** 2, axis=0)])
    starts = np.arange(0, len(weighted) - block + 1, hop)
    return ((energy[starts + block] - energy[starts]) / block).sum(axis=1)


def _lufs(power):
    return -0.691 + 10.0 * np.log10(np.maximum(power, 1e-20))


def momentary_max(x):
    """Loudest 400 ms window in LUFS (-inf-ish for silence)."""
    return float(np.max(_lufs(_block_powers(x))))


def integrated(x):
    """Gated integrated loudness in LUFS."""
    powers = _block_powers(x)
    kept = powers[_lufs(powers) > -70.0]
    if len(kept) == 0:
        return -200.0
    relative = _lufs(np.mean(kept)) - 10.0
    kept = kept[_lufs(kept) > relative]
    return float(_lufs(np.mean(kept)))


def _running_min(values, width):
    """Minimum over [i, i + width) for each i (van Herk / Gil-Werman, O(n))."""
    n = len(values)
    pad = (-n - width) % width + width
    v = np.concatenate([values, np.full(pad, np.inf)])
    blocks = v.reshape(-1, width)
    prefix = np.minimum.accumulate(blocks, axis=1).ravel()
    suffix = np.minimum.accumulate(blocks[:, ::-1], axis=1)[:, ::-1].ravel()
    return np.minimum(suffix[:n], prefix[width - 1 : width - 1 + n])


def limit(x, ceiling_db=-1.0, lookahead_s=0.003):
    """Smooth gain reduction so that no sample exceeds the ceiling. Returns (signal, max reduction dB)."""
    ceiling = 10.0 ** (ceiling_db / 20.0)
    peak = np.abs(x).reshape(len(x), -1).max(axis=1)
    needed = np.minimum(1.0, ceiling / np.maximum(peak, 1e-12))
    if np.all(needed >= 1.0):
        return x, 0.0
    w = max(int(lookahead_s * RATE), 1)
    # A min over +-w around each sample, then a centred average over w: the average never exceeds
    # the gain needed at its centre, and the gain moves without clicks.
    held = _running_min(np.concatenate([np.ones(w), needed, np.ones(w)]), 2 * w + 1)[: len(needed)]
    kernel = np.ones(w) / w
    gain = np.convolve(np.concatenate([np.ones(w), held, np.ones(w)]), kernel, mode="same")[w : w + len(held)]
    out = x * (gain if x.ndim == 1 else gain[:, None])
    out = np.clip(out, -ceiling, ceiling)
    return out, float(-20.0 * np.log10(max(float(np.min(gain)), 1e-12)))


def normalise(x, target_lufs, measure="momentary", ceiling_db=-1.0):
    """Scale to the target loudness, then limit peaks; a second pass makes up what the limiter took.
    Returns (signal, stats dict)."""
    meter = momentary_max if measure == "momentary" else integrated
    if not np.any(x):
        return x, {"loudness": -200.0, "reduction_db": 0.0}
    reduction = 0.0
    for _ in range(2):
        x = x * 10.0 ** ((target_lufs - meter(x)) / 20.0)
        x, reduction = limit(x, ceiling_db)
    return x, {"loudness": meter(x), "reduction_db": reduction}
