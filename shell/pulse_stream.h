#pragma once

#include "pulse_connection.h"

#include <QByteArray>

namespace cuiling::pulse {

// The game's playback stream and the sound going through it. The stream is opened once for a
// kind of sound and kept between sounds, corked. A sound goes through it in four steps, each
// started by the server's answer to the one before, on the server thread:
//   1. resume: the stream is uncorked, and the sound waits until the server says it runs;
//   2. feed: the server is given as much of the sound as it asks for, as often as it asks;
//   3. drain: after the last bytes, the server is asked to say when it has played them;
//   4. timing: the server is asked how long the output itself still holds them.
// The sound is heard() once the last answer is in. Everything here is called with the lock
// held; its owner closes it before the server thread stops.
class Stream {
public:
    explicit Stream(LineEvents& events) : events_(events) {}
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Opens a corked stream for sounds of this kind on a ready connection, closing any other;
    // the server's answer comes as lineChanged(). False if refused at once; nothing is left open.
    bool open(pa_context* context, const pa_sample_spec& format);
    // UNCONNECTED when there is none.
    pa_stream_state_t state() const;
    bool isFor(const pa_sample_spec& format) const;
    void close();

    // Step 1 for a sound; the rest follow on their own. False if the stream cannot be resumed.
    bool play(const QByteArray& pcm);
    // The server refused a step of the sound under way.
    bool refused() const { return refused_; }
    // Every sound given has been played out of the server, and the output's delay is known.
    bool heard() const { return drainIssued_ && drainsAnswered_ == drainsAsked_ && timed_; }
    // How long the output still sounds what has left the server, as of the last answer.
    pa_usec_t outputLatencyUs() const { return outputLatencyUs_; }

    // Pauses the stream: a kept stream neither runs the output nor wakes anyone between sounds.
    void cork();

private:
    void feed(size_t room);
    void drain();
    void askTiming();
    void refuse();

    static void onState(pa_stream* stream, void* self);
    static void onResumed(pa_stream* stream, int success, void* self);
    static void onWritable(pa_stream* stream, size_t room, void* self);
    static void onDrained(pa_stream* stream, int success, void* self);
    static void onTiming(pa_stream* stream, int success, void* self);

    LineEvents& events_;
    pa_stream* stream_ = nullptr;
    pa_sample_spec format_{};
    // What the server has yet to be given of the sound under way, and how far it got.
    QByteArray pending_;
    qsizetype offset_ = 0;
    // Every sound given to the stream asks to be told when it has been played. They are counted,
    // so that the answer to an earlier sound's drain is never taken for this one's.
    int drainsAsked_ = 0;
    int drainsAnswered_ = 0;
    bool drainIssued_ = false;
    bool timed_ = false;
    bool refused_ = false;
    pa_usec_t outputLatencyUs_ = 0;
};

} // namespace cuiling::pulse
