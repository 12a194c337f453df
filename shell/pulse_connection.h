#pragma once

// The parts of the game's line to the sound server that libpulse sees: the thread it runs on,
// the lock around every call into it, and the connection. The playback stream is in
// pulse_stream.h; the steps of a sound that use them are in pulse_output.cpp.

#include <pulse/pulseaudio.h>

namespace cuiling::pulse {

// What the server thread tells the game's side of the line. Called on the server thread with
// the lock held, so an answer must be short and must not wait for the game's thread.
class LineEvents {
public:
    // The server said something, whatever it was: it is alive, if perhaps slow.
    virtual void serverAnswered() = 0;
    // Something the game's side waits for may have happened: it should look again.
    virtual void lineChanged() = 0;

protected:
    ~LineEvents() = default;
};

// libpulse's own thread, started when the line is first wanted: prepared, or asked for a sound.
class ServerThread {
public:
    ServerThread() = default;
    ~ServerThread() { stop(); }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    // Starts the thread unless it runs already; false if it cannot.
    bool start();
    bool running() const { return loop_ != nullptr; }
    // Stops the thread: nothing the line opened may be left to it. Called without the lock.
    void stop();

    pa_mainloop_api* api() const { return pa_threaded_mainloop_get_api(loop_); }

private:
    friend class Lock;
    pa_threaded_mainloop* loop_ = nullptr;
};

// Holds the server thread's lock: the thread may not run a callback meanwhile, and every call
// into libpulse from the game's thread needs it.
class Lock {
public:
    explicit Lock(ServerThread& thread) : loop_(thread.loop_) { pa_threaded_mainloop_lock(loop_); }
    ~Lock() { pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

// The connection to the sound server. Used under the lock; its owner closes it before the
// server thread stops.
class Connection {
public:
    explicit Connection(LineEvents& events) : events_(events) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Starts connecting to the desktop's sound server; its answers come as lineChanged(). False
    // if it could not even start, and then nothing is left open.
    bool open(ServerThread& thread);
    // UNCONNECTED when there is none.
    pa_context_state_t state() const;
    pa_context* context() const { return context_; }
    void close();

private:
    static void onState(pa_context* context, void* self);

    LineEvents& events_;
    pa_context* context_ = nullptr;
};

} // namespace cuiling::pulse
