#pragma once

#include <functional>

namespace cuiling {

struct PcmFormat;
struct WavClip;

// Where the game's sounds go: the sound server, or a stand-in in tests.
class SoundOutput {
public:
    enum class Status {
        Played,
        NoServer, // no sound server answered
        Failed,   // the server refused the sound, died or stalled while playing, or is resting
    };
    using Done = std::function<void(Status)>;

    virtual ~SoundOutput() = default;

    // Opens the way for sounds of this kind ahead of the first, so that it costs no set-up. Nothing
    // answers it; a sound asked for meanwhile goes on from where it has got to.
    virtual void prepare(const PcmFormat&) {}

    // Starts playing a clip, one at a time. done is called once, later, from the event loop, and
    // never from inside this call, whatever the outcome: when the sound has been heard to its end,
    // once it has been given up on, or at the event loop's next turn when it cannot start at all.
    // An output destroyed first drops the answer it still owes.
    virtual void play(const WavClip& clip, Done done) = 0;
};

} // namespace cuiling
