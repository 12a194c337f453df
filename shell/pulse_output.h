#pragma once

#include "sound_output.h"

#include <memory>

namespace cuiling {

// The game's line to the sound server: one connection and one playback stream, opened by
// prepare() before the first sound (the game does so when the table shows) or else by the first
// sound, and kept, so a sound costs no set-up. A sound is over when the server has played it out,
// as it reports, rather than after a guessed margin. However the server behaves, a sound is given
// up on once it could have been heard and a guard more; after a server that said nothing all that
// time, the game plays on silently for a while before it asks that server again.
class PulseOutput final : public SoundOutput {
public:
    PulseOutput();
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    void prepare(const PcmFormat& format) override;
    void play(const WavClip& clip, Done done) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace cuiling
