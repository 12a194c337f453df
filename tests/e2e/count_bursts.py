#!/usr/bin/env python3
"""Prints the length in seconds of every burst of sound in a 16-bit WAV recording, one a line.

A burst is a run of 10 ms windows louder than the threshold; gaps shorter than 100 ms are
bridged, so a sound with a soft moment in it still counts once.
"""
import array
import sys
import wave

WINDOW_S = 0.010
BRIDGE_S = 0.100
THRESHOLD = 300  # RMS on the 16-bit scale; the null sink's silence is exactly 0


def bursts(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit(f"{path}: expected 16-bit samples")
        channels, rate = w.getnchannels(), w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    step = max(1, int(rate * WINDOW_S)) * channels
    loud = []
    for start in range(0, len(samples) - step + 1, step):
        chunk = samples[start:start + step]
        rms = (sum(s * s for s in chunk) / len(chunk)) ** 0.5
        loud.append(rms > THRESHOLD)
    runs, current, gap = [], None, 0
    bridge = int(BRIDGE_S / WINDOW_S)
    for i, on in enumerate(loud):
        if on:
            if current is not None and gap <= bridge:
                current[1] = i
            else:
                if current is not None:
                    runs.append(current)
                current = [i, i]
            gap = 0
        else:
            gap += 1
    if current is not None:
        runs.append(current)
    return [(end - start + 1) * WINDOW_S for start, end in runs]


if __name__ == "__main__":
    for length in bursts(sys.argv[1]):
        print(f"{length:.3f}")
