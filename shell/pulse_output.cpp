#include "pulse_output.h"

#include "table/timings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <functional>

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

bool toSpec(const QAudioFormat& format, pa_sample_spec& sampleSpec) {
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
        sampleSpec.format = PA_SAMPLE_U8;
        break;
    case QAudioFormat::Int16:
        sampleSpec.format = PA_SAMPLE_S16LE;
        break;
    default:
        return false;
    }
    sampleSpec.rate = uint32_t(format.sampleRate());
    sampleSpec.channels = uint8_t(format.channelCount());
    return pa_sample_spec_valid(&sampleSpec) != 0;
}

} // namespace

struct PulseOutput::Impl {
    // Everything below the loop is shared with the server thread and read or written only
    // under its lock.
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_sample_spec streamSpec{};
    QString streamOutput;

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
    // The last sound outlasted its guard on a live server and was left to finish.
    bool late = false;

    // The server thread wakes the waiting event loop through this object of the game's thread.
    QObject waker;
    QEventLoop* waiting = nullptr;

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

    // Called on the server thread: let the game's thread look again at what changed.
    void wake() {
        QMetaObject::invokeMethod(
            &waker,
            [this] {
                if (waiting)
                    waiting->quit();
            },
            Qt::QueuedConnection);
    }

    static void onContextState(pa_context*, void* self) { static_cast<Impl*>(self)->wake(); }
    static void onStreamState(pa_stream*, void* self) { static_cast<Impl*>(self)->wake(); }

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
        static_cast<Impl*>(self)->feed(room);
    }

    static void onResumed(pa_stream* s, int success, void* self) {
        auto* d = static_cast<Impl*>(self);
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

    bool heard() const { return drainIssued && drainsAnswered == drainsAsked && timed; }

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
        if (!context)
            return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    // Runs the nested loop until the condition holds (checked under the lock) or the deadline
    // passes; the player's input waits meanwhile.
    bool waitFor(const std::function<bool()>& done, const QElapsedTimer& clock, qint64 deadline) {
        QEventLoop nested;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &nested, &QEventLoop::quit);
        for (;;) {
            {
                Locked lock(loop);
                if (done())
                    return true;
            }
            const qint64 left = deadline - clock.elapsed();
            if (left <= 0)
                return false;
            guard.start(int(left));
            waiting = &nested;
            nested.exec(QEventLoop::ExcludeUserInputEvents);
            waiting = nullptr;
        }
    }

    // Waits for a plain span of time in the nested loop.
    static void pause(qint64 ms) {
        if (ms <= 0)
            return;
        QEventLoop nested;
        QTimer::singleShot(int(ms), &nested, &QEventLoop::quit);
        nested.exec(QEventLoop::ExcludeUserInputEvents);
    }

    Status connect(const QElapsedTimer& clock, qint64 deadline);
    Status openStream(const pa_sample_spec& sampleSpec, const QString& output,
                      const QElapsedTimer& clock, qint64 deadline);
};

PulseOutput::Status PulseOutput::Impl::connect(const QElapsedTimer& clock, qint64 deadline) {
    {
        Locked lock(loop);
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY)
            return Status::Played;
        closeConnection();
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "翠岭对局");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "cuiling");
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), nullptr, props);
        pa_proplist_free(props);
        if (!context)
            return Status::NoServer;
        pa_context_set_state_callback(context, &Impl::onContextState, this);
        // A game has no business starting a sound server of its own.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            closeConnection();
            return Status::NoServer;
        }
    }
    const bool settled = waitFor(
        [this] {
            return PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) == 0 ||
                   pa_context_get_state(context) == PA_CONTEXT_READY;
        },
        clock, deadline);
    Locked lock(loop);
    if (settled && pa_context_get_state(context) == PA_CONTEXT_READY)
        return Status::Played;
    // Refused or unreachable is no server; one that accepts and then never answers is stalled.
    const Status status = settled ? Status::NoServer : Status::Failed;
    closeConnection();
    return status;
}

