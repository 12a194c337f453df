#include "pulse_output.h"

#include "basics/timings.h"
#include "pulse_connection.h"
#include "pulse_stream.h"
#include "wav_clip.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace cuiling {

namespace {

bool toServerFormat(const PcmFormat& format, pa_sample_spec& serverFormat) {
    serverFormat.format =
        format.sample == PcmFormat::Sample::UInt8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    serverFormat.rate = uint32_t(std::max(format.sampleRate, 0));
    serverFormat.channels = uint8_t(std::clamp(format.channels, 0, 255));
    return pa_sample_spec_valid(&serverFormat) != 0;
}

// The longest a sound may take: its own length and a guard, however the server behaves.
int guardMs(qint64 lengthMs) {
    return int(std::min<qint64>(lengthMs + timings::soundGuardMs, 60'000));
}

} // namespace

// The steps of a sound, on the game's thread. The server's side of each step runs on the
// server thread (pulse_stream.cpp), which reports through lineChanged(); the game's thread then
// looks at where the line has got to (advance()) and takes the next step:
//
//   Idle --connect()--> Connecting --openStream()--> Opening --startSound()--> Playing
//        --(the stream resumes, is fed, drains, and times the output)--> Tail --> Idle
//
// A connection and a stream that are ready are kept, so a sound usually goes from Idle straight
// to Playing. Preparing the line takes the same steps up to Opening and goes back to Idle with
// the stream corked. Whatever the server does, the guard ends every sound in time
// (guardRanOut()), and after a server that said nothing at all the game rests from sound.
struct PulseOutput::Impl final : pulse::LineEvents {
    enum class Phase { Idle, Connecting, Opening, Playing, Tail };

    // libpulse's thread: ~Impl closes the line under its lock, then stops it.
    pulse::ServerThread server;
    // The server's side of the line: used under the lock.
    pulse::Connection connection{*this};
    pulse::Stream stream{*this};
    // The server has said anything at all since the sound began: slow then, not stalled.
    bool answered = false;

    // The game's thread only. The server thread reaches it through queued calls on `home`.
    QObject home;
    QTimer guard; // the longest a sound may take
    QTimer tail;  // the output's own delay, once the last samples have left the server
    Phase phase = Phase::Idle;
    Done done; // the sound under way
    QByteArray sound;
    pa_sample_spec wanted{};
    // The last sound outlasted its guard on a live server and was left to finish.
    bool late = false;
    // After a stall the game stays silent until this runs out, rather than wait on every sound.
    QDeadlineTimer resting{0};

    Impl() {
        guard.setSingleShot(true);
        tail.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &home, [this] { guardRanOut(); });
        QObject::connect(&tail, &QTimer::timeout, &home, [this] { tailOver(); });
    }

    ~Impl() {
        if (!server.running())
            return;
        {
            pulse::Lock lock(server);
            closeConnection();
        }
        server.stop();
    }

    // ---- asked for by the game --------------------------------------------------------------

    // Opens the line for sounds of this kind while the game has nothing to play yet.
    void prepare(const pa_sample_spec& serverFormat) {
        done = {};
        sound.clear();
        wanted = serverFormat;
        guard.start(guardMs(0));
        openLine();
    }

    // Plays a sound. One asked for while the line is still being prepared takes that over and
    // goes on from where it has got to.
    void play(const pa_sample_spec& serverFormat, const WavClip& clip, Done finished) {
        const bool preparing = phase != Phase::Idle;
        done = std::move(finished);
        sound = clip.pcm;
        wanted = serverFormat;
        guard.start(guardMs(clip.durationMs));
        if (!preparing)
            openLine();
    }

    void openLine() {
        pulse::Lock lock(server);
        // Still unplayed since the last guard: that server stalled, so start afresh.
        if (late && !stream.heard())
            closeConnection();
        late = false;
        answered = false;
        connect();
    }

    // ---- the steps, in order: called under the lock ---------------------------------------

    // 1. Connect to the sound server, unless the line is up already.
    void connect() {
        if (connection.state() == PA_CONTEXT_READY)
            return openStream();
        closeConnection();
        if (!connection.open(server))
            return finish(Status::NoServer);
        phase = Phase::Connecting;
    }

    // 2. Open a stream for sounds of this kind, unless the kept one is such a stream.
    void openStream() {
        if (stream.isFor(wanted) && stream.state() == PA_STREAM_READY)
            return startSound();
        if (!stream.open(connection.context(), wanted))
            return finish(Status::Failed);
        phase = Phase::Opening;
    }

    // 3. Hand the sound to the stream, which resumes, feeds and drains on the server's cue.
    void startSound() {
        if (!stream.play(sound)) {
            closeConnection();
            return finish(Status::Failed);
        }
        phase = Phase::Playing;
    }

    // 4. The last samples have left the server; the output still has to sound them.
    void startTail() {
        const auto tailMs =
            int((stream.outputLatencyUs() + PA_USEC_PER_MSEC - 1) / PA_USEC_PER_MSEC);
        phase = Phase::Tail;
        tail.start(std::clamp(tailMs, 0, std::max(guard.remainingTime(), 0)));
    }

    // 5. Heard to its end: the stream rests, corked, until the next sound.
    void tailOver() {
        pulse::Lock lock(server);
        stream.cork();
        finish(Status::Played);
    }

    // The one way a sound ends: its answer goes out from the event loop, never from inside the
    // call that asked for it.
    void finish(Status status) {
        phase = Phase::Idle;
        guard.stop();
        tail.stop();
        sound.clear();
        report(std::exchange(done, {}), status);
    }

    void report(Done finished, Status status) {
        if (finished)
            QMetaObject::invokeMethod(
                &home, [finished = std::move(finished), status] { finished(status); },
                Qt::QueuedConnection);
    }

    // Drops the connection and the stream; the next sound starts afresh.
    void closeConnection() {
        stream.close();
        late = false;
        connection.close();
    }

    // ---- what the server thread says (lock held) ---------------------------------------------

    void serverAnswered() override { answered = true; }

    // Lets the game's thread look again at what changed.
    void lineChanged() override {
        QMetaObject::invokeMethod(&home, [this] { advance(); }, Qt::QueuedConnection);
    }

    // ---- the game's thread: where has the line got to? ---------------------------------------

    void advance() {
        if (!server.running())
            return;
        pulse::Lock lock(server);
        switch (phase) {
        case Phase::Idle:
            return whileIdle();
        case Phase::Connecting:
            return whileConnecting();
        case Phase::Opening:
            return whileOpening();
        case Phase::Playing:
            return whilePlaying();
        case Phase::Tail:
            return;
        }
    }

    void whileIdle() {
        // A late sound has at last been played out: the stream rests until the next one.
        if (late && stream.heard()) {
            stream.cork();
            late = false;
        }
    }

    void whileConnecting() {
        const pa_context_state_t state = connection.state();
        if (state == PA_CONTEXT_READY)
            return openStream();
        if (!PA_CONTEXT_IS_GOOD(state)) {
            // Refused or unreachable: there is no server.
            closeConnection();
            return finish(Status::NoServer);
        }
    }

    void whileOpening() {
        const pa_stream_state_t state = stream.state();
        if (state == PA_STREAM_READY) {
            if (!done) // prepared ahead of the first sound: it rests, corked, until then
                return finish(Status::Played);
            if (!stream.isFor(wanted)) // prepared for another kind of sound
                return openStream();
            return startSound();
        }
        if (!PA_STREAM_IS_GOOD(state)) {
            closeConnection();
            return finish(Status::Failed);
        }
    }

    void whilePlaying() {
        if (!alive()) {
            // Dead or broken: start afresh with the next sound.
            closeConnection();
            return finish(Status::Failed);
        }
        if (stream.heard())
            startTail();
    }

    bool alive() const {
        return !stream.refused() && stream.state() == PA_STREAM_READY &&
               connection.state() == PA_CONTEXT_READY;
    }

    // ---- the guard ran out ----------------------------------------------------------------

    void guardRanOut() {
        pulse::Lock lock(server);
        if (phase == Phase::Tail)
            return tailOver();
        if (phase == Phase::Playing && alive()) {
            // Slow, not dead (an output waking up, say): the sound is left to finish rather
            // than cut, and the stream rests once it has (whileIdle).
            late = true;
        } else {
            closeConnection();
        }
        // Not a word from the server all this time: it has stalled, and the game plays on
        // without it for a while rather than wait out the guard sound after sound.
        if (!answered)
            resting = QDeadlineTimer(timings::soundRestAfterStallMs);
        finish(Status::Failed);
    }
};

PulseOutput::PulseOutput() : d_(std::make_unique<Impl>()) {}

PulseOutput::~PulseOutput() = default;

void PulseOutput::prepare(const PcmFormat& format) {
    Impl& d = *d_;
    pa_sample_spec serverFormat{};
    if (d.phase != Impl::Phase::Idle || !toServerFormat(format, serverFormat) ||
        !d.resting.hasExpired() || !d.server.start())
        return;
    d.prepare(serverFormat);
}

void PulseOutput::play(const WavClip& clip, Done done) {
    Impl& d = *d_;
    pa_sample_spec serverFormat{};
    // Only a line being prepared ahead of the sounds may be taken over.
    const bool busy = d.phase != Impl::Phase::Idle && (d.done || d.phase > Impl::Phase::Opening);
    if (busy || !toServerFormat(clip.format, serverFormat) || clip.pcm.isEmpty() ||
        !d.resting.hasExpired())
        return d.report(std::move(done), Status::Failed);
    // Started by prepare() as a rule; a sound asked for before that starts the server thread
    // itself.
    if (!d.server.start())
        return d.report(std::move(done), Status::NoServer);
    d.play(serverFormat, clip, std::move(done));
}

} // namespace cuiling
