// The WAV parser under libFuzzer: any bytes at all may come from a sound file on the player's
// disk. Besides what the sanitizers catch, a clip the parser accepts must keep the promises the
// sound output relies on; a broken one stops the run like a crash.

#include "shell/wav_clip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool holds, const char* promise) {
    if (holds)
        return;
    std::fprintf(stderr, "parseWav broke a promise: %s\n", promise);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cuiling;
    if (size > std::size_t(largestWavFile)) // loadWav never reads more
        return 0;
    // The bytes are read where libFuzzer keeps them, without a copy, so that reading a single
    // byte past their end is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<WavClip> clip = parseWav(bytes);
    if (!clip)
        return 0;
    const PcmFormat& format = clip->format;
    require(format.channels == 1 || format.channels == 2, "one or two channels");
    require(format.sampleRate >= 4000 && format.sampleRate <= 192000, "a sample rate in range");
    require(!clip->pcm.isEmpty(), "some samples");
    require(clip->pcm.size() % format.bytesPerFrame() == 0, "whole frames");
    require(clip->pcm.size() <= bytes.size(), "no more samples than bytes");
    const qint64 bytesPerSecond = qint64(format.sampleRate) * format.bytesPerFrame();
    require(clip->durationMs == clip->pcm.size() * 1000 / bytesPerSecond,
            "its length is its samples'");
    require(clip->durationMs <= longestClipMs, "no longer than the longest clip");
    return 0;
}
