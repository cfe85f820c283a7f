#!/usr/bin/env python3
"""Synthesises the five feedback sounds of the program (16-bit mono 44.1 kHz PCM WAV).

Run from anywhere: writes Bip.wav, Bop.wav, Whit.wav, Zoum.wav and Poc.wav beside this script.
The output is deterministic, so the committed files are exactly what this script makes.
"""

import math
import os
import struct
import wave

RATE = 44100
PEAK = 0.5 * 32767


def envelope(i, n, attack, decay_rate):
    """Short linear attack, exponential decay, and a linear fade over the last 5 ms against clicks."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    d = math.exp(-decay_rate * t)
    tail = min(1.0, (n - i) / (0.005 * RATE))
    return a * d * tail


def sweep(duration, f_start, f_end, attack, decay_rate, partials=((1.0, 1.0),)):
    """A tone whose frequency glides exponentially from f_start to f_end."""
    n = int(duration * RATE)
    phase = 0.0
    out = []
    ratio = f_end / f_start
    for i in range(n):
        f = f_start * ratio ** (i / n)
        phase += 2 * math.pi * f / RATE
        v = sum(amp * math.sin(mult * phase) for mult, amp in partials)
        out.append(v * envelope(i, n, attack, decay_rate))
    return out


def write(name, samples):
    top = max(abs(s) for s in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(round(s / top * PEAK))) for s in samples)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


SOUNDS = {
    # A short high tick.
    "Bip.wav": sweep(0.07, 1400, 1400, 0.003, 20),
    # A rounder, lower note that drops a little: an operation finished.
    "Bop.wav": sweep(0.14, 520, 380, 0.004, 18, ((1.0, 1.0), (2.0, 0.25))),
    # A rising whistle: items removed.
    "Whit.wav": sweep(0.18, 900, 2600, 0.01, 8),
    # A long falling swoosh: a stop, the list emptied, the options reset.
    "Zoum.wav": sweep(0.35, 1600, 180, 0.02, 4, ((1.0, 1.0), (1.5, 0.3), (3.0, 0.15))),
    # A dull knock: an option changed over processed results.
    "Poc.wav": sweep(0.06, 260, 200, 0.001, 60, ((1.0, 1.0), (2.7, 0.4))),
}

if __name__ == "__main__":
    for file_name, data in SOUNDS.items():
        write(file_name, data)
