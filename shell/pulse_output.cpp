#include "pulse_output.h"

#include "table/timings.h"
#include "wav_clip.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace cuiling {

namespace {

// Runs a pulse call under the server thread's lock.
class Locked {
public:
    explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Locked() { pa_threaded_mainloop_unlock(loop_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

bool toSpec(const PcmFormat& format, pa_sample_spec& sampleSpec) {
    sampleSpec.format = format.sample == PcmFormat::Sample::UInt8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    sampleSpec.rate = uint32_t(std::max(format.sampleRate, 0));
    sampleSpec.channels = uint8_t(std::clamp(format.channels, 0, 255));
    return pa_sample_spec_valid(&sampleSpec) != 0;
}

} // namespace

struct PulseOutput::Impl {
    // What the game's thread waits for while a sound is under way.
    enum class Phase { Idle, Connecting, Opening, Playing, Tail };

    // Shared with the server thread: read and written only under the loop's lock.
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_sample_spec streamSpec{};
    // The sound being played: what the server has yet to be given, and how far it got.
    QByteArray pending;
    qsizetype offset = 0;
    // Every sound given to the stream asks to be told when it has been played; a sound is heard
    // when all of them have answered and the output's own delay is known.
    int drainsAsked = 0;
    int drainsAnswered = 0;
    bool drainIssued = false;
    bool timed = false;
    bool refused = false;
    pa_usec_t outputLatencyUs = 0;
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
        if (!loop)
            return;
        {
            Locked lock(loop);
            closeConnection();
        }
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    bool startLoop() {
        if (loop)
            return true;
        loop = pa_threaded_mainloop_new();
        if (!loop)
            return false;
        if (pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            loop = nullptr;
            return false;
        }
        return true;
    }

    // Reports the end of a sound from the event loop.
    void report(Done finished, Status status) {
        if (finished)
            QMetaObject::invokeMethod(
                &home, [finished = std::move(finished), status] { finished(status); },
                Qt::QueuedConnection);
    }

    void finish(Status status) {
        phase = Phase::Idle;
        guard.stop();
        tail.stop();
        sound.clear();
        report(std::exchange(done, {}), status);
    }

    // ---- the server thread: called with the lock held ------------------------------------

    // Lets the game's thread look again at what changed.
    void wake() {
        QMetaObject::invokeMethod(
            &home, [this] { advance(); }, Qt::QueuedConnection);
    }

    // Every callback below but these two is the server's answer to something; of the states,
    // those before ready are the library's own.
    static void onContextState(pa_context* c, void* self) {
        auto* d = static_cast<Impl*>(self);
        const pa_context_state_t state = pa_context_get_state(c);
        if (state == PA_CONTEXT_SETTING_NAME || state == PA_CONTEXT_READY)
            d->answered = true;
        d->wake();
    }
    static void onStreamState(pa_stream* s, void* self) {
        auto* d = static_cast<Impl*>(self);
        if (pa_stream_get_state(s) == PA_STREAM_READY)
            d->answered = true;
        d->wake();
    }

    // Gives the server as much of the sound as it asks for; after the last bytes, asks to be
    // told when they have been played.
    void feed(size_t room) {
        if (pending.isEmpty() || !stream)
            return;
        const size_t left = size_t(pending.size() - offset);
        const size_t n = std::min(room, left);
        if (n > 0 && pa_stream_write(stream, pending.constData() + offset, n, nullptr, 0,
                                     PA_SEEK_RELATIVE) < 0) {
            refused = true;
            pending.clear();
            wake();
            return;
        }
        offset += qsizetype(n);
        if (offset < pending.size())
            return;
        pending.clear();
        drainIssued = true;
        ++drainsAsked;
        // A sound shorter than the start-up buffer would otherwise wait for more.
        if (pa_operation* op = pa_stream_trigger(stream, nullptr, nullptr))
            pa_operation_unref(op);
        if (pa_operation* op = pa_stream_drain(stream, &Impl::onDrained, this)) {
            pa_operation_unref(op);
        } else {
            refused = true;
            wake();
        }
    }

    static void onWritable(pa_stream*, size_t room, void* self) {
        auto* d = static_cast<Impl*>(self);
        d->answered = true;
        d->feed(room);
    }

    static void onResumed(pa_stream* s, int success, void* self) {
        auto* d = static_cast<Impl*>(self);
        d->answered = true;
        if (s != d->stream)
            return;
        if (!success) {
            d->refused = true;
            d->wake();
            return;
        }
        d->feed(pa_stream_writable_size(s));
    }

    static void onDrained(pa_stream* s, int success, void* self) {
        auto* d = static_cast<Impl*>(self);
        d->answered = true;
        if (s != d->stream)
            return;
        ++d->drainsAnswered;
        if (!success) {
            d->refused = true;
            d->wake();
            return;
        }
        if (d->drainsAnswered != d->drainsAsked)
            return;
        d->timed = false;
        // What has left the stream may still sit in the output's own buffer: ask how long.
        if (pa_operation* op = pa_stream_update_timing_info(s, &Impl::onTiming, self))
            pa_operation_unref(op);
        else
            d->timed = true;
        d->wake();
    }

    static void onTiming(pa_stream* s, int success, void* self) {
        auto* d = static_cast<Impl*>(self);
        d->answered = true;
        if (s != d->stream)
            return;
        const pa_timing_info* timing = success ? pa_stream_get_timing_info(s) : nullptr;
        if (timing) {
            const pa_usec_t age = pa_timeval_age(&timing->timestamp);
            d->outputLatencyUs = timing->sink_usec > age ? timing->sink_usec - age : 0;
        }
        d->timed = true;
        d->wake();
    }

    // ---- the game's thread: under the lock ------------------------------------------------

    bool heard() const { return drainIssued && drainsAnswered == drainsAsked && timed; }

    bool alive() const {
        return !refused && stream && pa_stream_get_state(stream) == PA_STREAM_READY && context &&
               pa_context_get_state(context) == PA_CONTEXT_READY;
    }

    // A kept stream neither runs the output nor wakes anyone between sounds.
    void cork() {
        if (stream)
            if (pa_operation* op = pa_stream_cork(stream, 1, nullptr, nullptr))
                pa_operation_unref(op);
    }

    void closeStream() {
        if (!stream)
            return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pending.clear();
        drainsAsked = drainsAnswered = 0;
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    void closeConnection() {
        closeStream();
        late = false;
        if (!context)
            return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    void connect() {
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY)
            return openStream();
        closeConnection();
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "翠岭对局");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "cuiling");
        // Mixers show the game's own icon beside its stream.
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "cuiling");
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), nullptr, props);
        pa_proplist_free(props);
        if (!context)
            return finish(Status::NoServer);
        pa_context_set_state_callback(context, &Impl::onContextState, this);
        // A game has no business starting a sound server of its own.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            closeConnection();
            return finish(Status::NoServer);
        }
        phase = Phase::Connecting;
    }

    void openStream() {
        if (stream && pa_sample_spec_equal(&streamSpec, &wanted) &&
            pa_stream_get_state(stream) == PA_STREAM_READY)
            return start();
        closeStream();
        // A game's sounds, so a desktop's policies and saved volumes for games apply to them
        // (not "event", which some mixers file under notifications).
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
        stream = pa_stream_new_with_proplist(context, "翠岭对局", &wanted, nullptr, props);
        pa_proplist_free(props);
        if (!stream)
            return finish(Status::Failed);
        streamSpec = wanted;
        pa_stream_set_state_callback(stream, &Impl::onStreamState, this);
        pa_stream_set_write_callback(stream, &Impl::onWritable, this);
        // A short buffer on the server keeps the output's latency, and so every wait, small.
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength =
            uint32_t(pa_usec_to_bytes(timings::soundLatencyMs * PA_USEC_PER_MSEC, &wanted));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        // Corked until a sound plays, so a kept stream neither runs the output nor wakes us.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            closeStream();
            return finish(Status::Failed);
        }
        phase = Phase::Opening;
    }

    void start() {
        drainIssued = false;
        timed = false;
        refused = false;
        outputLatencyUs = 0;
        pending = sound;
        offset = 0;
        // The sound goes out once the server has the stream running again: a drain asked of a
        // stream that is still paused may never be answered.
        pa_operation* op = pa_stream_cork(stream, 0, &Impl::onResumed, this);
        if (!op) {
            closeConnection();
            return finish(Status::Failed);
        }
        pa_operation_unref(op);
        phase = Phase::Playing;
    }

    // ---- the game's thread: the steps of a sound -----------------------------------------

    // Opens the connection and the stream for sounds of this kind, or plays one: a sound asked
    // for while the line is still being opened for it goes on from where that has got to.
    void begin(const pa_sample_spec& sampleSpec, const WavClip* clip, Done finished) {
        const bool opening = phase != Phase::Idle;
        done = std::move(finished);
        sound = clip ? clip->pcm : QByteArray();
        wanted = sampleSpec;
        const qint64 lengthMs = clip ? clip->durationMs : 0;
        guard.start(int(std::min<qint64>(lengthMs + timings::soundGuardMs, 60'000)));
        if (opening)
            return;
        Locked lock(loop);
        // Still unplayed since the last guard: that server stalled, so start afresh.
        if (late && !heard())
            closeConnection();
        late = false;
        answered = false;
        connect();
    }

    void advance() {
        if (!loop)
            return;
        Locked lock(loop);
        switch (phase) {
        case Phase::Idle:
            // A late sound has at last been played out: the stream rests until the next one.
            if (late && heard()) {
                cork();
                late = false;
            }
            return;
        case Phase::Connecting: {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY)
                return openStream();
            if (!PA_CONTEXT_IS_GOOD(state)) {
                // Refused or unreachable: there is no server.
                closeConnection();
                return finish(Status::NoServer);
            }
            return;
        }
        case Phase::Opening: {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_READY) {
                if (!done) // opened ahead of the first sound: it rests, corked, until then
                    return finish(Status::Played);
                if (!pa_sample_spec_equal(&streamSpec, &wanted))
                    return openStream();
                return start();
            }
            if (!PA_STREAM_IS_GOOD(state)) {
                closeConnection();
                return finish(Status::Failed);
            }
            return;
        }
        case Phase::Playing: {
            if (!alive()) {
                // Dead or broken: start afresh with the next sound.
                closeConnection();
                return finish(Status::Failed);
            }
            if (!heard())
                return;
            // The last samples have left the server; the output still has to sound them.
            const auto tailMs = int((outputLatencyUs + PA_USEC_PER_MSEC - 1) / PA_USEC_PER_MSEC);
            phase = Phase::Tail;
            tail.start(std::clamp(tailMs, 0, std::max(guard.remainingTime(), 0)));
            return;
        }
        case Phase::Tail:
            return;
        }
    }

    void tailOver() {
        Locked lock(loop);
        cork();
        finish(Status::Played);
    }

    void guardRanOut() {
        Locked lock(loop);
        if (phase == Phase::Tail)
            return tailOver();
        if (phase == Phase::Playing && alive()) {
            // Slow, not dead (an output waking up, say): the sound is left to finish rather
            // than cut, and the stream rests once it has.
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
    pa_sample_spec sampleSpec{};
    if (d.phase != Impl::Phase::Idle || !toSpec(format, sampleSpec) || !d.resting.hasExpired() ||
        !d.startLoop())
        return;
    d.begin(sampleSpec, nullptr, {});
}

void PulseOutput::play(const WavClip& clip, Done done) {
    Impl& d = *d_;
    pa_sample_spec sampleSpec{};
    // Only a line being opened ahead of the sounds may be taken over.
    const bool busy = d.phase != Impl::Phase::Idle && (d.done || d.phase > Impl::Phase::Opening);
    if (busy || !toSpec(clip.format, sampleSpec) || clip.pcm.isEmpty() || !d.resting.hasExpired())
        return d.report(std::move(done), Status::Failed);
    // The server thread starts with the first sound, so a game that never sounds never opens it.
    if (!d.startLoop())
        return d.report(std::move(done), Status::NoServer);
    d.begin(sampleSpec, &clip, std::move(done));
}

} // namespace cuiling
