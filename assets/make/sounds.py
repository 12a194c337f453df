#!/usr/bin/python3
"""Synthesises the game's sound effects as 16-bit mono PCM WAV files.

Every sound is built from physical-ish pieces: damped resonances struck by a
short noise burst (chips, card snaps), filtered noise swishes (cards sliding)
and soft sine glides (giving up). A fixed seed keeps the output reproducible.
Usage: sounds.py WAV_DIR SOUNDS_DIR
"""
import sys
import wave
from pathlib import Path

import numpy as np

RATE = 44100
rng = np.random.default_rng(20261212)


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def one_pole_lowpass(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def bandpass(x, lo, hi):
    # Two one-pole stages each way are gentle enough to keep transients crisp.
    low = one_pole_lowpass(one_pole_lowpass(x, hi), hi)
    return low - one_pole_lowpass(one_pole_lowpass(low, lo), lo)


def chip_click(strength=1.0, pitch=1.0):
    """One clay chip landing on others: a sharp tick and a few short ringing modes."""
    dur = 0.045
    t = t_axis(dur)
    out = np.zeros_like(t)
    for freq, decay, amp in ((2900, 0.010, 0.55), (4650, 0.007, 0.45),
                             (6900, 0.005, 0.30), (1850, 0.014, 0.25)):
        f = freq * pitch * rng.uniform(0.96, 1.04)
        out += amp * np.exp(-t / decay) * np.sin(2 * np.pi * f * t + rng.uniform(0, 6.28))
    tick = rng.normal(0, 1, len(t)) * np.exp(-t / 0.0015)
    out += 0.8 * bandpass(tick, 1500, 9000)
    return strength * out


def place(track, sound, at):
    i = int(at * RATE)
    end = min(len(track), i + len(sound))
    track[i:end] += sound[: end - i]


def card_snap():
    """A card dealt onto felt: a papery swish closing on a soft snap."""
    t = t_axis(0.13)
    swish_env = np.clip(t / 0.03, 0, 1) * np.exp(-np.clip(t - 0.03, 0, None) / 0.025)
    swish = bandpass(rng.normal(0, 1, len(t)), 1800, 7000) * swish_env * 0.9
    snap = np.zeros_like(t)
    i = int(0.035 * RATE)
    burst = rng.normal(0, 1, len(t) - i) * np.exp(-t[: len(t) - i] / 0.006)
    snap[i:] = bandpass(burst, 600, 5000) * 1.4
    thump = np.zeros_like(t)
    thump[i:] = np.sin(2 * np.pi * 180 * t[: len(t) - i]) * np.exp(-t[: len(t) - i] / 0.012) * 0.35
    return swish + snap + thump


def chips_called():
    """Following: two or three chips set down on the pot."""
    track = np.zeros(int(0.32 * RATE))
    for at, s, p in ((0.0, 1.0, 1.0), (0.085, 0.8, 1.06), (0.15, 0.6, 0.95), (0.19, 0.35, 1.1)):
        place(track, chip_click(s, p), at)
    return track


def chips_raised():
    """Raising: a stack of chips pushed in, clicking faster and fainter as it settles."""
    track = np.zeros(int(0.56 * RATE))
    at, gap, strength = 0.0, 0.07, 1.0
    while at < 0.48:
        place(track, chip_click(strength * rng.uniform(0.8, 1.0), rng.uniform(0.9, 1.12)), at)
        at += gap * rng.uniform(0.75, 1.2)
        gap *= 0.86
        strength *= 0.9
    # The stack's slide under the clicks.
    t = t_axis(0.4)
    slide = bandpass(rng.normal(0, 1, len(t)), 900, 4000) * np.sin(np.pi * t / 0.4) ** 2 * 0.12
    place(track, slide, 0.0)
    return track


def cards_shown():
    """Opening: a quick flourish of cards turned over, ending on a firm slap."""
    track = np.zeros(int(0.48 * RATE))
    t = t_axis(0.3)
    centre = 1200 + 4000 * t / 0.3
    noise = rng.normal(0, 1, len(t))
    # A rising sweep: filter short overlapping chunks with a moving band.
    sweep = np.zeros_like(t)
    chunk = 512
    window = np.hanning(chunk * 2)
    for start in range(0, len(t) - chunk * 2, chunk):
        seg = noise[start:start + chunk * 2]
        c = centre[start + chunk]
        sweep[start:start + chunk * 2] += bandpass(seg, c * 0.6, c * 1.5) * window
    sweep *= np.sin(np.pi * t / 0.3) ** 1.5 * 0.7
    place(track, sweep, 0.0)
    for at, s in ((0.08, 0.45), (0.15, 0.55), (0.22, 0.7)):
        place(track, card_snap()[int(0.03 * RATE):] * s, at)
    slap_t = t_axis(0.16)
    slap = bandpass(rng.normal(0, 1, len(slap_t)), 400, 6000) * np.exp(-slap_t / 0.012) * 1.6
    slap += np.sin(2 * np.pi * 140 * slap_t) * np.exp(-slap_t / 0.03) * 0.5
    place(track, slap, 0.31)
    return track


def give_up():
    """Giving up: a soft tone sliding down, like a sigh."""
    t = t_axis(0.55)
    freq = 620 * (330 / 620) ** (t / 0.55)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    tone = np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.12 * np.sin(3 * phase)
    env = np.clip(t / 0.02, 0, 1) * np.exp(-t / 0.28)
    return tone * env


def default_alert():
    """The default alert: two bell-like notes, falling a third."""
    track = np.zeros(int(0.5 * RATE))
    for at, f in ((0.0, 1318.5), (0.14, 1046.5)):
        t = t_axis(0.36)
        bell = (np.sin(2 * np.pi * f * t) + 0.35 * np.sin(2 * np.pi * f * 2.76 * t) * np.exp(-t / 0.05)
                + 0.2 * np.sin(2 * np.pi * f * 5.4 * t) * np.exp(-t / 0.02))
        place(track, bell * np.exp(-t / 0.12) * np.clip(t / 0.002, 0, 1), at)
    return track


def beep():
    """The system beep: a short plain tone."""
    t = t_axis(0.12)
    env = np.clip(t / 0.004, 0, 1) * np.clip((0.12 - t) / 0.01, 0, 1)
    return (np.sin(2 * np.pi * 880 * t) + 0.15 * np.sin(2 * np.pi * 1760 * t)) * env


def trim(x, head_db=-26.0, tail_db=-50.0):
    """Start where the sound is plainly audible, end where its decay fades under the floor,
    then fade the last 3 ms so the cut is clean."""
    level = np.abs(x) / np.max(np.abs(x))
    start = np.nonzero(level > 10 ** (head_db / 20))[0][0]
    end = np.nonzero(level > 10 ** (tail_db / 20))[0][-1]
    x = x[start: end + 1].copy()
    fade = min(len(x), int(0.003 * RATE))
    x[-fade:] *= np.linspace(1, 0.05, fade)
    return x


def write(path, x, peak=0.7):
    x = trim(x)
    x = x / np.max(np.abs(x)) * peak
    pcm = np.round(x * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    print(f"{path.name}: {len(pcm) / RATE:.3f} s")


def main():
    wav_dir, sounds_dir = Path(sys.argv[1]), Path(sys.argv[2])
    write(wav_dir / "card.wav", card_snap(), 0.6)
    write(wav_dir / "gen.wav", chips_called())
    write(wav_dir / "add.wav", chips_raised())
    write(wav_dir / "open.wav", cards_shown())
    write(wav_dir / "GiveUP.wav", give_up(), 0.5)
    write(sounds_dir / "default.wav", default_alert(), 0.5)
    write(sounds_dir / "beep.wav", beep(), 0.45)


if __name__ == "__main__":
    main()
