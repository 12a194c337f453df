#pragma once

#include "pulse_output.h"
#include "wav_clip.h"

#include <QAudioDevice>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace cuiling {

// Plays WAV files to their end on the calling thread. The wait is a nested event loop that
// keeps the windows painted but holds back the player's input until the sound is over; it
// lasts as long as the sound and the output's own latency.
class SoundPlayer {
public:
    enum class Outcome {
        Played,      // the sound ran to its end
        NoDevice,    // there is no audio output; returned at once
        Unplayable,  // neither the file nor the fallback could be played
        DeviceError, // the device refused the sound or failed while playing
    };
    struct Result {
        QString source; // the file that was chosen, after any fallback
        Outcome outcome = Outcome::Unplayable;
    };
    using DeviceProvider = std::function<QAudioDevice()>;

    explicit SoundPlayer(QString defaultSound = QStringLiteral(":/sounds/default.wav"),
                         QString beepSound = QStringLiteral(":/sounds/beep.wav"));

    // The audio output to use, asked for at each sound; a null device means there is none.
    // Without a provider, the sound server's default output is used.
    void setDeviceProvider(DeviceProvider provider);

    // A file that cannot be played is replaced by the default sound.
    Result play(const QString& path);
    Result beep();

private:
    std::shared_ptr<const WavClip> clip(const QString& path);
    Outcome playClip(const WavClip& clip);

    QString defaultSound_;
    QString beepSound_;
    DeviceProvider deviceProvider_;
    PulseOutput output_;
    QHash<QString, std::shared_ptr<const WavClip>> cache_;
};

} // namespace cuiling
