#pragma once

#include "sound_output.h"
#include "wav_clip.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace cuiling {

// Plays WAV files to their end, one after another. Each sound's done is called once, later, from
// the event loop, and never from inside the call that asked for the sound, as with a SoundOutput:
// when the output is done with it (heard, or given up on), or at the event loop's next turn when
// there is nothing to hear. A player destroyed first drops the answers it still owes.
class SoundPlayer {
public:
    enum class Outcome {
        Played,      // the sound ran to its end
        NoDevice,    // there is no sound server
        Unplayable,  // neither the file nor the fallback could be played
        DeviceError, // the server refused the sound, failed while playing, or is resting
    };
    struct Result {
        QString source; // the file that was chosen, after any fallback
        Outcome outcome = Outcome::Unplayable;
    };
    using Done = std::function<void(const Result&)>;

    // Without an output, sounds go to the sound server.
    explicit SoundPlayer(QString defaultSound = QStringLiteral(":/sounds/default.wav"),
                         QString beepSound = QStringLiteral(":/sounds/beep.wav"),
                         std::unique_ptr<SoundOutput> output = nullptr);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Gets the output ready for sounds like this file's, in the background: the first sound then
    // starts as quickly as the others.
    void prepare(const QString& path);

    // A file that cannot be played is replaced by the default sound. A sound asked for while
    // another plays follows it.
    void play(const QString& path, Done done = {});
    void beep(Done done = {});

private:
    struct Request {
        std::shared_ptr<const WavClip> clip;
        Result result;
        Done done;
    };

    std::shared_ptr<const WavClip> clip(const QString& path);
    void enqueue(Request request);
    void playNext();
    void over(const Request& request, Outcome outcome);

    QString defaultSound_;
    QString beepSound_;
    std::unique_ptr<SoundOutput> output_;
    QHash<QString, std::shared_ptr<const WavClip>> cache_;
    std::deque<Request> queue_;
    bool playing_ = false;
    // Carries the answer for a sound with nothing to hear to the event loop.
    QObject home_;
};

} // namespace cuiling
