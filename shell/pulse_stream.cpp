#include "pulse_stream.h"

#include "basics/timings.h"

#include <algorithm>

namespace cuiling::pulse {

// ---- the stream, opened and closed from the game's thread --------------------------------

bool Stream::open(pa_context* context, const pa_sample_spec& format) {
    close();
    // A game's sounds, so a desktop's policies and saved volumes for games apply to them
    // (not "event", which some mixers file under notifications).
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    stream_ = pa_stream_new_with_proplist(context, "翠岭对局", &format, nullptr, props);
    pa_proplist_free(props);
    if (!stream_)
        return false;
    format_ = format;
    pa_stream_set_state_callback(stream_, &Stream::onState, this);
    pa_stream_set_write_callback(stream_, &Stream::onWritable, this);
    // A short buffer on the server keeps the output's latency, and so every wait, small.
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(timings::soundLatencyMs * PA_USEC_PER_MSEC, &format));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    // Corked until a sound plays, so a kept stream neither runs the output nor wakes us.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        close();
        return false;
    }
    return true;
}

pa_stream_state_t Stream::state() const {
    return stream_ ? pa_stream_get_state(stream_) : PA_STREAM_UNCONNECTED;
}

bool Stream::isFor(const pa_sample_spec& format) const {
    return stream_ && pa_sample_spec_equal(&format_, &format);
}

// The answers still owed to a closed stream are dropped: each callback below checks that its
// stream is still the current one.
void Stream::close() {
    if (!stream_)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pending_.clear();
    drainsAsked_ = drainsAnswered_ = 0;
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void Stream::cork() {
    if (stream_)
        if (pa_operation* op = pa_stream_cork(stream_, 1, nullptr, nullptr))
            pa_operation_unref(op);
}

// ---- step 1, from the game's thread: resume ----------------------------------------------

bool Stream::play(const QByteArray& pcm) {
    drainIssued_ = false;
    timed_ = false;
    refused_ = false;
    outputLatencyUs_ = 0;
    pending_ = pcm;
    offset_ = 0;
    // The sound goes out once the server has the stream running again: a drain asked of a
    // stream that is still paused may never be answered.
    pa_operation* op = pa_stream_cork(stream_, 0, &Stream::onResumed, this);
    if (!op)
        return false;
    pa_operation_unref(op);
    return true;
}

// ---- the server thread: called with the lock held -----------------------------------------

void Stream::refuse() {
    refused_ = true;
    events_.lineChanged();
}

void Stream::onState(pa_stream* stream, void* self) {
    auto& d = *static_cast<Stream*>(self);
    if (pa_stream_get_state(stream) == PA_STREAM_READY)
        d.events_.serverAnswered();
    d.events_.lineChanged();
}

void Stream::onResumed(pa_stream* stream, int success, void* self) {
    auto& d = *static_cast<Stream*>(self);
    d.events_.serverAnswered();
    if (stream != d.stream_)
        return;
    if (!success)
        return d.refuse();
    d.feed(pa_stream_writable_size(stream));
}

// ---- step 2: feed -------------------------------------------------------------------------

void Stream::onWritable(pa_stream*, size_t room, void* self) {
    auto& d = *static_cast<Stream*>(self);
    d.events_.serverAnswered();
    d.feed(room);
}

// Gives the server as much of the sound as it asks for; after the last bytes, drains.
void Stream::feed(size_t room) {
    if (pending_.isEmpty() || !stream_)
        return;
    const size_t left = size_t(pending_.size() - offset_);
    const size_t n = std::min(room, left);
    if (n > 0 && pa_stream_write(stream_, pending_.constData() + offset_, n, nullptr, 0,
                                 PA_SEEK_RELATIVE) < 0) {
        pending_.clear();
        return refuse();
    }
    offset_ += qsizetype(n);
    if (offset_ < pending_.size())
        return;
    pending_.clear();
    drain();
}

// ---- step 3: drain ------------------------------------------------------------------------

void Stream::drain() {
    drainIssued_ = true;
    ++drainsAsked_;
    // A sound shorter than the start-up buffer would otherwise wait for more.
    if (pa_operation* op = pa_stream_trigger(stream_, nullptr, nullptr))
        pa_operation_unref(op);
    if (pa_operation* op = pa_stream_drain(stream_, &Stream::onDrained, this))
        pa_operation_unref(op);
    else
        refuse();
}

void Stream::onDrained(pa_stream* stream, int success, void* self) {
    auto& d = *static_cast<Stream*>(self);
    d.events_.serverAnswered();
    if (stream != d.stream_)
        return;
    ++d.drainsAnswered_;
    if (!success)
        return d.refuse();
    if (d.drainsAnswered_ != d.drainsAsked_)
        return;
    d.askTiming();
}

// ---- step 4: timing -----------------------------------------------------------------------

// What has left the stream may still sit in the output's own buffer: ask how long.
void Stream::askTiming() {
    timed_ = false;
    if (pa_operation* op = pa_stream_update_timing_info(stream_, &Stream::onTiming, this))
        pa_operation_unref(op);
    else
        timed_ = true;
    events_.lineChanged();
}

void Stream::onTiming(pa_stream* stream, int success, void* self) {
    auto& d = *static_cast<Stream*>(self);
    d.events_.serverAnswered();
    if (stream != d.stream_)
        return;
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (timing) {
        const pa_usec_t age = pa_timeval_age(&timing->timestamp);
        d.outputLatencyUs_ = timing->sink_usec > age ? timing->sink_usec - age : 0;
    }
    d.timed_ = true;
    d.events_.lineChanged();
}

} // namespace cuiling::pulse
