#include "sound_player.h"

namespace cuiling {

SoundPlayer::SoundPlayer(QString defaultSound, QString beepSound)
    : defaultSound_(std::move(defaultSound)), beepSound_(std::move(beepSound)) {}

void SoundPlayer::setDeviceProvider(DeviceProvider provider) {
    deviceProvider_ = std::move(provider);
}

std::shared_ptr<const WavClip> SoundPlayer::clip(const QString& path) {
    if (const auto cached = cache_.constFind(path); cached != cache_.constEnd())
        return *cached;
    // Only good files are kept: a missing file may turn up later and is looked for again.
    auto loaded = loadWav(path);
    if (!loaded)
        return nullptr;
    auto shared = std::make_shared<const WavClip>(std::move(*loaded));
    cache_.insert(path, shared);
    return shared;
}

SoundPlayer::Result SoundPlayer::play(const QString& path) {
    Result result{path, Outcome::Unplayable};
    auto chosen = clip(path);
    if (!chosen) {
        result.source = defaultSound_;
        chosen = clip(defaultSound_);
    }
    if (!chosen)
        return result;
    result.outcome = playClip(*chosen);
    return result;
}

SoundPlayer::Result SoundPlayer::beep() {
    Result result{beepSound_, Outcome::Unplayable};
    if (const auto chosen = clip(beepSound_))
        result.outcome = playClip(*chosen);
    return result;
}

SoundPlayer::Outcome SoundPlayer::playClip(const WavClip& clip) {
    // The output is looked up only now, so a game that never sounds never opens it.
    QString output;
    if (deviceProvider_) {
        const QAudioDevice device = deviceProvider_();
        if (device.isNull())
            return Outcome::NoDevice;
        output = QString::fromUtf8(device.id());
    }
    switch (output_.play(clip.format, clip.pcm, clip.durationMs, output)) {
    case PulseOutput::Status::Played:
        return Outcome::Played;
    case PulseOutput::Status::NoServer:
        return Outcome::NoDevice;
    case PulseOutput::Status::Failed:
        break;
    }
    return Outcome::DeviceError;
}

} // namespace cuiling
