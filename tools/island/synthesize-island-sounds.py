#!/usr/bin/env python3
"""Writes the island's sound effects into resources/Audio/Island as 16-bit mono WAV files, made from
sine tones and shaped noise with a fixed seed, so every run writes the same bytes."""
import math
import os
import random
import struct
import wave

RATE = 22050  # samples per second
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Audio", "Island")
rng = random.Random(14)


def envelope(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


def lowpass(samples, amount):
    out, last = [], 0.0
    for s in samples:
        last += (s - last) * amount
        out.append(last)
    return out


def write(name, samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(s / peak * 0.8 * 32767)) for s in samples))


def seconds(length):
    return [i / RATE for i in range(int(length * RATE))]


# A thud with a woody crack on top.
write("Chop", [0.8 * math.sin(2 * math.pi * (140 - 200 * t) * t) * envelope(t, 0.002, 0.05) +
               0.6 * rng.uniform(-1, 1) * envelope(t, 0.001, 0.02) for t in seconds(0.22)])
# Stone on iron: two bright partials ringing down.
write("Mine", [(math.sin(2 * math.pi * 1320 * t) + 0.6 * math.sin(2 * math.pi * 2010 * t) +
                0.3 * math.sin(2 * math.pi * 3170 * t)) * envelope(t, 0.001, 0.07) +
               0.5 * rng.uniform(-1, 1) * envelope(t, 0.001, 0.01) for t in seconds(0.35)])
# Leaves and twigs: soft noise.
write("Pick", lowpass([rng.uniform(-1, 1) * envelope(t, 0.01, 0.05) for t in seconds(0.18)], 0.25))
# A burst: a noise swell falling away, with a sparkle.
write("Burst", [lowpass_sample * envelope(t, 0.02, 0.12) + 0.25 * math.sin(2 * math.pi * (900 + 1800 * t) * t) *
                envelope(t, 0.05, 0.15)
                for t, lowpass_sample in zip(seconds(0.55), lowpass([rng.uniform(-1, 1) for _ in seconds(0.55)], 0.3))])
# A pop: a quick upward blip.
write("Pop", [math.sin(2 * math.pi * (500 + 4000 * t) * t) * envelope(t, 0.002, 0.03) for t in seconds(0.1)])
# A swing: a band of noise that rises and falls.
swing = lowpass([rng.uniform(-1, 1) for _ in seconds(0.25)], 0.12)
write("Swing", [s * math.sin(math.pi * t / 0.25) ** 2 for t, s in zip(seconds(0.25), swing)])
# A found tool: three rising chime notes.
notes = [(0.0, 784.0), (0.09, 988.0), (0.18, 1319.0)]
write("Pickup", [sum(math.sin(2 * math.pi * f * (t - s)) * envelope(t - s, 0.003, 0.12) for s, f in notes if t >= s)
                 for t in seconds(0.6)])
print("wrote", sorted(os.listdir(OUT)))
