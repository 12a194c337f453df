#include "sound_player.h"

#include "table/timings.h"

#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace cuiling {

SoundPlayer::SoundPlayer(QString defaultSound, QString beepSound)
    : defaultSound_(std::move(defaultSound)), beepSound_(std::move(beepSound)),
      deviceProvider_([] { return QMediaDevices::defaultAudioOutput(); }) {}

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
    // The device is looked up only now, so a game that never sounds never opens it.
    const QAudioDevice device = deviceProvider_();
    if (device.isNull())
        return Outcome::NoDevice;
    if (!device.isFormatSupported(clip.format))
        return Outcome::DeviceError;

    QBuffer buffer;
    buffer.setData(clip.pcm);
    buffer.open(QIODevice::ReadOnly);
    QAudioSink sink(device, clip.format);
    QEventLoop loop;
    QElapsedTimer elapsed;
    bool failed = false;

    // The sink goes idle when it has taken the last bytes; the device still has to sound
    // them, so wait out the rest of the clip and a little more before stopping.
    QTimer tail;
    tail.setSingleShot(true);
    QObject::connect(&tail, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
        if (sink.error() != QAudio::NoError) {
            failed = true;
            loop.quit();
        } else if (state == QAudio::IdleState && !tail.isActive()) {
            const qint64 rest = std::max<qint64>(0, clip.durationMs - elapsed.elapsed());
            tail.start(int(rest) + timings::soundTailMs);
        } else if (state == QAudio::StoppedState) {
            loop.quit();
        }
    });

    elapsed.start();
    sink.start(&buffer);
    if (sink.error() != QAudio::NoError) {
        sink.stop();
        return Outcome::DeviceError;
    }
    guard.start(int(clip.durationMs) + timings::soundGuardMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(&sink, nullptr, &loop, nullptr);
    sink.stop();
    return failed ? Outcome::DeviceError : Outcome::Played;
}

} // namespace cuiling
