#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed files of the WAV parser's fuzz test: small WAV files the game plays and small
spoilt ones it must turn down, each a few hundred bytes. The files are kept in the repository;
run this again only to change them:  python3 tests/fuzz/make_seeds.py tests/fuzz/wav_seeds
"""
import math
import pathlib
import struct
import sys


def fmt(tag=1, channels=1, rate=8000, bits=16, align=None, size=16, extra=b""):
    align = channels * bits // 8 if align is None else align
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra
    return b"fmt " + struct.pack("<I", size) + body


def extensible(sub_tag, channels=2, rate=22050, bits=16):
    # cbSize 22, valid bits, channel mask, then the sub-format GUID whose first two bytes are
    # the real format tag.
    guid = struct.pack("<H", sub_tag) + bytes.fromhex("000000001000800000aa00389b71")
    extra = struct.pack("<HHI", 22, bits, 3) + guid
    return fmt(0xFFFE, channels, rate, bits, size=40, extra=extra)


def chunk(name, body, size=None):
    size = len(body) if size is None else size
    return name + struct.pack("<I", size) + body + (b"\0" if len(body) % 2 else b"")


def riff(chunks, form=b"WAVE"):
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + form + chunks


def tone16(frames, channels=1):
    return b"".join(
        struct.pack("<h", int(9000 * math.sin(i / 3))) * channels for i in range(frames)
    )


def tone8(frames):
    return bytes(128 + int(60 * math.sin(i / 2)) for i in range(frames))


SEEDS = {
    # What the game plays.
    "good-16bit-mono": riff(fmt() + chunk(b"data", tone16(100))),
    "good-16bit-stereo": riff(fmt(channels=2, rate=11025) + chunk(b"data", tone16(50, 2))),
    "good-8bit-mono": riff(fmt(rate=4000, bits=8) + chunk(b"data", tone8(200))),
    "good-extensible": riff(extensible(1) + chunk(b"data", tone16(40, 2))),
    "good-odd-chunk-first": riff(
        fmt() + chunk(b"LIST", b"INFOISFT\x05\0\0\0game\0") + chunk(b"data", tone16(80))
    ),
    "good-data-cut-short": riff(fmt() + chunk(b"data", tone16(100)))[:44 + 120 + 1],
    "good-data-claims-4gb": riff(fmt(bits=8) + chunk(b"data", tone8(160), size=0xFFFFFFFF)),
    # What it turns down.
    "bad-not-wave": riff(fmt() + chunk(b"data", tone16(20)), form=b"AVI "),
    "bad-data-first": riff(chunk(b"data", tone16(40)) + fmt()),
    "bad-float": riff(fmt(tag=3, bits=32) + chunk(b"data", bytes(160))),
    "bad-24bit": riff(fmt(bits=24) + chunk(b"data", bytes(150))),
    "bad-zero-rate": riff(fmt(rate=0) + chunk(b"data", tone16(40))),
    "bad-block-align": riff(fmt(channels=2, align=3) + chunk(b"data", tone16(30, 2))),
    "bad-format-overruns": riff(fmt(size=200) + chunk(b"data", tone16(30))),
    "bad-extensible-float": riff(extensible(3) + chunk(b"data", tone16(30, 2))),
    "bad-empty-data": riff(fmt() + chunk(b"data", b"")),
    "bad-header-only": riff(fmt() + chunk(b"data", tone16(100)))[:30],
}


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "wav_seeds")
    out.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (out / f"{name}.wav").write_bytes(data)


if __name__ == "__main__":
    main()