PulseOutput::Status PulseOutput::Impl::openStream(const pa_sample_spec& sampleSpec,
                                                  const QString& output, const QElapsedTimer& clock,
                                                  qint64 deadline) {
    {
        Locked lock(loop);
        if (stream && pa_sample_spec_equal(&streamSpec, &sampleSpec) && streamOutput == output &&
            pa_stream_get_state(stream) == PA_STREAM_READY)
            return Status::Played;
        closeStream();
        stream = pa_stream_new(context, "翠岭对局", &sampleSpec, nullptr);
        if (!stream)
            return Status::Failed;
        streamSpec = sampleSpec;
        streamOutput = output;
        pa_stream_set_state_callback(stream, &Impl::onStreamState, this);
        pa_stream_set_write_callback(stream, &Impl::onWritable, this);
        // A short buffer on the server keeps the output's latency, and so every wait, small.
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength =
            uint32_t(pa_usec_to_bytes(timings::soundLatencyMs * PA_USEC_PER_MSEC, &sampleSpec));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        const QByteArray device = output.toUtf8();
        // Corked until a sound plays, so a kept stream neither runs the output nor wakes us.
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        if (pa_stream_connect_playback(stream, device.isEmpty() ? nullptr : device.constData(),
                                       &attr, flags, nullptr, nullptr) < 0) {
            closeStream();
            return Status::Failed;
        }
    }
    const bool settled = waitFor(
        [this] {
            return PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) == 0 ||
                   pa_stream_get_state(stream) == PA_STREAM_READY;
        },
        clock, deadline);
    Locked lock(loop);
    if (settled && pa_stream_get_state(stream) == PA_STREAM_READY)
        return Status::Played;
    closeConnection();
    return Status::Failed;
}

PulseOutput::PulseOutput() : d_(std::make_unique<Impl>()) {}

PulseOutput::~PulseOutput() = default;

PulseOutput::Status PulseOutput::play(const QAudioFormat& format, const QByteArray& pcm,
                                      qint64 durationMs, const QString& output) {
    pa_sample_spec sampleSpec{};
    if (!toSpec(format, sampleSpec) || pcm.isEmpty())
        return Status::Failed;
    QElapsedTimer clock;
    clock.start();
    // However the server behaves, the game goes on once the sound could have been heard twice
    // over and then some.
    const qint64 deadline = durationMs + timings::soundGuardMs;

    // The server thread starts with the first sound, so a game that never sounds never opens it.
    if (!d_->loop) {
        d_->loop = pa_threaded_mainloop_new();
        if (!d_->loop)
            return Status::NoServer;
        if (pa_threaded_mainloop_start(d_->loop) < 0) {
            pa_threaded_mainloop_free(d_->loop);
            d_->loop = nullptr;
            return Status::NoServer;
        }
    }
    if (d_->late) {
        // Still unplayed since the last guard: the server has stalled, so start afresh.
        Locked lock(d_->loop);
        if (d_->drainsAnswered != d_->drainsAsked)
            d_->closeConnection();
        d_->late = false;
    }
    if (const Status status = d_->connect(clock, deadline); status != Status::Played)
        return status;
    if (const Status status = d_->openStream(sampleSpec, output, clock, deadline);
        status != Status::Played)
        return status;

    {
        Locked lock(d_->loop);
        d_->drainIssued = false;
        d_->timed = false;
        d_->refused = false;
        d_->outputLatencyUs = 0;
        d_->pending = pcm;
        d_->offset = 0;
        // The sound goes out once the server has the stream running again: a drain asked of a
        // stream that is still paused may never be answered.
        pa_operation* op = pa_stream_cork(d_->stream, 0, &Impl::onResumed, d_.get());
        if (!op) {
            d_->closeConnection();
            return Status::Failed;
        }
        pa_operation_unref(op);
    }

    Impl* d = d_.get();
    const bool heard = d->waitFor(
        [d] {
            return d->heard() || d->refused || !d->stream ||
                   pa_stream_get_state(d->stream) != PA_STREAM_READY;
        },
        clock, deadline);
    qint64 tailMs = 0;
    {
        Locked lock(d->loop);
        const bool alive = !d->refused && d->stream &&
                           pa_stream_get_state(d->stream) == PA_STREAM_READY &&
                           pa_context_get_state(d->context) == PA_CONTEXT_READY;
        if (!alive) {
            // Dead or broken: start afresh with the next sound.
            d->closeConnection();
            return Status::Failed;
        }
        if (!heard) {
            // Slow, not dead (an idle output waking up): the game goes on and the sound is
            // left to finish rather than cut.
            d->late = true;
            return Status::Failed;
        }
        tailMs = qint64((d->outputLatencyUs + PA_USEC_PER_MSEC - 1) / PA_USEC_PER_MSEC);
    }
    // The last samples have left the server; the output still has to sound them.
    Impl::pause(std::min(tailMs, deadline - clock.elapsed()));
    {
        Locked lock(d->loop);
        if (d->stream)
            if (pa_operation* op = pa_stream_cork(d->stream, 1, nullptr, nullptr))
                pa_operation_unref(op);
    }
    return Status::Played;
}

} // namespace cuiling
