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
    while (!playing_ && !queue_.empty()) {
        Request request = std::move(queue_.front());
        queue_.pop_front();
        if (!request.clip) {
            // Nothing to hear: over at once, and the next sound may begin.
            if (request.done)
                request.done(request.result);
            continue;
        }
        playing_ = true;
        const std::shared_ptr<const WavClip> clip = request.clip;
        // The output answers from the event loop, so this player is never re-entered here.
        output_->play(*clip, [this, request = std::move(request)](SoundOutput::Status status) {
            Result result = request.result;
            switch (status) {
            case SoundOutput::Status::Played:
                result.outcome = Outcome::Played;
                break;
            case SoundOutput::Status::NoServer:
                result.outcome = Outcome::NoDevice;
                break;
            case SoundOutput::Status::Failed:
                result.outcome = Outcome::DeviceError;
                break;
            }
            playing_ = false;
            if (request.done)
                request.done(result);
            playNext();
        });
    }
}

} // namespace cuiling
