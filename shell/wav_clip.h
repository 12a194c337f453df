#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace cuiling {

// How a sound's samples lie in memory: little-endian, channels interleaved.
struct PcmFormat {
    enum class Sample { UInt8, Int16 };
    Sample sample = Sample::Int16;
    int sampleRate = 0;
    int channels = 0;

    int bytesPerFrame() const { return channels * (sample == Sample::UInt8 ? 1 : 2); }
    bool operator==(const PcmFormat&) const = default;
};

// The samples of a WAV file, ready for the sound server.
struct WavClip {
    PcmFormat format;
    QByteArray pcm;
    qint64 durationMs = 0;
};

// The longest sound the game plays; anything after it is cut off, so a stray long file cannot
// hold the table for minutes.
inline constexpr qint64 longestClipMs = 5000;
// Files larger than this are not read at all.
inline constexpr qint64 largestWavFile = 16 * 1024 * 1024;

// Reads uncompressed PCM (8 or 16 bits, mono or stereo) from the bytes of a RIFF/WAVE file.
// Anything malformed or of another kind gives nothing; a data chunk cut short by the end of the
// file gives the whole frames that are there.
std::optional<WavClip> parseWav(const QByteArray& bytes);

// Reads and parses a file; a missing, unreadable or oversized file gives nothing.
std::optional<WavClip> loadWav(const QString& path);

} // namespace cuiling
