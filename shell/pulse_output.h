#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <memory>

namespace cuiling {

// The game's line to the sound server: one connection and one playback stream, opened at the
// first sound and kept, so a sound costs no set-up. A sound is over when the server has played
// it out, as it reports, rather than after a guessed margin.
class PulseOutput {
public:
    enum class Status {
        Played,
        NoServer, // no sound server answered; returned at once
        Failed,   // the server refused the sound, died or stalled while playing
    };

    PulseOutput();
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Plays PCM samples to the named output (the server's default when empty) and returns when
    // they have been heard. The wait is a nested event loop that keeps the windows painted and
    // holds back the player's input; it never lasts longer than the sound plus a bounded guard.
    Status play(const QAudioFormat& format, const QByteArray& pcm, qint64 durationMs,
                const QString& output = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace cuiling
