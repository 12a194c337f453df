#include "wav_clip.h"

#include <QFile>

#include <cstdint>

namespace cuiling {

namespace {

std::uint32_t le32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return std::uint16_t(p[0] | p[1] << 8);
}

struct FormatChunk {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
};

std::optional<FormatChunk> readFormat(const QByteArray& bytes, qsizetype at, std::uint32_t size) {
    if (size < 16)
        return std::nullopt;
    constexpr std::uint16_t pcmTag = 1;
    constexpr std::uint16_t extensibleTag = 0xFFFE;
    const std::uint16_t tag = le16(bytes, at);
    if (tag == extensibleTag) {
        // The sub-format's first two bytes carry the real format tag.
        if (size < 40 || le16(bytes, at + 24) != pcmTag)
            return std::nullopt;
    } else if (tag != pcmTag) {
        return std::nullopt;
    }
    FormatChunk format;
    format.channels = le16(bytes, at + 2);
    format.sampleRate = int(le32(bytes, at + 4) & 0x7FFFFFFF);
    format.blockAlign = le16(bytes, at + 12);
    format.bitsPerSample = le16(bytes, at + 14);
    if (format.channels < 1 || format.channels > 2)
        return std::nullopt;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return std::nullopt;
    if (format.sampleRate < 4000 || format.sampleRate > 192000)
        return std::nullopt;
    if (format.blockAlign != format.channels * format.bitsPerSample / 8)
        return std::nullopt;
    return format;
}

} // namespace

std::optional<WavClip> parseWav(const QByteArray& bytes) {
    const qsizetype total = bytes.size();
    if (total < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<FormatChunk> format;
    qsizetype at = 12;
    // Every chunk size is checked against what is really there before anything is read.
    while (at + 8 <= total) {
        const QByteArray id = bytes.mid(at, 4);
        std::uint32_t size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (qint64(size) > qint64(total - body)) {
            // A recorder cut off before it wrote the real length leaves a data chunk that runs
            // past the end of the file: the samples that are there still play.
            if (id != "data")
                return std::nullopt;
            size = std::uint32_t(total - body);
        }
        if (id == "fmt ") {
            format = readFormat(bytes, body, size);
            if (!format)
                return std::nullopt;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            const qint64 bytesPerSecond = qint64(format->sampleRate) * format->blockAlign;
            const qint64 frames = size / format->blockAlign;
            const qint64 longestFrames = qint64(format->sampleRate) * longestClipMs / 1000;
            const qint64 kept = std::min(frames, longestFrames);
            if (kept == 0)
                return std::nullopt;
            WavClip clip;
            clip.format.sampleRate = format->sampleRate;
            clip.format.channels = format->channels;
            clip.format.sample =
                format->bitsPerSample == 8 ? PcmFormat::Sample::UInt8 : PcmFormat::Sample::Int16;
            clip.pcm = bytes.mid(body, kept * format->blockAlign);
            clip.durationMs = clip.pcm.size() * 1000 / bytesPerSecond;
            return clip;
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

std::optional<WavClip> loadWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size <= 0 || size > largestWavFile)
        return std::nullopt;
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        return std::nullopt;
    return parseWav(bytes);
}

} // namespace cuiling
