#!/usr/bin/env bash
# Regenerates the audio test files: a 440 Hz sine of 0.3 s (mono, 22050 Hz) as WAV, OGG and MP3.
# Needs sox (WAV, OGG) and lame (MP3: Debian's sox has no MP3 writer). The files are committed.
set -euo pipefail
cd "$(dirname "$0")"
sox -D -n -r 22050 -c 1 -b 16 tone440.wav synth 0.3 sine 440 vol 0.8
sox tone440.wav -C 0 tone440.ogg
lame --quiet -b 48 --resample 22.05 tone440.wav tone440.mp3
