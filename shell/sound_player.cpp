#include "sound_player.h"

#include "pulse_output.h"

namespace cuiling {

SoundPlayer::SoundPlayer(QString defaultSound, QString beepSound,
                         std::unique_ptr<SoundOutput> output)
    : defaultSound_(std::move(defaultSound)), beepSound_(std::move(beepSound)),
      output_(output ? std::move(output) : std::make_unique<PulseOutput>()) {}

SoundPlayer::~SoundPlayer() = default;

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

void SoundPlayer::prepare(const QString& path) {
    if (const auto kind = clip(path); kind && !playing_)
        output_->prepare(kind->format);
}

void SoundPlayer::play(const QString& path, Done done) {
    Request request{clip(path), {path, Outcome::Unplayable}, std::move(done)};
    if (!request.clip) {
        request.result.source = defaultSound_;
        request.clip = clip(defaultSound_);
    }
    enqueue(std::move(request));
}

void SoundPlayer::beep(Done done) {
    enqueue({clip(beepSound_), {beepSound_, Outcome::Unplayable}, std::move(done)});
}

void SoundPlayer::enqueue(Request request) {
    queue_.push_back(std::move(request));
    if (!playing_)
        playNext();
}

void SoundPlayer::playNext() {
    if (playing_ || queue_.empty())
        return;
    Request request = std::move(queue_.front());
    queue_.pop_front();
    playing_ = true;
    if (!request.clip) {
        // Nothing to hear: over at the event loop's next turn, like a sound the output gives up
        // on at once, and the next sound may begin then.
        QMetaObject::invokeMethod(
            &home_, [this, request = std::move(request)] { over(request, Outcome::Unplayable); },
            Qt::QueuedConnection);
        return;
    }
    const std::shared_ptr<const WavClip> clip = request.clip;
    // The output answers from the event loop, so this player is never re-entered here.
    output_->play(*clip, [this, request = std::move(request)](SoundOutput::Status status) {
        switch (status) {
        case SoundOutput::Status::Played:
            return over(request, Outcome::Played);
        case SoundOutput::Status::NoServer:
            return over(request, Outcome::NoDevice);
        case SoundOutput::Status::Failed:
            return over(request, Outcome::DeviceError);
        }
    });
}

void SoundPlayer::over(const Request& request, Outcome outcome) {
    playing_ = false;
    Result result = request.result;
    result.outcome = outcome;
    if (request.done)
        request.done(result);
    playNext();
}

} // namespace cuiling
